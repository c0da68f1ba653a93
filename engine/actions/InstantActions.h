// Actions that happen at once: call-back, show, hide, place, remove self.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> callback);
    static CallFunc* create(std::function<void(Node*)> callback);  // told its target

protected:
    void execute(Node& target) override;

private:
    std::function<void()> _callback;
    std::function<void(Node*)> _targetCallback;
};

class Show : public InstantAction {
public:
    static Show* create();

protected:
    void execute(Node& target) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();

protected:
    void execute(Node& target) override;
};

class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);

protected:
    void execute(Node& target) override;

private:
    Vec2 _position;
};

// Takes the target out of its parent (with clean-up): the end of a one-shot effect.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();

protected:
    void execute(Node& target) override;
};

}  // namespace engine
