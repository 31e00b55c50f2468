// Posting a message to a window from any thread.
//
// A PostTarget stands for a window: Post may be called from any thread and
// must not block; the window handles the message later on its own thread.
// PostQueue is the plain part of that: a thread-safe queue that the window's
// thread drains, with a wake-up the GUI layer sets so that it knows to drain.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

struct PostedMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool operator==(const PostedMessage&) const = default;
};

class PostTarget {
public:
    virtual ~PostTarget() = default;
    virtual void Post(const PostedMessage& m) = 0;
};

// Posts to a window that may be none; true when there was one.
bool PostWindowMessage(PostTarget* window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

class PostQueue : public PostTarget {
public:
    void Post(const PostedMessage& m) override;

    // Called (on the posting thread, outside the queue's lock) after each post.
    void SetWake(std::function<void()> wake);

    // Takes every message posted so far, oldest first.
    std::vector<PostedMessage> TakeAll();
    // Hands each waiting message to handle, on the caller's thread; returns how many.
    size_t Deliver(const std::function<void(const PostedMessage&)>& handle);

private:
    std::mutex mutex_;
    std::deque<PostedMessage> queue_;
    std::function<void()> wake_;
};
