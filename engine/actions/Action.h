// Actions: things a node does over time. The base classes own the time math: only TimedAction
// counts elapsed time, clamps it, handles zero durations and guarantees a final apply(target, 1).
#pragma once

#include <cstdint>
#include <limits>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static constexpr double INFINITE_DURATION = std::numeric_limits<double>::infinity();

    virtual void startWithTarget(Node* target);
    virtual void stop();  // the action lets go of its target
    virtual bool isDone() const = 0;
    // Advances by dt seconds and returns the part of dt that the action did not use because it
    // ended (0 while it goes on): composites hand that rest to what comes next in the same frame.
    virtual double step(double dt) = 0;
    virtual double getDuration() const = 0;  // seconds; INFINITE_DURATION for endless repeats

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;  // not retained: the action manager keeps the target alive
    Node* _originalTarget = nullptr;

private:
    friend class ActionManager;
    int _tag = INVALID_TAG;
    std::uint64_t _startFrame = 0;  // the action manager's frame when the action was added
};

// An action that happens at once: execute() runs on the first step and the action is done.
class InstantAction : public Action {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    double step(double dt) override;
    double getDuration() const override { return 0.0; }

protected:
    virtual void execute(Node& target) = 0;

private:
    bool _done = false;
};

// An action that lasts a duration. Subclasses say what to do at the start (begin) and at a point
// t of its time, from 0 to 1 (apply).
class TimedAction : public Action {
public:
    // Frame times are sums of floats: an end reached to within this many seconds is reached,
    // so that 30 steps of 1/60 s end a 0.5 s action in the thirtieth frame.
    static constexpr double TIME_EPSILON = 1e-6;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    double step(double dt) override;
    double getDuration() const override { return _duration; }
    double getElapsed() const { return _elapsed; }

    // Applies point t (0–1) to the target directly; easing wrappers use it.
    void update(float t);

protected:
    explicit TimedAction(double duration);
    virtual void begin(Node& target) { (void)target; }
    virtual void apply(Node& target, float t) = 0;

private:
    double _duration;
    double _elapsed = 0.0;
    bool _done = false;
};

}  // namespace engine
