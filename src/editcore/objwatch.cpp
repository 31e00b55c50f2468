/*
 * Keeps one program-wide list of watchers and passes on to them that a map object, or the whole
 * map, is going away. WatchedObject joins the list when constructed and leaves it when destroyed.
 * ChainSource and ChainTarget are updated before the watchers are called, so a watcher already
 * sees their new values.
 */
#include "editcore/objwatch.h"

#include <algorithm>
#include <vector>

#include "editcore/hookmodel.h"

namespace {

std::vector<ObjectWatcher*>& Watchers() {
    static std::vector<ObjectWatcher*> list;
    return list;
}

}  // namespace

ObjectWatcher::~ObjectWatcher() { UnwatchObjects(this); }

void WatchObjects(ObjectWatcher* watcher) {
    auto& list = Watchers();
    // Registering twice has no effect, so a watcher is told once per event.
    if (std::find(list.begin(), list.end(), watcher) == list.end()) list.push_back(watcher);
}

void UnwatchObjects(ObjectWatcher* watcher) {
    auto& list = Watchers();
    list.erase(std::remove(list.begin(), list.end(), watcher), list.end());
}

void NotifyObjectGone(const GameObj* old, GameObj* replacement) {
    if (!old) return;
    if (ChainSource == old) ChainSource = replacement;
    if (ChainTarget == old) ChainTarget = replacement;
    // A copy: a watcher may go away (a dialog closing) while it is told.
    const std::vector<ObjectWatcher*> list = Watchers();
    // An earlier watcher may have destroyed this one, so the copied pointer is only compared with
    // the live list until it is found there.
    for (ObjectWatcher* w : list)
        if (std::find(Watchers().begin(), Watchers().end(), w) != Watchers().end()) w->ObjectGone(old, replacement);
}

void NotifyMapReset() {
    ChainSource = ChainTarget = nullptr;
    const std::vector<ObjectWatcher*> list = Watchers();
    for (ObjectWatcher* w : list)
        if (std::find(Watchers().begin(), Watchers().end(), w) != Watchers().end()) w->MapReset();
}

WatchedObject::WatchedObject(Accepts accepts) : accepts_(accepts) { WatchObjects(this); }

WatchedObject::~WatchedObject() { UnwatchObjects(this); }

void WatchedObject::ObjectGone(const GameObj* old, GameObj* replacement) {
    if (object_ != old) return;
    object_ = replacement && (!accepts_ || accepts_(replacement)) ? replacement : nullptr;
}
