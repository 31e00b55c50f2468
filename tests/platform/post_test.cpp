// Posting to a window from other threads: every message arrives once, in
// each thread's order, and the wake-up runs for each post.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/post.h"

TEST(PostQueue, MessagesFromManyThreadsArriveInEachThreadsOrder) {
    PostQueue q;
    std::atomic<int> wakes{0};
    q.SetWake([&] { ++wakes; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The message number tells the sender, wParam counts up and lParam down, so the
            // handler can spot a lost, repeated or reordered post per thread.
            for (int i = 0; i < 1000; ++i) PostWindowMessage(&q, 0x402 + t, uintptr_t(i), -i);
        });
    std::vector<int> next(4, 0);
    size_t got = 0;
    auto handle = [&](const PostedMessage& m) {
        int t = int(m.message - 0x402);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 4);
        // next needs no lock: the handler runs on this thread, inside Deliver.
        EXPECT_EQ(m.wParam, uintptr_t(next[t]));
        EXPECT_EQ(m.lParam, -next[t]);
        ++next[t];
    };
    while (got < 4000) {
        got += q.Deliver(handle);
        if (got < 4000) std::this_thread::yield();
        bool alive = false;
        for (int t = 0; t < 4; ++t) alive |= next[t] < 1000;
        // Ends the loop once each thread's 1000 messages are seen, even if the returned counts
        // were wrong; the total is checked below.
        if (!alive) break;
    }
    for (auto& th : threads) th.join();
    // After the joins nobody posts any more, so this call picks up whatever is left.
    got += q.Deliver(handle);
    EXPECT_EQ(got, 4000u);
    EXPECT_EQ(wakes.load(), 4000);
    EXPECT_FALSE(PostWindowMessage(nullptr, 0x402));
    EXPECT_TRUE(q.TakeAll().empty());
}
