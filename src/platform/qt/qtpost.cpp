#include "platform/qt/qtpost.h"

#include <QMetaObject>

QtPostTarget::QtPostTarget(QObject* context, Handler handler)
    : context_(context), handler_(std::move(handler)), alive_(std::make_shared<std::atomic<bool>>(true)) {}

QtPostTarget::~QtPostTarget() { alive_->store(false); }

void QtPostTarget::Post(const PostedMessage& m) {
    queue_.Post(m);
    QObject* context = context_.data();
    if (!context) return;
    // One queued call drains everything posted before it runs; later posts
    // schedule the next one. The flag is cleared before draining, so a post
    // that races with the drain is never left waiting.
    if (scheduled_.exchange(true)) return;
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    QMetaObject::invokeMethod(
        context,
        [this, alive] {
            if (!alive->load()) return;
            scheduled_.store(false);
            DeliverNow();
        },
        Qt::QueuedConnection);
}

size_t QtPostTarget::DeliverNow() {
    return queue_.Deliver([this](const PostedMessage& m) {
        if (handler_) handler_(m);
    });
}
