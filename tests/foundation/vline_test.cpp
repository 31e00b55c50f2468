/*
 * Checks the geometry of VLine and the free functions that do similar work on bare coordinates.
 * Set puts a line's ends in order and remembers whether it swapped them, and the later steps
 * depend on that. Intersect and Distance leave the point they found in workX and workZ,
 * Interpolate turns that point into a position within a range, and Cut shortens the line at a
 * given position. The tests often set the work point or position by hand to check one step alone.
 */
#include "foundation/vline.h"

#include <gtest/gtest.h>

namespace {

VLine Line(int x1, int z1, int x2, int z2, uint32_t tag = 0) {
    VLine l;
    l.Set(x1, z1, x2, z2, tag);
    return l;
}

// SetFromWall goes by these field names, so this struct can take the place of a wall. Its angle
// ends up as the line's tag.
struct FakeWall {
    int32_t x1, z1, x2, z2, angle;
};

TEST(VLine, SetOrdersEnds) {
    // The end with the smaller x comes first, and reversed records the swap.
    VLine l = Line(10, 0, 0, 0, 7);
    EXPECT_EQ(l.x1, 0);
    EXPECT_EQ(l.x2, 10);
    EXPECT_EQ(l.dx, 10);
    EXPECT_EQ(l.dz, 0);
    EXPECT_EQ(l.reversed, 1u);
    EXPECT_EQ(l.tag, 7u);
    // With equal x the smaller z comes first.
    l = Line(0, 5, 0, 0);
    EXPECT_EQ(l.z1, 0);
    EXPECT_EQ(l.z2, 5);
    EXPECT_EQ(l.reversed, 1u);
    // x decides before z, so this line keeps its order although z falls, and dz stays negative.
    l = Line(0, 0, 3, -4);
    EXPECT_EQ(l.reversed, 0u);
    EXPECT_EQ(l.dz, -4);

    l.workX = 1;
    l.position = 2;
    l.SetFromWall(FakeWall{5, 5, 1, 1, 640});
    EXPECT_EQ(l.x1, 1);
    EXPECT_EQ(l.reversed, 0u);  // the wall's own order is taken as it is
    EXPECT_EQ(l.tag, 640u);
    EXPECT_EQ(l.workX, 1);      // the work point and position stay
    EXPECT_EQ(l.position, 2);
}

TEST(VLine, ClassifyAndRange) {
    EXPECT_EQ(Line(0, 0, 0, 5).Classify(), VLine::Vertical);
    EXPECT_EQ(Line(0, 0, 5, 0).Classify(), VLine::Horizontal);
    EXPECT_EQ(Line(0, 0, 5, 1).Classify(), VLine::Rising);
    EXPECT_EQ(Line(0, 0, 5, -1).Classify(), VLine::Falling);

    // The range test uses only the longer extent, so x = 100 is accepted on a line that spans x
    // from 0 to 2.
    VLine steep = Line(0, 0, 2, 10), flat = Line(0, 0, 10, 2);
    EXPECT_EQ(steep.InRange(100, 10), 1);  // steep lines test z only
    EXPECT_EQ(steep.InRange(0, 10.5f), 0);
    EXPECT_EQ(flat.InRange(10, 100), 1);   // flat lines test x only
    EXPECT_EQ(flat.InRange(-0.1f, 0), 0);
    EXPECT_EQ(Line(0, 10, 10, 0).InRange(5, 0), 1);  // falling: z extent runs z2..z1
}

TEST(VLine, Side) {
    // The result is 1 on the right-hand side when looking from the first end to the second, with x
    // to the right and z upwards, and -1 on the left. A point on the line never gives 0: it counts
    // as 1 for vertical and steep rising lines and as -1 for the other kinds tried here.
    struct Case {
        int x1, z1, x2, z2;
        float x, z;
        int want;
    } cases[] = {
        {0, 0, 0, 10, 1, 5, 1},     {0, 0, 0, 10, -1, 5, -1},   {0, 0, 0, 10, 0, 5, 1},    // vertical
        {0, 0, 10, 0, 5, 1, -1},    {0, 0, 10, 0, 5, -1, 1},    {0, 0, 10, 0, 5, 0, -1},   // horizontal
        {0, 0, 2, 10, 5, 5, 1},     {0, 0, 2, 10, -5, 5, -1},   {0, 0, 2, 10, 1, 5, 1},    // steep rising
        {0, 10, 2, 0, 5, 5, -1},    {0, 10, 2, 0, -5, 5, 1},    {0, 10, 2, 0, 1, 5, -1},   // steep falling
        {0, 0, 10, 10, 5, 6, -1},   {0, 0, 10, 10, 5, 4, 1},    {0, 0, 10, 10, 5, 5, -1},  // diagonal
        {0, 0, 10, 2, 5, 3, -1},    {0, 10, 10, 8, 5, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.x1, c.z1, c.x2, c.z2).Side(c.x, c.z), c.want)
            << c.x1 << "," << c.z1 << "-" << c.x2 << "," << c.z2 << " @ " << c.x << "," << c.z;
}

TEST(VLine, Intersect) {
    // The result is 0 for no contact that counts, 1 for a crossing and 2 for lines that lie on
    // each other. Two lines sharing their first or second end give 2 if their tags are equal and 0
    // if not, while lines joined end to start give 0 even with equal tags.
    struct Case {
        const char* name;
        int a[4], b[4];
        uint32_t ta, tb;
        int want;
    } cases[] = {
        {"shared first end, same angle", {0, 0, 10, 0}, {0, 0, 10, 5}, 3, 3, 2},
        {"shared first end, other angle", {0, 0, 10, 0}, {0, 0, 10, 5}, 3, 4, 0},
        {"shared second end, same angle", {0, 0, 10, 10}, {5, 0, 10, 10}, 1, 1, 2},
        {"end to start", {0, 0, 10, 0}, {10, 0, 20, 5}, 0, 0, 0},
        {"start to end", {10, 0, 20, 5}, {0, 0, 10, 0}, 0, 0, 0},
        {"diagonals cross", {0, 0, 10, 10}, {0, 10, 10, 0}, 0, 1, 1},
        {"collinear overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, 0, 1, 2},
        {"collinear apart", {0, 0, 10, 10}, {11, 11, 20, 20}, 0, 1, 0},
        {"parallel one apart", {0, 0, 10, 10}, {0, 1, 10, 11}, 0, 1, 0},
        {"vertical overlap", {0, 0, 0, 10}, {0, 5, 0, 20}, 0, 1, 2},
        {"vertical apart", {0, 0, 0, 10}, {0, 11, 0, 20}, 0, 1, 0},
        {"vertical other x", {0, 0, 0, 10}, {1, 0, 1, 10}, 0, 1, 0},
        {"horizontal overlap", {0, 3, 10, 3}, {5, 3, 20, 3}, 0, 1, 2},
        {"horizontal other z", {0, 3, 10, 3}, {0, 4, 10, 4}, 0, 1, 0},
        {"vertical crosses horizontal", {5, -5, 5, 5}, {0, 0, 10, 0}, 0, 1, 1},
        {"horizontal crosses vertical", {0, 0, 10, 0}, {5, -5, 5, 5}, 0, 1, 1},
        {"vertical misses horizontal", {5, 1, 5, 5}, {0, 0, 10, 0}, 0, 1, 0},
        {"slanted crosses vertical", {0, 0, 10, 10}, {4, 0, 4, 10}, 0, 1, 1},
        {"slanted crosses horizontal", {0, 0, 10, 10}, {0, 6, 10, 6}, 0, 1, 1},
        {"slanted misses", {0, 0, 10, 10}, {20, 0, 30, 5}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        VLine a = Line(c.a[0], c.a[1], c.a[2], c.a[3], c.ta), b = Line(c.b[0], c.b[1], c.b[2], c.b[3], c.tb);
        EXPECT_EQ(a.Intersect(b), c.want) << c.name;
    }
    // The lines are z = x and z = 10 - x, which meet at 5, 5. The point is stored in the line the
    // method is called on.
    VLine a = Line(0, 0, 10, 10), b = Line(0, 10, 10, 0, 1);
    ASSERT_EQ(a.Intersect(b), 1);
    EXPECT_FLOAT_EQ(a.workX, 5);
    EXPECT_FLOAT_EQ(a.workZ, 5);
    // x is taken from the vertical line and z from the horizontal one, so both can be compared
    // exactly.
    a = Line(5, -5, 5, 5);
    ASSERT_EQ(a.Intersect(Line(0, 2, 10, 2, 1)), 1);
    EXPECT_EQ(a.workX, 5);
    EXPECT_EQ(a.workZ, 2);
    a = Line(0, 0, 10, 10);
    ASSERT_EQ(a.Intersect(Line(4, 0, 4, 10, 1)), 1);
    EXPECT_EQ(a.workX, 4);
    EXPECT_EQ(a.workZ, 4);
}

TEST(VLine, Distance) {
    VLine h = Line(0, 0, 10, 0);
    EXPECT_EQ(h.Distance(5, 3), 3);
    // -1 means that the foot of the perpendicular lies outside the line. Callers must test for a
    // negative result, since 0 is a real distance.
    EXPECT_EQ(h.Distance(15, 3), -1);
    // The distance has no sign and loses its fraction, so -3.7 becomes 3.
    EXPECT_EQ(h.Distance(5, -3.7f), 3);
    VLine v = Line(2, 0, 2, 10);
    EXPECT_EQ(v.Distance(-3, 5), 5);
    EXPECT_EQ(v.Distance(0, 11), -1);
    VLine d = Line(0, 0, 10, 10);
    EXPECT_EQ(d.Distance(0, 10), 7);  // sqrt(50) truncated
    EXPECT_FLOAT_EQ(d.workX, 5);
    EXPECT_FLOAT_EQ(d.workZ, 5);
    EXPECT_EQ(d.Distance(20, 30), -1);  // the foot (25, 25) is past the end
    EXPECT_EQ(d.Distance(3, 3), 0);
}

TEST(VLine, InterpolateAndCut) {
    VLine l = Line(0, 0, 10, 0);
    l.workX = 2.5f;
    // 2.5 is a quarter of the way along x, and a quarter of 100 to 200 is 125. The result is also
    // kept in position.
    EXPECT_EQ(l.Interpolate(100, 200), 125);
    EXPECT_EQ(l.position, 125);
    // A reversed line maps onto the range in the wall's own order.
    VLine r = Line(10, 0, 0, 0);
    r.workX = 2.5f;
    // A quarter from the stored first end is three quarters from the wall's own start, which gives
    // 175.
    EXPECT_EQ(r.Interpolate(100, 200), 175);
    // Steep lines go by z; the result is truncated toward zero.
    VLine s = Line(0, 0, 1, 10);
    s.workZ = 3;
    EXPECT_EQ(s.Interpolate(0, -10), -3);
    s.workZ = 3.5f;
    // 0.35 of the way to -1 is -0.35, which becomes 0 and not -1.
    EXPECT_EQ(s.Interpolate(0, -1), 0);
    // A line of no length does not divide by zero.
    VLine p = Line(4, 4, 4, 4);
    p.workX = 4;
    p.workZ = 4;
    // A line without length yields the start of the range.
    EXPECT_EQ(p.Interpolate(7, 90), 7);
    EXPECT_EQ(p.position, 7);

    // Cut at 50 of the range 0..100 given position 100: the second end moves
    // to the middle.
    VLine c = Line(0, 0, 10, 20);
    c.position = 100;
    // position holds the range value at the end that will move, and the second argument is the
    // value at the other end. The share kept is (50 - 0) / (100 - 0), one half, and dx and dz
    // shrink along with it.
    c.Cut(50, 0);
    EXPECT_EQ(c.position, 50);
    EXPECT_FLOAT_EQ(c.x2, 5);
    EXPECT_FLOAT_EQ(c.z2, 10);
    EXPECT_FLOAT_EQ(c.dx, 5);
    EXPECT_FLOAT_EQ(c.dz, 10);
    EXPECT_EQ(c.x1, 0);
    // Reversed: the first end moves.
    VLine cr = Line(10, 20, 0, 0);
    cr.position = 0;
    // Here the share is (50 - 100) / (0 - 100), again one half. The end that moves is the wall's
    // own second end, which a reversed line stores first.
    cr.Cut(50, 100);
    EXPECT_EQ(cr.position, 50);
    EXPECT_FLOAT_EQ(cr.x1, 5);
    EXPECT_FLOAT_EQ(cr.z1, 10);
    EXPECT_EQ(cr.x2, 10);
    // No length in the range: nothing happens.
    VLine n = Line(0, 0, 10, 0);
    n.position = 30;
    // position equals the other bound, so the share would be a division by zero. The call returns
    // before changing anything, and position does not become 10 either.
    n.Cut(10, 30);
    EXPECT_EQ(n.position, 30);
    EXPECT_EQ(n.x2, 10);
}

TEST(LineOps, BareCoordinates) {
    // The third and fourth arguments are the extents and not a second end: 1 + 2 * 2 / 4 = 2.
    EXPECT_FLOAT_EQ(LineZAtX(0, 1, 4, 2, 2), 2);
    // With equal extents z decides, so z = 50 fails although x = 5 is inside, and the next line
    // passes with the two swapped.
    EXPECT_EQ(InSegmentRange(10, 10, 0, 0, 5, 50), 0);  // diagonal: z extent
    EXPECT_EQ(InSegmentRange(10, 10, 0, 0, 50, 5), 1);
    EXPECT_EQ(InSegmentRange(10, 0, 0, 1, 0, 50), 1);   // flat: x extent, bounds inclusive
    EXPECT_EQ(InSegmentRange(10, 0, 0, 1, 10.5f, 0), 0);

    // Turning a vertical line round swaps its sides, but a horizontal one gives -1 for a point
    // above it in both directions. Unlike a VLine, these ends are used in the order given.
    struct Case {
        float x1, z1, x2, z2, x, z;
        int want;
    } sides[] = {
        {0, 0, 0, 10, -1, 5, -1}, {0, 0, 0, 10, 1, 5, 1},  {0, 0, 0, 10, 0, 5, 1},   // up
        {0, 10, 0, 0, 1, 5, -1},  {0, 10, 0, 0, -1, 5, 1}, {0, 10, 0, 0, 0, 5, -1},  // down
        {0, 0, 10, 0, 5, 1, -1},  {0, 0, 10, 0, 5, -1, 1}, {0, 0, 10, 0, 5, 0, -1},  // across
        {10, 0, 0, 0, 5, 1, -1},  {0, 0, 10, 10, 5, 4, 1},
    };
    for (const Case& c : sides) EXPECT_EQ(PointSide(c.x1, c.z1, c.x2, c.z2, c.x, c.z), c.want) << c.x << "," << c.z;

    EXPECT_EQ(BoxesOverlap(0, 0, 10, 10, 5, 5, 15, 15), 1);
    EXPECT_EQ(BoxesOverlap(0, 0, 10, 10, 10, 10, 15, 15), 1);  // touching corners
    // The four separate cases put a gap on each side in turn, so all four comparisons are needed
    // to pass.
    EXPECT_EQ(BoxesOverlap(0, 0, 10, 10, 11, 0, 15, 10), 0);
    EXPECT_EQ(BoxesOverlap(11, 0, 15, 10, 0, 0, 10, 10), 0);
    EXPECT_EQ(BoxesOverlap(0, 11, 10, 20, 0, 0, 10, 10), 0);
    EXPECT_EQ(BoxesOverlap(0, 0, 10, 10, 0, 11, 10, 20), 0);

    EXPECT_EQ(Outcode(5, 5, 0, 0, 10, 10), 0);
    // 8 stands for the low x side and 4 for the high z side, so a point beyond both gives 12. The
    // corner at high x and low z gives 3.
    EXPECT_EQ(Outcode(-1, 11, 0, 0, 10, 10), 12);
    EXPECT_EQ(Outcode(0, 5, 0, 0, 10, 10), 8);  // on an edge counts as outside it
    EXPECT_EQ(Outcode(10, 0, 0, 0, 10, 10), 3);
}

}  // namespace
