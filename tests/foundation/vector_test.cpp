/*
 * Covers growth, insertion and removal in MyVector, and who deletes the objects an IVector points
 * to. The ownership test follows deletions through a shared count of live objects, so each block
 * must leave that count balanced for the next.
 */
#include <gtest/gtest.h>

#include "foundation/vector.h"

namespace {

struct Counted {
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(MyVectorTest, GrowthSteps) {
    MyVector<int> v(0, 10);
    EXPECT_EQ(v.Add(1), 1);
    EXPECT_EQ(v.limit, 10u);
    for (int i = 0; i < 10; ++i) v.Add(i);
    EXPECT_EQ(v.limit, 20u);
    MyVector<int> r(10, 10);
    // Growth goes in whole steps, so 25 from a limit of 10 lands on 30. A size that already fits
    // returns 0 and never shrinks the limit.
    EXPECT_EQ(r.Resize(25), 1);
    EXPECT_EQ(r.limit, 30u);
    EXPECT_EQ(r.Resize(30), 0);
    EXPECT_EQ(r.Resize(10), 0);
    // With a step of zero the vector cannot grow, and an Add beyond the limit returns 0 and stores
    // nothing.
    MyVector<int> fixed(1, 0);
    EXPECT_EQ(fixed.Add(1), 1);
    EXPECT_EQ(fixed.Add(2), 0);
    EXPECT_EQ(fixed.count, 1u);
}

TEST(MyVectorTest, AddAtDetachAtFind) {
    MyVector<int> v(2, 4);
    v.Add(1);
    v.Add(2);
    v.AddAt(9, 0);
    v.AddAt(7, v.count);
    ASSERT_EQ(v.count, 4u);
    EXPECT_EQ(v[0], 9);
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(v[3], 7);
    EXPECT_EQ(v.Find(2), 2u);
    EXPECT_EQ(v.Find(42), NotFound);
    EXPECT_EQ(v.DetachAt(1), 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v.DetachAt(v.count), 1);  // past count, inside limit: nothing removed
    EXPECT_EQ(v.count, 3u);
    EXPECT_EQ(v.DetachAt(v.limit), 0);
}

TEST(IVectorTest, OwnershipModes) {
    {
        IVector<Counted> v(0, 4);
        Counted* made[3];
        for (auto*& p : made) v.Add(p = new Counted);
        v.Flush(myShouldDelete::NoDelete);
        EXPECT_EQ(Counted::alive, 3);  // mode 0 deletes nothing
        EXPECT_EQ(v.count, 0u);
        for (auto* p : made) delete p;
    }
    {
        IVector<Counted> v(0, 4);
        v.Add(new Counted);
        v.Add(new Counted);
        auto* stray = new Counted;
        // The object is not in the vector, so the result is 0, yet it is deleted all the same:
        // three alive become two. stray must not be used after this.
        EXPECT_EQ(v.Detach(stray, myShouldDelete::Delete), 0);
        EXPECT_EQ(v.count, 2u);
        EXPECT_EQ(Counted::alive, 2);
        // DefDelete follows the vector's own setting, which is to own its elements unless told
        // otherwise.
        v.DetachAt(0, myShouldDelete::DefDelete);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);  // the owning vector deletes the rest
    Counted keep;
    {
        IVector<Counted> v(1, 1);
        // keep lives on the stack, so the vector must not delete it.
        v.OwnsElements(false);
        v.Add(&keep);
        v.Flush(myShouldDelete::DefDelete);
    }
    EXPECT_EQ(Counted::alive, 1);
}

}  // namespace
