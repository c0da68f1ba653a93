// The scene-graph node: geometry, colour and opacity, children by name, actions and updates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();  // prefer create(): it calls init() and autoreleases
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    Node* getChildByName(const std::string& name) const;  // direct children only
    Node* getChildByTag(int tag) const;
    Node* findDescendant(const std::string& name) const;  // depth-first, this node excluded
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void sortAllChildren();  // by local z order, then order of arrival
    bool isAncestorOf(const Node* node) const;

    // --- identity
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object);  // retained

    // --- geometry (design points, y up; rotation in degrees, clockwise)
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);  // 0–1 of the content size
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    float getScale() const { return _scaleX; }  // the x scale, as the game reads it
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // --- colour and opacity; displayed values include the cascaded parents'
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _realOpacity; }
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- visibility and drawing order
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    bool isVisibleInScene() const;  // this node and every ancestor visible
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }

    // --- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Rect getBoundingBox() const;  // in the parent's space

    // --- life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();  // stops actions and schedules, recursively
    bool isRunning() const { return _running; }

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling
    virtual void update(float dt);  // seconds; called when scheduleUpdate() is on
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    void pause();  // actions, schedules and listeners
    void resume();

    // Shows the named sprite frame or picture (a layout timeline's picture keys); a node without
    // a picture ignores it.
    virtual void setDisplayFrameName(const std::string& name) { (void)name; }

    // --- drawing
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    void childrenOrderDirty() { _reorderChildDirty = true; }

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _ignoreAnchorPointForPosition = false;

    std::uint8_t _realOpacity = 255;
    std::uint8_t _displayedOpacity = 255;
    Color3B _realColor;
    Color3B _displayedColor;
    bool _cascadeOpacityEnabled = true;
    bool _cascadeColorEnabled = true;

    bool _visible = true;
    bool _running = false;

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* _parent = nullptr;
    std::vector<Node*> _children;  // each retained
    bool _reorderChildDirty = false;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    std::string _name;
    int _tag = INVALID_TAG;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
};

// The node at PATH below root: names joined by "/", each found depth-first below the last match
// ("PanelMain/PanelMessage"). Null when any name is missing.
Node* findNodeByPath(Node* root, const std::string& path);

// Puts the point `anchor` (0–1 of the node's size) of `node` at `position` in its parent. A layer
// or a scene ignores its anchor when placed, so that its position names its lower left corner;
// here the anchor counts for every kind of node.
void placeByAnchor(Node& node, const Vec2& anchor, const Vec2& position);

}  // namespace engine
