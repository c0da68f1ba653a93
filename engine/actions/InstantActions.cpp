// Instant actions.
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {
// Factories build an action, store what it needs and hand it to autorelease() before returning it;
// the work waits until execute() is called with the target. Apart from the call-backs, each
// execute() is one call on the node.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* action = new CallFunc();
    action->_callback = std::move(callback);
    return autoreleased(action);
}

CallFunc* CallFunc::create(std::function<void(Node*)> callback) {
    auto* action = new CallFunc();
    action->_targetCallback = std::move(callback);
    return autoreleased(action);
}

void CallFunc::execute(Node& target) {
    // Keep the call-back alive for the call even if it replaces this action's holder.
    RefPtr<CallFunc> self(this);
    // Each create() fills one of the two functions, so at most one runs. The tests matter because
    // calling an empty std::function throws.
    if (_callback) _callback();
    if (_targetCallback) _targetCallback(&target);
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::execute(Node& target) { target.setVisible(true); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::execute(Node& target) { target.setVisible(false); }

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return autoreleased(action);
}
void Place::execute(Node& target) { target.setPosition(_position); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::execute(Node& target) { target.removeFromParentAndCleanup(true); }

}  // namespace engine
