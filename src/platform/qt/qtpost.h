// A window's message queue on the GUI thread: posts from any thread (the
// music library's timer thread among them) are queued and handed to the
// handler later on the thread that owns the context object.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

#include "platform/post.h"

class QtPostTarget final : public PostTarget {
public:
    using Handler = std::function<void(const PostedMessage&)>;
    // context: the object whose thread receives the messages; the target
    // stops delivering once it is destroyed.
    QtPostTarget(QObject* context, Handler handler);
    ~QtPostTarget() override;
    QtPostTarget(const QtPostTarget&) = delete;
    QtPostTarget& operator=(const QtPostTarget&) = delete;

    void Post(const PostedMessage& m) override;
    // Delivers what is waiting now (tests; the event loop does it otherwise).
    size_t DeliverNow();

private:
    PostQueue queue_;
    QPointer<QObject> context_;
    Handler handler_;
    std::atomic<bool> scheduled_{false};
    std::shared_ptr<std::atomic<bool>> alive_;
};
