// Runs the actions of every node, once a frame after the scheduler's updates.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (retained by the manager until it ends or is removed).
    // An action added during a frame has its clock start in that frame; one added between
    // frames counts from the frame before.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void beginFrame();
    void update(float dt);
    // Steps every action by no time at once, inside the frame: actions of no length end now and
    // their call-backs run, so that a chain of them need not wait a frame each. The frame's own
    // update comes as usual. Does nothing when called from an action's call-back.
    void stepWithoutTime();

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // retained; null where removed during update
        bool paused;
    };

    Element* find(const Node* target) const;
    void removeAt(Element& element, std::size_t index);
    void stepAll(float dt);
    void purge();

    std::vector<Element*> _elements;  // in the order targets got their first action
    std::unordered_map<const Node*, Element*> _byTarget;
    std::uint64_t _frame = 0;
    bool _frameBegun = false;
    bool _updating = false;
};

}  // namespace engine
