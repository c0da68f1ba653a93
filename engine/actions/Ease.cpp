// Easing wrappers.
#include "engine/actions/Ease.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

// An easing wrapper takes its duration from the inner action and keeps the clock itself: begin()
// starts the inner action, and apply() sends it the curved progress through update(), never
// through step().
EaseIn::EaseIn(TimedAction* action, float rate)
    : TimedAction(action ? action->getDuration() : 0.0), _inner(action), _rate(rate) {}

EaseIn* EaseIn::create(TimedAction* action, float rate) {
    LQ_ASSERT(action && "EaseIn::create() needs an action");
    auto* ease = new EaseIn(action, rate);
    ease->autorelease();
    return ease;
}

void EaseIn::begin(Node& target) {
    if (_inner) _inner->startWithTarget(&target);
}

void EaseIn::stop() {
    if (_inner) _inner->stop();
    TimedAction::stop();
}

// At rate 2, halfway in time gives the inner action 0.25.
void EaseIn::apply(Node&, float t) {
    if (_inner) _inner->update(std::pow(t, _rate));
}

EaseOut* EaseOut::create(TimedAction* action, float rate) {
    LQ_ASSERT(action && "EaseOut::create() needs an action");
    auto* ease = new EaseOut(action, rate);
    ease->autorelease();
    return ease;
}

// At rate 2, progress 0.25 becomes 0.5.
void EaseOut::apply(Node&, float t) {
    if (_inner) _inner->update(std::pow(t, 1.0f / _rate));
}

}  // namespace engine
