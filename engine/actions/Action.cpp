// The time math of actions.
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

// Starts actions on a node and moves them forward in time. Starting resets the progress, so an
// action can be run again; each step returns the time it left unused, which is all of dt once the
// action is done.
void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

double InstantAction::step(double dt) {
    if (_done) return dt;
    _done = true;
    if (_target) execute(*_target);
    return dt;
}

TimedAction::TimedAction(double duration) : _duration(std::max(0.0, duration)) {}

void TimedAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
    if (_target) begin(*_target);
}

double TimedAction::step(double dt) {
    if (_done) return dt;
    _elapsed += std::max(0.0, dt);
    // A zero duration always ends here, so the division below never sees 0.
    if (_elapsed + TIME_EPSILON >= _duration) {
        _done = true;
        update(1.0f);
        // With a duration of 0.5 s, 0.48 s elapsed and a step of 0.05 s, about 0.03 s is handed
        // back.
        return std::max(0.0, _elapsed - _duration);
    }
    update(static_cast<float>(_elapsed / _duration));
    return 0.0;
}

void TimedAction::update(float t) {
    if (_target) apply(*_target, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace engine
