// Touch and key events: listeners, their priorities, and dispatch.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }  // design points, y up
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    int _id = 0;
    Vec2 _location, _previous, _start;
};

enum class KeyCode { KEY_NONE, KEY_BACK, KEY_ESCAPE, KEY_ENTER, KEY_SPACE, KEY_BACKSPACE, KEY_OTHER };

class Event {
public:
    enum class Type { TOUCH, KEYBOARD };
    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Code { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(Code code) : Event(Type::TOUCH), _code(code) {}
    Code getEventCode() const { return _code; }

private:
    Code _code;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* _node = nullptr;   // not retained: a node's destructor removes its listeners
    int _fixedPriority = 0;  // 0: scene-graph priority
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
};

// Touches one at a time: a listener claims a touch by answering true to its beginning, and
// then gets that touch's moves and its end; a swallowing listener keeps a claimed touch from
// the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() = default;
    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;  // retained
    void releaseClaim(Touch* touch);

public:
    ~EventListenerTouchOneByOne() override;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() = default;
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Asked in the reverse of drawing order (the topmost node first), only while the node runs.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Negative priorities come before every scene-graph listener, positive ones after; lower first.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node);
    void resumeEventListenersForTarget(const Node* node);
    std::size_t getListenerCount() const;

    // Off while a scene transition runs.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchTouch(EventTouch::Code code, Touch* touch);
    void dispatchKey(KeyCode key, bool pressed);

private:
    std::vector<EventListener*> orderedListeners(Node* sceneRoot) const;
    void purge();

    std::vector<EventListener*> _listeners;  // retained, in registration order
    bool _enabled = true;
    int _dispatching = 0;
};

}  // namespace engine
