// Dispatch of touches and keys.
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// --- Touch

Touch* Touch::create(int id, const Vec2& location) {
    // All three positions start equal, so getDelta() is zero until the first moveTo(). The touch
    // is handed back autoreleased: whoever keeps it longer has to retain it, as a claim does.
    auto* touch = new Touch();
    touch->_id = id;
    touch->_location = touch->_previous = touch->_start = location;
    touch->autorelease();
    return touch;
}

// Moves on by one step, so getDelta() covers the latest move and not the way from the start: from
// (10, 0), moves to (14, 0) and then (20, 0) leave a delta of (6, 0).
void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

// --- listeners

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
    // A claim holds one reference, taken in dispatchTouch(); claims still open when the listener
    // goes are given back here.
    for (Touch* touch : _claimedTouches) touch->release();
}

// Compares pointers, not ids, so a touch has to be the same object from its beginning to its end.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

// Gives back the claim's reference and does nothing for a touch that is not claimed. The release
// may destroy the touch, so a caller that goes on using it needs a hold of its own.
void EventListenerTouchOneByOne::releaseClaim(Touch* touch) {
    auto it = std::find(_claimedTouches.begin(), _claimedTouches.end(), touch);
    if (it == _claimedTouches.end()) return;
    _claimedTouches.erase(it);
    touch->release();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

// --- dispatcher

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : _listeners) listener->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    LQ_ASSERT(listener && node && "a scene-graph listener needs a listener and a node");
    LQ_ASSERT((!listener || !listener->_registered) && "the listener is registered already");
    if (!listener || !node || listener->_registered) return;
    listener->retain();
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    // On a node that is not running yet, the listener waits paused until
    // resumeEventListenersForTarget() is called for that node.
    listener->_paused = !node->isRunning();
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    LQ_ASSERT(listener && priority != 0 && "fixed priority 0 is reserved for scene-graph listeners");
    if (!listener || priority == 0 || listener->_registered) return;
    listener->retain();
    // With no node, the listener is asked whatever scene runs, and the pause and resume calls for
    // a node pass it by.
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_registered = true;
    listener->_paused = false;
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    // Clearing the mark is enough to stop delivery, even later in a dispatch under way. The list
    // shrinks at once when idle, otherwise when the outermost dispatch ends, so a callback may
    // remove its own listener.
    listener->_registered = false;
    if (_dispatching == 0) purge();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    bool any = false;
    for (EventListener* listener : _listeners) {
        if (listener->_node == node && listener->_registered) {
            listener->_registered = false;
            // The entry can outlive the node while it waits for purge(), so the pointer is cleared
            // now.
            listener->_node = nullptr;
            any = true;
        }
    }
    if (any && _dispatching == 0) purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* listener : _listeners) listener->_registered = false;
    if (_dispatching == 0) purge();
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node) {
    for (EventListener* listener : _listeners) {
        if (listener->_node == node) listener->_paused = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node) {
    for (EventListener* listener : _listeners) {
        if (listener->_node == node) listener->_paused = false;
    }
}

std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](EventListener* l) { return l->_registered; }));
}

// Drops the entries whose mark is cleared, with the reference taken at registration, and keeps the
// others in their order. Call it only while _dispatching is 0.
void EventDispatcher::purge() {
    std::vector<EventListener*> kept;
    for (EventListener* listener : _listeners) {
        if (listener->_registered) {
            kept.push_back(listener);
        } else {
            listener->release();
        }
    }
    _listeners.swap(kept);
}

namespace {
// Numbers every node of the tree in drawing order (children below zero, the node, the rest).
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, std::size_t>& order, std::size_t& next) {
    // The split below relies on children sorted by local z order: the loop stops at the first
    // child that is not negative. With children at -1 and 2, the first gets 0, the node 1 and the
    // other 2, so the child at 2 is asked first.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order, next);
}
}  // namespace

// Builds the order of asking as a fresh list. Paused and disabled listeners are kept in it,
// because dispatchTouch() must still reach them to end their claims. Without a scene only
// fixed-priority listeners remain.
std::vector<EventListener*> EventDispatcher::orderedListeners(Node* sceneRoot) const {
    std::unordered_map<const Node*, std::size_t> order;
    std::size_t next = 0;
    if (sceneRoot) numberInDrawingOrder(sceneRoot, order, next);

    std::vector<EventListener*> negative, graph, positive;
    for (EventListener* listener : _listeners) {
        if (!listener->_registered) continue;
        if (listener->_fixedPriority < 0) {
            negative.push_back(listener);
        } else if (listener->_fixedPriority > 0) {
            positive.push_back(listener);
        } else if (listener->_node && order.count(listener->_node)) {
            // Only nodes numbered above get here, which also guarantees that order.at() in the
            // sort finds them.
            graph.push_back(listener);
        }
    }
    const auto byPriority = [](EventListener* a, EventListener* b) { return a->_fixedPriority < b->_fixedPriority; };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // Topmost first; listeners of one node in the order they were registered.
    std::stable_sort(graph.begin(), graph.end(),
                     [&](EventListener* a, EventListener* b) { return order.at(a->_node) > order.at(b->_node); });

    std::vector<EventListener*> all;
    all.reserve(_listeners.size());
    all.insert(all.end(), negative.begin(), negative.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), positive.begin(), positive.end());
    return all;
}

void EventDispatcher::dispatchTouch(EventTouch::Code code, Touch* touch) {
    if (!touch) return;
    // Ending a claim may drop the last other reference, and the callbacks after it still use the
    // touch.
    RefPtr<Touch> keepTouch(touch);
    const bool beginning = code == EventTouch::Code::BEGAN;
    // A touch that began while dispatch was off is not followed; one claimed before still ends.
    if (!_enabled && beginning) return;

    // Counts instead of flagging, since a callback may dispatch again: only the outermost dispatch
    // purges.
    ++_dispatching;
    std::vector<EventListener*> listeners = orderedListeners(Director::getInstance().getRunningScene());
    // The snapshot holds its own references, so listeners removed by a callback stay valid to the
    // end of the loop. Listeners added by a callback wait for the next event.
    for (EventListener* l : listeners) l->retain();
    EventTouch event(code);
    for (EventListener* base : listeners) {
        auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(base);
        // Checked at each turn, because an earlier callback may have removed this listener.
        if (!listener || !listener->_registered) continue;
        event.setCurrentTarget(listener->_node);
        if (beginning) {
            if (!listener->_enabled || listener->_paused || !listener->onTouchBegan) continue;
            if (listener->onTouchBegan(touch, &event)) {
                if (!listener->hasClaimed(touch)) {
                    touch->retain();
                    listener->_claimedTouches.push_back(touch);
                }
                // Listeners asked earlier keep their claims on this touch; those after this one
                // never see it begin and so get none of its moves.
                if (listener->_swallowTouches) break;
            }
        } else {
            if (!listener->hasClaimed(touch)) continue;
            const bool ends = code != EventTouch::Code::MOVED;
            // Released before the callback and outside the enabled check, so a paused or disabled
            // listener does not keep a finished touch; inside onTouchEnded, hasClaimed() is
            // already false.
            if (ends) listener->releaseClaim(touch);
            if (listener->_enabled && !listener->_paused) {
                if (code == EventTouch::Code::MOVED && listener->onTouchMoved) listener->onTouchMoved(touch, &event);
                if (code == EventTouch::Code::ENDED && listener->onTouchEnded) listener->onTouchEnded(touch, &event);
                if (code == EventTouch::Code::CANCELLED && listener->onTouchCancelled) {
                    listener->onTouchCancelled(touch, &event);
                }
            }
            if (listener->_swallowTouches) break;
        }
        if (event.isStopped()) break;
    }
    for (EventListener* l : listeners) l->release();
    if (--_dispatching == 0) purge();
}

// Keys have no claims: while dispatch is off, releases are dropped as well as presses, so a key
// held across the switch may never report its release.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!_enabled) return;
    ++_dispatching;
    std::vector<EventListener*> listeners = orderedListeners(Director::getInstance().getRunningScene());
    for (EventListener* l : listeners) l->retain();
    EventKeyboard event(key, pressed);
    for (EventListener* base : listeners) {
        auto* listener = dynamic_cast<EventListenerKeyboard*>(base);
        if (!listener || !listener->_registered || !listener->_enabled || listener->_paused) continue;
        event.setCurrentTarget(listener->_node);
        if (pressed && listener->onKeyPressed) listener->onKeyPressed(key, &event);
        if (!pressed && listener->onKeyReleased) listener->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
    for (EventListener* l : listeners) l->release();
    if (--_dispatching == 0) purge();
}

}  // namespace engine
