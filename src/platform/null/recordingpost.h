// A window stand-in for tests: keeps every message posted to it, from any
// thread, and lets a test wait for them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/post.h"

class RecordingPostTarget final : public PostTarget {
public:
    void Post(const PostedMessage& m) override;
    std::vector<PostedMessage> Messages() const;
    size_t Count(uint32_t message) const;
    // Waits until count messages of that kind have come; false on timeout.
    bool WaitFor(uint32_t message, size_t count, std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<PostedMessage> messages_;
};
