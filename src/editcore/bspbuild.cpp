#include "editcore/bspbuild.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

#include "editcore/workpool.h"
#include "engine/map/bsptree.h"
#include "engine/map/current.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"
#include "foundation/except.h"

namespace {

constexpr const char* Source = "EDITSRC\\BSPBUILD";

// A node's segment and slope, as the classification reads them. The lists
// being split carry these side by side with their nodes, so that the scans
// over every candidate read one small array instead of the nodes spread
// over the heap.
struct Geo {
    int32_t x1, z1, x2, z2;
    int64_t slope;
    static Geo Of(const BSPNode& n) { return {n.x1, n.z1, n.x2, n.z2, n.slope}; }
};

template <class N>
bool IsVertical(const N& n) {
    return n.x1 == n.x2;
}
template <class N>
bool IsHorizontal(const N& n) {
    return n.z1 == n.z2;
}

// -1 below the splitter's line, 0 on it, 1 above; for the diagonal case only.
// The line's z at x is z1 + ((x - x1) * slope >> 16), the product as
// BSPNode::PointSide forms it, so the compiler and the game agree: in 64 bits
// where it fits (every map coordinate and slope does), else in 128.
template <class N>
inline int LineSide(const N& s, int32_t x, int32_t z) {
    const int64_t dx = static_cast<int64_t>(x) - s.x1;
    constexpr int64_t Fits = int64_t(1) << 31;
    if ((s.slope < Fits) && (s.slope > -Fits) && (dx < Fits) && (dx > -Fits)) {
        const int64_t lineZ = s.z1 + ((s.slope * dx) >> 16);
        return z > lineZ ? 1 : (z < lineZ ? -1 : 0);
    }
    const __int128 rise = static_cast<__int128>(s.slope) * dx;
    const __int128 lineZ = s.z1 + (rise >> 16);
    return z > lineZ ? 1 : (z < lineZ ? -1 : 0);
}

template <class N, class S>
bool SharesEndPoint(const N& n, const S& s) {
    return (n.x1 == s.x1 && n.z1 == s.z1) || (n.x1 == s.x2 && n.z1 == s.z2) || (n.x2 == s.x1 && n.z2 == s.z1) ||
           (n.x2 == s.x2 && n.z2 == s.z2);
}

// The classification of a node against a candidate, as ChooseSplitter counts it.
enum class Side { Front, Back, Spans };

// NodeSpans, then NodeInFront, in one pass: each end's side is found once.
// The compiler spends nearly all its time here.
template <class N>
inline Side Classify(const N& n, const N& s) {
    if (IsVertical(s)) {
        if (n.x1 < s.x1 && s.x1 < n.x2 && !SharesEndPoint(n, s)) return Side::Spans;
        return n.x1 <= s.x1 && n.x2 <= s.x1 ? Side::Front : Side::Back;
    }
    if (IsHorizontal(s)) {
        if (((n.z1 < s.z1 && s.z1 < n.z2) || (n.z2 < s.z1 && s.z1 < n.z1)) && !SharesEndPoint(n, s)) return Side::Spans;
        return n.z1 >= s.z1 && n.z2 >= s.z1 ? Side::Front : Side::Back;
    }
    const int a = LineSide(s, n.x1, n.z1), b = LineSide(s, n.x2, n.z2);
    if (a * b < 0 && !SharesEndPoint(n, s)) return Side::Spans;
    return a >= 0 && b >= 0 ? Side::Front : Side::Back;
}

struct Counts;

struct Compiler {
    // Every node made, so that a failed compile frees them all.
    std::vector<std::unique_ptr<BSPNode>> made;
    const BSPNode* splitter = nullptr;  // the splitter being applied, for "Clip outside"

    BSPNode* NewNode() {
        made.push_back(std::make_unique<BSPNode>());
        if (made.size() > MaxBSPNodes)
            throw xmsg("The BSP tree needs more than " + std::to_string(MaxBSPNodes) + " nodes");
        return made.back().get();
    }

    size_t ChooseSplitter(const std::vector<Geo>& geo, const std::vector<Counts>& counts);
    BSPNode* CutNode(BSPNode& n, long double cx, long double cz);
    void SplitWall(BSPNode& n, const BSPNode& s, BSPList& front, BSPList& back);
    BSPNode* BuildBSPNode(BSPList list);
};

// The classification counts of one candidate over the other nodes of its list.
struct Counts {
    uint32_t front = 0, back = 0, split = 0;
    void Count(Side side, int32_t by) {
        uint32_t& c = side == Side::Spans ? split : (side == Side::Front ? front : back);
        c = static_cast<uint32_t>(static_cast<int32_t>(c) + by);
    }
};

// Candidates per chunk of the parallel loops, and the least work (node
// classifications) worth handing to the pool.
constexpr size_t CandidateChunk = 64;
constexpr uint64_t ParallelWork = 65536;

// f(first, end) over the candidates [0, n), in parallel when `work` is large
// enough. Every candidate's counts are its own: the result is the serial one.
void ForCandidates(size_t n, uint64_t work, const std::function<void(size_t, size_t)>& f) {
    if (work < ParallelWork)
        f(0, n);
    else
        workpool::ForChunks(n, CandidateChunk, f);
}

// counts[i] over every other node of the list, for each candidate i.
std::vector<Counts> CountAll(const std::vector<Geo>& geo) {
    std::vector<Counts> counts(geo.size());
    const size_t k = geo.size();
    ForCandidates(k, uint64_t(k) * k, [&](size_t first, size_t end) {
        for (size_t ci = first; ci < end; ++ci)
            for (size_t ni = 0; ni < k; ++ni)
                if (ni != ci) counts[ci].Count(Classify(geo[ni], geo[ci]), 1);
    });
    return counts;
}

size_t Compiler::ChooseSplitter(const std::vector<Geo>& geo, const std::vector<Counts>& counts) {
    const uint32_t k = static_cast<uint32_t>(geo.size());
    size_t best = 0;
    int64_t bestScore = std::numeric_limits<int64_t>::max();
    // Candidates in list order (the vector backwards); among equal scores the
    // one examined last wins.
    for (size_t ci = geo.size(); ci-- > 0;) {
        const Geo& c = geo[ci];
        const Counts& n = counts[ci];
        const int64_t score = SplitterScore(IsVertical(c) || IsHorizontal(c), n.front, n.back, n.split, k);
        if (score <= bestScore) {
            bestScore = score;
            best = ci;
        }
    }
    return best;
}

BSPNode* Compiler::CutNode(BSPNode& n, long double cx, long double cz) {
    BSPNode* p = NewNode();
    const bool inX = cx >= n.x1 && cx <= n.x2;
    const bool belowBoth = cz < n.z1 && cz < n.z2;
    const bool aboveBoth = cz > n.z1 && cz > n.z2;
    if (!inX || belowBoth || aboveBoth || std::isnan(cz)) {
        char text[512];
        const BSPNode& s = splitter ? *splitter : n;
        std::snprintf(text, sizeof text,
                      "Clip outside:\n   cx = %Lf\n   cz = %Lf\n   x1 = %li\n   z1 = %li\n   x2 = %li\n   z2 = %li"
                      "Root:\n   x1 = %li\n   z1 = %li\n   x2 = %li\n   z2 = %li",
                      cx, cz, static_cast<long>(n.x1), static_cast<long>(n.z1), static_cast<long>(n.x2),
                      static_cast<long>(n.z2), static_cast<long>(s.x1), static_cast<long>(s.z1),
                      static_cast<long>(s.x2), static_cast<long>(s.z2));
        throw xmsg(text);
    }
    const int32_t ix = static_cast<int32_t>(cx);
    const int32_t iz = static_cast<int32_t>(cz);
    p->SetSplitter(ix, iz, n.x2, n.z2);
    n.SetSplitter(n.x1, n.z1, ix, iz);
    const double dx = static_cast<double>(n.x2) - n.x1;
    const double dz = static_cast<double>(n.z2) - n.z1;
    p->textureOffset = n.textureOffset + static_cast<int32_t>(std::sqrt(dx * dx + dz * dz));
    p->wall = n.wall;
    p->wallFlags = n.wallFlags;
    return p;
}

void Compiler::SplitWall(BSPNode& n, const BSPNode& s, BSPList& front, BSPList& back) {
    const long double ss = static_cast<long double>(s.slope) / 65536.0L;
    const long double ns = static_cast<long double>(n.slope) / 65536.0L;
    const long double sx1 = s.x1, sz1 = s.z1, nx1 = n.x1, nz1 = n.z1;
    BSPNode* toFront;
    BSPNode* toBack;
    if (IsVertical(s)) {
        if (IsVertical(n)) throw panic("nx1 == nx2", Source, 303);
        const long double cz = IsHorizontal(n) ? nz1 : nz1 + ns * (sx1 - nx1);
        BSPNode* p = CutNode(n, sx1, cz);
        toFront = &n;
        toBack = p;
    } else if (IsHorizontal(s)) {
        if (IsHorizontal(n)) throw panic("nz1 == nz2", Source, 314);
        if (IsVertical(n)) {
            BSPNode* p = CutNode(n, nx1, sz1);
            toFront = p;
            toBack = &n;
        } else {
            const bool rising = n.z1 <= n.z2;
            BSPNode* p = CutNode(n, nx1 + (sz1 - nz1) / ns, sz1);
            toFront = rising ? p : &n;
            toBack = rising ? &n : p;
        }
    } else if (IsVertical(n)) {
        BSPNode* p = CutNode(n, nx1, sz1 + ss * (nx1 - sx1));
        toFront = p;
        toBack = &n;
    } else if (IsHorizontal(n)) {
        const bool rising = s.z1 <= s.z2;
        BSPNode* p = CutNode(n, sx1 + (nz1 - sz1) / ss, nz1);
        toFront = rising ? &n : p;
        toBack = rising ? p : &n;
    } else {
        if (n.slope == s.slope) throw panic("i.lineSlope == n.lineSlope", Source, 360);
        const long double x = (ns * nx1 + (sz1 - ss * sx1) - nz1) / (ns - ss);
        const long double z = sz1 + ss * (x - sx1);
        const bool lower = n.slope < s.slope;
        BSPNode* p = CutNode(n, x, z);
        toFront = lower ? &n : p;
        toBack = lower ? p : &n;
    }
    front.push_back(toFront);
    back.push_back(toBack);
}

// The box of a side: left = smallest x1, right = largest x2, top = largest z,
// bottom = smallest z. An empty side keeps the low 16 bits of the extreme
// start values, as the stored record has always held them.
Rect SideBox(const std::vector<Geo>& list) {
    int32_t left = std::numeric_limits<int32_t>::max(), right = std::numeric_limits<int32_t>::min();
    int32_t top = std::numeric_limits<int32_t>::min(), bottom = std::numeric_limits<int32_t>::max();
    if (list.empty()) return Rect{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                                  static_cast<int16_t>(bottom)};
    for (const Geo& n : list) {
        left = std::min(left, n.x1);
        right = std::max(right, n.x2);
        top = std::max({top, n.z1, n.z2});
        bottom = std::min({bottom, n.z1, n.z2});
    }
    return Rect{left, top, right, bottom};
}

BSPNode* Compiler::BuildBSPNode(BSPList list) {
    // Without recursion: a ring of walls makes a tree as deep as it has walls.
    //
    // Every list carries the counts of each of its candidates. A side's
    // counts follow from its parent's: take away what the nodes that left
    // contributed (the splitter, the nodes of the other side, the old form of
    // every cut node), add what the new pieces contribute. That keeps a long
    // one-sided descent (a ring) quadratic instead of cubic; where it would
    // cost more than counting afresh, the side is counted afresh. Either way
    // the counts, and so the tree, are the same.
    struct Pending {
        BSPList list;
        std::vector<Geo> geo;  // of each node of the list
        std::vector<Counts> counts;
        BSPNode** slot;
    };
    // A node of a side: its index in the parent's list, or none when the
    // node was cut (its counts change).
    constexpr size_t Changed = static_cast<size_t>(-1);
    BSPNode* root = nullptr;
    std::vector<Pending> work;
    {
        std::vector<Geo> geo;
        geo.reserve(list.size());
        for (const BSPNode* n : list) geo.push_back(Geo::Of(*n));
        std::vector<Counts> counts = CountAll(geo);
        work.push_back({std::move(list), std::move(geo), std::move(counts), &root});
    }
    std::vector<Geo> olds;  // the cut nodes as they were
    while (!work.empty()) {
        Pending job = std::move(work.back());
        work.pop_back();
        if (job.list.empty()) {
            *job.slot = nullptr;
            continue;
        }
        const size_t si = ChooseSplitter(job.geo, job.counts);
        BSPNode* s = job.list[si];
        const Geo sg = job.geo[si];
        splitter = s;
        BSPList side[2];              // 0 front, 1 back
        std::vector<size_t> from[2];  // parent index or Changed
        olds.clear();
        for (size_t i = job.list.size(); i-- > 0;) {
            if (i == si) continue;
            BSPNode* n = job.list[i];
            const Side where = Classify(job.geo[i], sg);
            if (where == Side::Spans) {
                olds.push_back(job.geo[i]);
                SplitWall(*n, *s, side[0], side[1]);
                from[0].push_back(Changed);
                from[1].push_back(Changed);
            } else {
                const int k = where == Side::Front ? 0 : 1;
                side[k].push_back(n);
                from[k].push_back(i);
            }
        }
        std::vector<Geo> geo[2];
        for (int k = 0; k < 2; ++k) {
            geo[k].reserve(side[k].size());
            for (size_t j = 0; j < side[k].size(); ++j)
                geo[k].push_back(from[k][j] != Changed ? job.geo[from[k][j]] : Geo::Of(*side[k][j]));
        }
        s->frontBox = SideBox(geo[0]);
        s->backBox = SideBox(geo[1]);
        *job.slot = s;

        std::vector<Counts> counts[2];
        for (int k = 0; k < 2; ++k) {
            const std::vector<Geo>& l = geo[k];
            // What left, as the parent counted it, and what is new.
            std::vector<Geo> gone{sg}, added;
            for (size_t j = 0; j < side[1 - k].size(); ++j)
                if (from[1 - k][j] != Changed) gone.push_back(geo[1 - k][j]);
            gone.insert(gone.end(), olds.begin(), olds.end());
            size_t kept = 0;
            for (size_t j = 0; j < l.size(); ++j) {
                if (from[k][j] == Changed)
                    added.push_back(l[j]);
                else
                    ++kept;
            }
            const uint64_t incremental = static_cast<uint64_t>(kept) * (gone.size() + added.size()) +
                                         static_cast<uint64_t>(added.size()) * l.size();
            if (incremental >= static_cast<uint64_t>(l.size()) * l.size()) {
                counts[k] = CountAll(l);
                continue;
            }
            counts[k].resize(l.size());
            ForCandidates(l.size(), incremental, [&](size_t first, size_t end) {
                for (size_t j = first; j < end; ++j) {
                    Counts& c = counts[k][j];
                    const Geo& cand = l[j];
                    if (from[k][j] == Changed) {
                        for (size_t m = 0; m < l.size(); ++m)
                            if (m != j) c.Count(Classify(l[m], cand), 1);
                        continue;
                    }
                    c = job.counts[from[k][j]];
                    for (const Geo& g : gone) c.Count(Classify(g, cand), -1);
                    for (const Geo& a : added) c.Count(Classify(a, cand), 1);
                }
            });
        }
        // Back first on the stack so that the front side is built first;
        // either order gives the same tree.
        work.push_back({std::move(side[1]), std::move(geo[1]), std::move(counts[1]), &s->back});
        work.push_back({std::move(side[0]), std::move(geo[0]), std::move(counts[0]), &s->front});
    }
    return root;
}

// Pre-order (node, front, back), each inserted at the front of a list: the
// list is the reverse of the pre-order, the root last.
std::vector<BSPNode*> FlattenBSP(BSPNode* root) {
    std::vector<BSPNode*> pre;
    std::vector<BSPNode*> stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        BSPNode* n = stack.back();
        stack.pop_back();
        pre.push_back(n);
        if (n->back) stack.push_back(n->back);
        if (n->front) stack.push_back(n->front);
    }
    return {pre.rbegin(), pre.rend()};
}

}  // namespace

bool NodeInFront(const BSPNode& n, const BSPNode& s) { return s.PointSide(n.x1, n.z1) && s.PointSide(n.x2, n.z2); }

bool NodeSpans(const BSPNode& n, const BSPNode& s) {
    if (SharesEndPoint(n, s)) return false;
    if (IsVertical(s)) return n.x1 < s.x1 && s.x1 < n.x2;
    if (IsHorizontal(s)) return (n.z1 < s.z1 && s.z1 < n.z2) || (n.z2 < s.z1 && s.z1 < n.z1);
    return LineSide(s, n.x1, n.z1) * LineSide(s, n.x2, n.z2) < 0;
}

int64_t SplitterScore(bool axisParallel, uint32_t front, uint32_t back, uint32_t split, uint32_t k) {
    const int64_t diff = static_cast<int64_t>(front) - static_cast<int64_t>(back);
    int64_t b = (diff < 0 ? -diff : diff) * 100 / (k ? k : 1);
    if (b > 80) b = 50 * b - 4000;
    return (axisParallel ? 0 : 10) + 200 * static_cast<int64_t>(split) + b;
}

void ClearRoomMarks() {
    if (!CurrentRooms) return;
    for (Room* r : *CurrentRooms) r->things.Flush(myShouldDelete::NoDelete);
}

void BuildBSPTree(BSPTree& tree, WallFile& walls) {
    // The compile is a run of many short parallel loops, one per node.
    workpool::Session pool;
    ClearRoomMarks();
    walls.PrepareAll();
    tree.Clear();
    Compiler c;
    BSPList list;
    list.reserve(walls.Count());
    for (Wall* w : walls) {
        BSPNode* n = c.NewNode();
        n->SetFromWall(w);
        list.push_back(n);  // the front of the list: the list runs from the last wall to the first
    }
    BSPNode* root = c.BuildBSPNode(std::move(list));
    const std::vector<BSPNode*> order = FlattenBSP(root);
    if (order.size() != c.made.size()) Panic("BSP nodes outside the tree", Source, __LINE__);
    tree.Resize(static_cast<uint32_t>(order.size()));
    for (BSPNode* n : order) tree.Add(n);
    for (auto& m : c.made) m.release();
    tree.root = root;
    tree.FindOverhangs();
}
