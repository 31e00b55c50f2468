/*
 * Appends posted messages to a list under a mutex and wakes waiting threads, which recount the
 * list by message number.
 */
#include "platform/null/recordingpost.h"

#include <algorithm>

void RecordingPostTarget::Post(const PostedMessage& m) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(m);
    }
    // Signalled after unlocking, so a woken waiter need not wait for this thread's lock.
    posted_.notify_all();
}

std::vector<PostedMessage> RecordingPostTarget::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

size_t RecordingPostTarget::Count(uint32_t message) const {
    std::lock_guard lock(mutex_);
    return std::count_if(messages_.begin(), messages_.end(),
                         [&](const PostedMessage& m) { return m.message == message; });
}

bool RecordingPostTarget::WaitFor(uint32_t message, size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Counts from construction on, so messages posted before the call also satisfy it; waiting for
    // the second of a kind needs count 2.
    return posted_.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count_if(messages_.begin(), messages_.end(), [&](const PostedMessage& m) {
                   return m.message == message;
               })) >= count;
    });
}
