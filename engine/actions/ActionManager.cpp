// The action manager.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Steps the actions of all nodes once per frame. Each node with actions has one Element, held in a
// list that gives the stepping order and in a map for lookup. An action is retained from
// addAction() until its removal. During a pass a removal only empties the slot, which keeps the
// loop indices valid; purge() drops empty slots and elements afterwards.
ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    LQ_ASSERT(action && target && "addAction() needs an action and a target");
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        // The paused argument only matters for a target's first action; an existing element keeps
        // its own state.
        element = new Element{target, {}, paused};
        _elements.push_back(element);
        _byTarget[target] = element;
    }
    action->retain();
    // The action is stamped and listed before it starts, so code run by its start already finds it
    // registered.
    action->_startFrame = _frame;
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, std::size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    // The slot is emptied before stop() and release(), so a nested removal of the same slot finds
    // null and returns. Outside a pass the purge may delete the element, so callers must not touch
    // it afterwards.
    element.actions[index] = nullptr;
    action->stop();
    action->release();
    if (!_updating) purge();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because stop() clears only the current one.
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeAt(*element, static_cast<std::size_t>(it - element->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Raising the flag stops removeAt() from purging, which would shift slots or delete the
    // element in mid-loop. Restoring the old value leaves the purge to the outer pass when this is
    // called from within one.
    const bool wasUpdating = _updating;
    _updating = true;  // purge once at the end
    for (std::size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
    _updating = wasUpdating;
    if (!_updating) purge();
}

void ActionManager::removeAllActions() {
    // The targets are copied first because each removal can rewrite _elements.
    std::vector<Node*> targets;
    for (Element* element : _elements) targets.push_back(element->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    // Emptied slots awaiting the purge are not counted, so the number drops as soon as an action
    // is removed.
    return static_cast<std::size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (Element* element : _elements) count += getNumberOfRunningActionsInTarget(element->target);
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    // A target without actions has no element, so pausing it has no effect and is not remembered.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::beginFrame() {
    ++_frame;
    _frameBegun = true;
}

void ActionManager::update(float dt) {
    // The frame number rises once per frame, whether or not beginFrame() came first. Say it is 7:
    // an action added after beginFrame() is stamped 8 and first steps by 0, while one added
    // without it is stamped 7 and steps by dt.
    if (!_frameBegun) ++_frame;
    _frameBegun = false;
    stepAll(dt);
}

void ActionManager::stepWithoutTime() {
    // A nested pass would purge and clear the flag while the outer loop still runs.
    if (_updating) return;
    stepAll(0.0f);
}

void ActionManager::stepAll(float dt) {
    _updating = true;
    // Index loops: actions and targets added by call-backs are reached in this same pass and,
    // having started in this frame, step by 0.
    for (std::size_t e = 0; e < _elements.size(); ++e) {
        Element* element = _elements[e];
        if (element->paused || !element->target) continue;
        // Keep the target alive while its actions run: one of them may remove it.
        RefPtr<Node> target(element->target);
        for (std::size_t i = 0; i < element->actions.size(); ++i) {
            Action* action = element->actions[i];
            // Pausing is checked again for each action, since an earlier one may have paused this
            // target.
            if (!action || element->paused) continue;
            // This reference keeps the action valid for the isDone() check even if its own step
            // removed it.
            RefPtr<Action> keep(action);
            const double step = action->_startFrame == _frame ? 0.0 : static_cast<double>(dt);
            action->step(step);
            // Removed meanwhile (the slot was cleared) or done: let go of it.
            if (element->actions[i] == action && action->isDone()) removeAt(*element, i);
        }
    }
    _updating = false;
    purge();
}

void ActionManager::purge() {
    for (Element* element : _elements) {
        element->actions.erase(std::remove(element->actions.begin(), element->actions.end(), nullptr),
                               element->actions.end());
    }
    std::vector<Element*> kept;
    for (Element* element : _elements) {
        if (element->actions.empty()) {
            // The map entry goes together with the element, so find() cannot return a deleted one.
            _byTarget.erase(element->target);
            delete element;
        } else {
            kept.push_back(element);
        }
    }
    _elements.swap(kept);
}

}  // namespace engine
