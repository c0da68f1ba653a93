// Sequence, parallel group, wait and repeat.
#include "engine/actions/Composites.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// Composites drive their members through startWithTarget(), step(), isDone() and stop(), the calls
// they answer themselves. step() returns the time not used: a sequence hands it to its next
// member, a group returns the smallest remainder, and a repeat feeds it into its next round. A
// composite that is already done returns the whole step. Since a member may stop its composite
// from within step(), _target is checked again before the composite goes on.
Wait* Wait::create(double seconds) {
    auto* action = new Wait(seconds);
    action->autorelease();
    return action;
}

// --- Sequence

Sequence* Sequence::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* sequence = new Sequence();
    for (Action* action : actions) {
        if (action) sequence->_actions.emplace_back(action);
    }
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _index = 0;
    _currentStarted = false;
    _done = false;
}

// Just the member now running is stopped. Earlier ones were stopped by step() as they ended, later
// ones have not started, and after the last one _index is past the end.
void Sequence::stop() {
    if (_index < _actions.size() && _currentStarted) _actions[_index]->stop();
    Action::stop();
}

// An empty sequence is done on its first step and returns all of dt.
double Sequence::step(double dt) {
    if (_done) return dt;
    double left = dt;
    while (_index < _actions.size()) {
        Node* target = _target;
        if (!target) return 0.0;  // stopped by one of its own members
        Action* current = _actions[_index].get();
        // A member starts when its turn comes, not with the sequence, so it reads the target as
        // the members before it left it.
        if (!_currentStarted) {
            current->startWithTarget(target);
            _currentStarted = true;
        }
        // If this member leaves 0.2 of a 0.5 step, the next is stepped by 0.2 in the same pass.
        left = current->step(left);
        // The sequence's own stop() has then already stopped this member, so leave before stopping
        // it again or moving on.
        if (!_target) return 0.0;
        if (!current->isDone()) return 0.0;
        current->stop();
        ++_index;
        _currentStarted = false;
    }
    _done = true;
    return left;
}

double Sequence::getDuration() const {
    double total = 0.0;
    for (const auto& action : _actions) total += action->getDuration();
    return total;
}

// --- Parallel

Parallel* Parallel::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Parallel* Parallel::create(const std::vector<Action*>& actions) {
    auto* group = new Parallel();
    for (Action* action : actions) {
        if (action) group->_actions.emplace_back(action);
    }
    group->autorelease();
    return group;
}

void Parallel::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
    for (auto& action : _actions) action->startWithTarget(target);
}

// Members that are done were stopped by step() when they ended, so this leaves them out to avoid a
// second stop().
void Parallel::stop() {
    for (auto& action : _actions) {
        if (!action->isDone()) action->stop();
    }
    Action::stop();
}

double Parallel::step(double dt) {
    if (_done) return dt;
    bool allDone = true;
    double left = dt;  // the member that ends last leaves the least
    for (auto& action : _actions) {
        // A member stepped earlier in this loop may have stopped the group; the rest must not run
        // after that.
        if (!_target) return 0.0;
        if (action->isDone()) continue;
        const double rest = action->step(dt);
        if (action->isDone()) {
            // With dt 0.5, members leaving 0.2 and 0.1 give 0.1. Members that ended in an earlier
            // step are skipped above and have no say.
            left = std::min(left, rest);
            action->stop();
        } else {
            allDone = false;
        }
    }
    if (!_target) return 0.0;
    if (!allDone) return 0.0;
    _done = true;
    return left;
}

double Parallel::getDuration() const {
    double longest = 0.0;
    for (const auto& action : _actions) longest = std::max(longest, action->getDuration());
    return longest;
}

// --- Repeat

Repeat* Repeat::create(Action* action, unsigned times) {
    LQ_ASSERT(action && "Repeat::create() needs an action");
    auto* repeat = new Repeat();
    repeat->_inner = action;
    repeat->_times = times;
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _count = 0;
    // With zero times the inner action is never started, and step() and stop() then leave it
    // alone.
    _done = _times == 0 || !_inner;
    if (!_done) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_inner && !_done) _inner->stop();
    Action::stop();
}

double Repeat::step(double dt) {
    if (_done) return dt;
    double left = dt;
    for (unsigned rounds = 0; rounds < MAX_ROUNDS_PER_STEP; ++rounds) {
        Node* target = _target;
        if (!target) return 0.0;
        left = _inner->step(left);
        if (!_target) return 0.0;
        if (!_inner->isDone()) return 0.0;
        _inner->stop();
        // The count goes up here for a finite repeat alone. With _times 3, the third round makes
        // it 3 and returns the remainder without starting the inner action again.
        if (_times != REPEAT_FOREVER && ++_count >= _times) {
            _done = true;
            return left;
        }
        // An endless repeat counts its rounds too, but holds at REPEAT_FOREVER - 1 rather than
        // wrapping to 0.
        if (_times == REPEAT_FOREVER && _count < REPEAT_FOREVER - 1) ++_count;
        _inner->startWithTarget(target);
        // A round that takes time and has none left waits for the next frame.
        if (left <= 0.0 && _inner->getDuration() > 0.0) return 0.0;
    }
    // Reached when the round limit is used up: the time left is dropped, and the inner action,
    // already restarted, goes on in the next step.
    return 0.0;
}

double Repeat::getDuration() const {
    if (_times == REPEAT_FOREVER) return INFINITE_DURATION;
    return _inner ? _inner->getDuration() * _times : 0.0;
}

RepeatForever* RepeatForever::create(Action* action) {
    LQ_ASSERT(action && "RepeatForever::create() needs an action");
    auto* repeat = new RepeatForever();
    repeat->_inner = action;
    repeat->_times = REPEAT_FOREVER;
    repeat->autorelease();
    return repeat;
}

}  // namespace engine
