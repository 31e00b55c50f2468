/*
 * Queues messages under one lock and hands them over in whole batches, so that neither the wake-up
 * nor a message handler runs while the lock is held.
 */
#include "platform/post.h"

bool PostWindowMessage(PostTarget* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!window) return false;
    window->Post(PostedMessage{message, wParam, lParam});
    return true;
}

void PostQueue::Post(const PostedMessage& m) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(m);
        wake = wake_;
    }
    if (wake) wake();
}

void PostQueue::SetWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

std::vector<PostedMessage> PostQueue::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<PostedMessage> out(queue_.begin(), queue_.end());
    queue_.clear();
    return out;
}

size_t PostQueue::Deliver(const std::function<void(const PostedMessage&)>& handle) {
    // A message posted by a handler waits for the next call, so this loop ends even when handlers
    // keep posting.
    std::vector<PostedMessage> batch = TakeAll();
    for (const PostedMessage& m : batch) handle(m);
    return batch.size();
}
