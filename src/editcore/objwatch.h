// Who keeps a map object past one call (the event-chain editor's ends, the
// inspectors, any open dialog) hears here of every object that leaves the
// map, while the object still exists, and of the map being emptied or
// reloaded (File New, Open). A watcher compares the pointer it keeps with
// the one that goes at that moment, so it never meets a freed object whose
// address a later one may take.
#pragma once

class GameObj;

class ObjectWatcher {
public:
    virtual ~ObjectWatcher();
    // old leaves the map; replacement takes its place (none when deleted).
    virtual void ObjectGone(const GameObj* old, GameObj* replacement) = 0;
    // Every object of the map goes.
    virtual void MapReset() = 0;
};

void WatchObjects(ObjectWatcher* watcher);
void UnwatchObjects(ObjectWatcher* watcher);
// Told by DeleteObject and ReplaceObject before old is freed.
void NotifyObjectGone(const GameObj* old, GameObj* replacement);
// Told by whoever empties or replaces the map.
void NotifyMapReset();

// One object kept for a dialog: forgotten when it is deleted, the
// replacement followed when it is replaced and `accepts` takes it.
class WatchedObject : public ObjectWatcher {
public:
    using Accepts = bool (*)(const GameObj*);
    explicit WatchedObject(Accepts accepts = nullptr);
    ~WatchedObject() override;
    WatchedObject(const WatchedObject&) = delete;
    WatchedObject& operator=(const WatchedObject&) = delete;

    GameObj* Get() const { return object_; }
    void Set(GameObj* object) { object_ = object; }

    void ObjectGone(const GameObj* old, GameObj* replacement) override;
    void MapReset() override { object_ = nullptr; }

private:
    Accepts accepts_;
    GameObj* object_ = nullptr;
};
