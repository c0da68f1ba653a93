// The scene-graph node.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {
// Implements the tree that scenes are built from. A node retains its children and points back at
// its parent without a reference, and it passes opacity, colour, life-cycle calls, transforms and
// drawing down the tree. Children come in through insertChild and are removed through detachChild,
// which keep references and enter and exit calls paired. Actions, timers and listeners live in the
// director's managers under the node as target: entering resumes them, exiting pauses them, and
// cleanup drops the actions and timers. Drawing order is settled lazily, by a sort at the next
// visit after a change.
constexpr float PI = 3.14159265358979323846f;

// Children are drawn in (local z, order of arrival) order; arrival numbers are global and grow.
std::uint64_t nextOrderOfArrival() {
    // One counter serves all parents, so a child that moves between them still gets a number above
    // those given before.
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : _children) {
        // A child may outlive this node through another reference, and must not keep a pointer to
        // a freed parent. No exit or cleanup calls are made here.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_userObject) _userObject->release();
    // A node freed while still registered somewhere must not leave dangling callers behind.
    Director& director = Director::getInstance();
    director.getActionManager()->removeAllActionsFromTarget(this);
    director.getScheduler()->unscheduleAllForTarget(this);
    director.getEventDispatcher()->removeEventListenersForTarget(this);
}

// --- hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    LQ_ASSERT(child && "addChild() needs a node");
    LQ_ASSERT((!child || !child->_parent) && "the child already has a parent; remove it first");
    // The same cases as in the asserts return quietly here, together with a node added to itself,
    // which the asserts do not test.
    if (!child || child->_parent || child == this) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the checks in addChild, so the tag changes even when the child is then refused.
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->_localZOrder = z;
    // A child taken out and added again gets a new number and so goes behind its siblings of equal
    // z, to be drawn after them.
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
    // Inherited opacity and colour are brought up to date before the child enters, so onEnter
    // already sees the displayed values. Under a parent displayed at 128, a child of opacity 200
    // shows at 200 × 128 / 255 = 100.
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    if (_running) {
        // Under a running parent the child enters at once. Otherwise it waits for the parent's own
        // onEnter, which passes the call on.
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, std::size_t index, bool doCleanup) {
    if (_running) {
        // Exit and cleanup run while the parent pointer is still set, so the child's overrides can
        // still reach its parent.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->_parent = nullptr;
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    // The list's reference goes last, since this may free the child.
    child->release();
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), doCleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Children leave from the back, so an erase shifts no others; the last in the list exits first.
void Node::removeAllChildrenWithCleanup(bool doCleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, doCleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool doCleanup) {
    // This may drop the last reference. The node must not be used afterwards unless the caller
    // holds one of its own.
    if (_parent) _parent->removeChild(this, doCleanup);
}

// A name that matches nothing gives null, which removeChild ignores.
void Node::removeChildByName(const std::string& name, bool doCleanup) { removeChild(getChildByName(name), doCleanup); }

void Node::removeChildByTag(int tag, bool doCleanup) { removeChild(getChildByTag(tag), doCleanup); }

// Looks at direct children only. Among equal names the first in the list wins, and sorting can
// change which one that is.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling. A match deep under the
// first child therefore wins over a second child that bears the name itself.
Node* Node::findDescendant(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
        if (Node* found = child->findDescendant(name)) return found;
    }
    return nullptr;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // Arrival decides between equal z. Children with z 0, -1, 0 that arrived as 1, 2, 3 end up in
    // the order 2, 1, 3.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// The search starts at the parent, so a node is not its own ancestor, and null gives false.
bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->_parent : nullptr; p; p = p->_parent) {
        if (p == this) return true;
    }
    return false;
}

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    // Retained first, because the old object may hold the last other reference to the new one.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// --- geometry

void Node::setPosition(const Vec2& position) { _position = position; }
void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
// The anchor is a fraction of the content size: (0.5, 0.5) of 200 × 100 gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}
void Node::setContentSize(const Size& size) { _contentSize = size; }
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) { _scaleX = scaleX; }
void Node::setScaleY(float scaleY) { _scaleY = scaleY; }
void Node::setRotation(float degrees) { _rotation = degrees; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }

// --- colour and opacity

void Node::setOpacity(std::uint8_t opacity) {
    _realOpacity = opacity;
    // Without a parent, or under one that does not cascade, 255 stands for no dimming.
    const std::uint8_t parentOpacity = (_parent && _parent->_cascadeOpacityEnabled) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // The product is computed as int, so it does not overflow a byte, and the division rounds
    // down: 128 under 128 gives 16384 / 255 = 64. A parent at 255 leaves the value unchanged.
    _displayedOpacity = static_cast<std::uint8_t>(_realOpacity * parentOpacity / 255);
    const std::uint8_t forChildren = _cascadeOpacityEnabled ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(forChildren);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    const Color3B parentColor = (_parent && _parent->_cascadeColorEnabled) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled by the parent's like opacity: 200 under 100 gives 20000 / 255 = 78. A
    // white parent changes nothing.
    _displayedColor.r = static_cast<std::uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<std::uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<std::uint8_t>(_realColor.b * parentColor.b / 255);
    const Color3B forChildren = _cascadeColorEnabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(forChildren);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacityEnabled = enabled;
    // The switch concerns the children only; this node's own displayed opacity stays as it is.
    // Turning it off hands them 255, which brings back their own values.
    const std::uint8_t forChildren = enabled ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(forChildren);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColorEnabled = enabled;
    const Color3B forChildren = enabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(forChildren);
}

bool Node::isVisibleInScene() const {
    // Only the visible flags up to the root count: a node outside the running scene, or one with
    // opacity 0, can still give true.
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) return false;
    }
    return true;
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    _localZOrder = z;
    // The list belongs to the parent, so it is the parent that must sort again.
    if (_parent) _parent->childrenOrderDirty();
}

// --- transforms

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x;
    float y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        // With the flag set, the position names the node's bottom-left corner when it is neither
        // scaled nor turned. Adding the anchor here cancels its subtraction in the translation
        // below.
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise rotation in a y-up space.
    const float radians = -_rotation * PI / 180.0f;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    AffineTransform t;
    // Scaling comes first, then the turn. At 90 degrees and scale 1 the cosine is 0 and the sine
    // -1, so (1, 0) maps to (0, -1): what pointed right now points down.
    t.a = cosR * _scaleX;
    t.b = sinR * _scaleX;
    t.c = -sinR * _scaleY;
    t.d = cosR * _scaleY;
    // The translation is chosen so that the anchor lands on (x, y). With anchor (100, 50), scale
    // 2, no rotation and position (300, 200), tx is 300 - 200 = 100 and ty is 200 - 100 = 100, and
    // the anchor maps back to (300, 200).
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's matrix goes on the left, so the node's own transform is applied first and
    // the root's last. Nothing is stored between calls, so the cost grows with depth.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
// Measured from the anchor rather than the corner: the world point where the anchor lies gives (0,
// 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's space and covers this node's content size alone; children that
    // reach beyond it do not count.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- life cycle

void Node::onEnter() {
    _running = true;
    // Walked by index with the size read anew each time, because a child's onEnter may change the
    // list and invalidate an iterator.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->onEnter();
    // Work added before the node entered was registered as paused, and it starts moving here.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    // Paused, not dropped: a node removed without cleanup keeps its actions and timers and goes on
    // with them when it enters again.
    pause();
    _running = false;
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->onExit();
}

void Node::cleanup() {
    // Cleanup drops actions and timers through the whole subtree. Event listeners are not touched
    // here; they go in the destructor.
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    for (Node* child : _children) child->cleanup();
}

// --- actions

Action* Node::runAction(Action* action) {
    LQ_ASSERT(action && "runAction() needs an action");
    if (!action) return nullptr;
    // The last argument asks for a paused start, so an action given to a node that is not running
    // waits for onEnter.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling

void Node::update(float) {}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to this node and does not keep it alive, which is why the
    // destructor must unschedule it.
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !_running, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // An interval and repeat count of 0 leave one call after the delay.
    getScheduler()->schedule(std::move(callback), this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllCallbacksForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::pause() {
    // Affects this node alone. Whole subtrees stop on exit because onExit reaches every child, and
    // each pauses itself.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, since the children are reached only from here.
    if (!_visible) return;
    renderer.reach(this);
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Must come before the loops below: the first one stops at the first child whose z is not
    // negative and so relies on the order.
    sortAllChildren();
    std::size_t i = 0;
    // Negative z draws behind the node's own picture, the rest in front. Children at -1, 0 and 2
    // give the order -1, this node, 0, 2.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, transform);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void placeByAnchor(Node& node, const Vec2& anchor, const Vec2& position) {
    // With the flag left on, the position would be offset by the anchor instead of naming where
    // the anchor goes.
    node.setIgnoreAnchorPointForPosition(false);
    node.setAnchorPoint(anchor);
    node.setPosition(position);
}

Node* findNodeByPath(Node* root, const std::string& path) {
    Node* node = root;
    std::size_t start = 0;
    while (node) {
        // The path "panel/ok" finds "panel" at any depth below the root, then "ok" at any depth
        // below that. A part that is not found makes the node null and ends the loop.
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped, so "a//b" equals "a/b" and an empty path gives the root itself.
        // Only the first match of each part is followed; there is no going back to try another.
        if (!name.empty()) node = node->findDescendant(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

Scheduler* Node::getScheduler() const { return Director::getInstance().getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance().getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance().getEventDispatcher(); }

}  // namespace engine
