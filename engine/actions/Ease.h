// Easing wrappers: run a timed action on a curved clock.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// t → t^rate: starts slowly (rate > 1).
class EaseIn : public TimedAction {
public:
    static EaseIn* create(TimedAction* action, float rate);
    void stop() override;

protected:
    EaseIn(TimedAction* action, float rate);
    void begin(Node& target) override;
    void apply(Node& target, float t) override;
    RefPtr<TimedAction> _inner;
    float _rate;
};

// t → t^(1/rate): ends slowly (rate > 1).
class EaseOut : public EaseIn {
public:
    static EaseOut* create(TimedAction* action, float rate);

protected:
    using EaseIn::EaseIn;
    void apply(Node& target, float t) override;
};

}  // namespace engine
