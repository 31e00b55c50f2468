#include "editcore/workpool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Every item is run exactly once, in chunks that start on a chunk boundary,
// whatever the item count, the chunk size and whether a session keeps the
// workers spinning; a run of many short loops finishes each before the next.
TEST(WorkPool, EveryItemRunsOnceInItsChunk) {
    struct Case {
        const char* name;
        size_t n, chunk;
        bool session;
    };
    const Case cases[] = {
        {"nothing", 0, 8, false},        {"one chunk", 5, 8, false},  {"exact chunks", 64, 8, false},
        {"short last chunk", 1000, 7, false}, {"chunk 0 counts as 1", 33, 0, false},
        {"in a session", 5000, 16, true},
    };
    EXPECT_GE(workpool::Threads(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::atomic<int>> runs(c.n);
        std::atomic<bool> misaligned{false};
        const size_t chunk = c.chunk ? c.chunk : 1;
        auto body = [&](size_t first, size_t end) {
            if (first % chunk != 0 || end - first > chunk || end > c.n) misaligned = true;
            for (size_t i = first; i < end; ++i) runs[i].fetch_add(1);
        };
        if (c.session) {
            workpool::Session s;
            for (int round = 0; round < 200; ++round) workpool::ForChunks(c.n, c.chunk, body);
            for (size_t i = 0; i < c.n; ++i) ASSERT_EQ(runs[i].load(), 200) << i;
        } else {
            workpool::ForChunks(c.n, c.chunk, body);
            for (size_t i = 0; i < c.n; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
        }
        EXPECT_FALSE(misaligned.load());
    }
}

}  // namespace
