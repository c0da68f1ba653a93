// Actions made of actions: sequence, parallel group, wait, repeat. They compose without looking
// inside their members; the time a member leaves over flows into the next one in the same frame.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Wait : public TimedAction {
public:
    static Wait* create(double seconds);

protected:
    using TimedAction::TimedAction;
    void apply(Node&, float) override {}
};

class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);  // null entries are skipped

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return _done; }
    double step(double dt) override;
    double getDuration() const override;

private:
    std::vector<RefPtr<Action>> _actions;
    std::size_t _index = 0;
    bool _currentStarted = false;
    bool _done = false;
};

// Runs its members together; lasts as long as the longest.
class Parallel : public Action {
public:
    static Parallel* create(std::initializer_list<Action*> actions);
    static Parallel* create(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return _done; }
    double step(double dt) override;
    double getDuration() const override;

private:
    std::vector<RefPtr<Action>> _actions;
    bool _done = false;
};

// Runs an action `times` times one after another (REPEAT_FOREVER: without end).
class Repeat : public Action {
public:
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFFu;
    // A repeat of an action that takes no time runs at most this many rounds a step, so that an
    // endless repeat of something instant cannot hang the frame.
    static constexpr unsigned MAX_ROUNDS_PER_STEP = 1024;

    static Repeat* create(Action* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return _done; }
    double step(double dt) override;
    double getDuration() const override;
    unsigned getTimesDone() const { return _count; }

protected:
    Repeat() = default;
    RefPtr<Action> _inner;
    unsigned _times = 1;
    unsigned _count = 0;
    bool _done = false;
};

class RepeatForever : public Repeat {
public:
    static RepeatForever* create(Action* action);
    bool isDone() const override { return false; }
    double getDuration() const override { return INFINITE_DURATION; }
};

}  // namespace engine
