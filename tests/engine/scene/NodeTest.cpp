// Nodes: hierarchy, geometry, cascading colour and opacity, life cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestStage.h"

using namespace engine;

TEST(Node, ChildrenByNameTagAndPath) {
    lqtest::TestStage stage;
    Node* panel = stage.add(Node::create());
    panel->setName("PanelMain");
    Node* inner = Node::create();
    panel->addChild(inner, 0, "PanelMessage");
    Node* text = Node::create();
    inner->addChild(text, 0, 42);
    // Named only after it was added, so the lookups below have to go by the current name and not
    // by one noted on adding.
    text->setName("TextMessage");
    EXPECT_EQ(panel->getChildByName("PanelMessage"), inner);
    EXPECT_EQ(panel->getChildByName("TextMessage"), nullptr);  // direct children only
    EXPECT_EQ(panel->findDescendant("TextMessage"), text);
    EXPECT_EQ(inner->getChildByTag(42), text);
    // A path starts below the scene and steps down one direct child for each part between the
    // slashes; a part without a match gives null.
    EXPECT_EQ(stage.find("PanelMain/PanelMessage/TextMessage"), text);
    EXPECT_EQ(stage.find("PanelMain/Missing"), nullptr);
    EXPECT_TRUE(panel->isAncestorOf(text));
    inner->removeChildByName("TextMessage");
    EXPECT_EQ(inner->getChildrenCount(), 0u);
}

TEST(Node, DrawingOrderIsZThenArrival) {
    lqtest::TestStage stage;
    Node* parent = stage.add(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->sortAllChildren();
    // b comes first with z -1. a and c share z 1, so the one added earlier stays in front in the
    // list and is drawn first.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    a->setLocalZOrder(2);
    parent->sortAllChildren();
    // With z 2, a moves behind c although it arrived earlier: arrival only decides between equal z
    // values.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
}

TEST(Node, TransformsConvertBetweenSpaces) {
    lqtest::TestStage stage;
    Node* parent = stage.add(Node::create());
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    // Half of 10 × 20 puts the anchor at (5, 10) inside the child, and that is the point
    // setPosition places.
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    parent->addChild(child);

    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 190));  // (5-5, 5-10)·2 + (100,200)
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(100, 190)).fuzzyEquals(Vec2(0, 0), 1e-4f));
    // Given in the parent's space, so the parent's scale and position play no part: the corner is
    // (5 - 5, 5 - 10).
    EXPECT_EQ(child->getBoundingBox(), Rect(0, -5, 10, 20));

    child->setRotation(90);  // clockwise: the node's +x points down
    // Measured from the anchor, which lies at (5, 5) · 2 + (100, 200) = (110, 210) in the world.
    // One unit along the turned +x axis points down and is doubled by the parent's scale, which
    // gives (110, 208).
    const Vec2 p = child->convertToWorldSpaceAR(Vec2(1, 0));
    EXPECT_TRUE(p.fuzzyEquals(Vec2(110, 208), 1e-3f)) << p.x << "," << p.y;
}

TEST(Node, PlaceByAnchorCountsTheAnchorOfLayersToo) {
    lqtest::TestStage stage;
    // A full-screen layer centred on the screen covers it exactly; placed by position alone it
    // ignores its anchor and stands half a screen off.
    Layer* placed = Layer::create();
    stage.add(placed);
    // Half of 640 × 1136 is (320, 568), so an anchor that counts puts the lower left corner at (0,
    // 0).
    placeByAnchor(*placed, Vec2(0.5f, 0.5f), Vec2(320, 568));
    EXPECT_EQ(placed->getBoundingBox(), Rect(0, 0, 640, 1136));
    EXPECT_EQ(placed->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));

    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    stage.add(node);
    // The anchor (1, 0) is the lower right corner. With that corner at (300, 200), a node 100 wide
    // starts at x 200.
    placeByAnchor(*node, Vec2(1, 0), Vec2(300, 200));
    EXPECT_EQ(node->getBoundingBox(), Rect(200, 200, 100, 50));
}

TEST(Node, OpacityAndColourCascadeToChildren) {
    lqtest::TestStage stage;
    Node* parent = stage.add(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Own and parent's opacity are multiplied: 128 · 128 / 255 is 64.25, stored as 64. The child's
    // own value stays at 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor(Color3B(128, 255, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 0));
    parent->setCascadeOpacityEnabled(false);
    // Turning the cascade off has to reach the children at once, which brings back the child's own
    // 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    Node* late = Node::create();
    parent->addChild(late);  // a child added later takes the colour at once
    // Only the opacity cascade was turned off, so colour still passes down, even to a child that
    // missed the setColor call.
    EXPECT_EQ(late->getDisplayedColor(), Color3B(128, 255, 0));
}

TEST(Node, LifeCycleCallsInOrder) {
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        std::string tag;
        void onEnter() override {
            // The base call comes first and passes the event on to the children, which is why a
            // child's entry stands before its parent's in the log.
            Node::onEnter();
            log->push_back(tag + ".enter");
        }
        void onEnterTransitionDidFinish() override {
            Node::onEnterTransitionDidFinish();
            log->push_back(tag + ".finish");
        }
        void onExit() override {
            Node::onExit();
            log->push_back(tag + ".exit");
        }
    };
    // Declared before the stage and therefore destroyed after it, so a probe that is still on the
    // stage at the end can log its exit.
    std::vector<std::string> log;
    auto make = [&](const char* tag) {
        auto* probe = new Probe();
        probe->autorelease();
        probe->log = &log;
        probe->tag = tag;
        return probe;
    };
    lqtest::TestStage stage;
    Probe* outer = make("outer");
    outer->addChild(make("inner"));
    EXPECT_TRUE(log.empty());  // not in a running scene yet
    stage.add(outer);
    // The whole tree enters before any node is told that the transition is over, and in both
    // rounds the child comes before its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"inner.enter", "outer.enter", "inner.finish", "outer.finish"}));
    log.clear();
    outer->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"inner.exit", "outer.exit"}));
}

TEST(Node, UserObjectIsRetainedAndReleased) {
    Node* holder = Node::create();
    // Keeps the holder alive when the pool is emptied below; the release at the end is its
    // counterpart.
    holder->retain();
    Node* object = Node::create();
    holder->setUserObject(object);
    // No stage runs frames here, so the pool is emptied by hand. It gives up its reference to the
    // object, and the one left is that of the holder.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(object->getReferenceCount(), 1u);
    holder->setUserObject(nullptr);  // frees it; LeakSanitizer would see a lost one
    holder->release();
}
