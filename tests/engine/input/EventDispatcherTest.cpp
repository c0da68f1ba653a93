// Touch and key dispatch order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "tests/support/TestStage.h"

using namespace engine;

namespace {
// Checks the order in which the event dispatcher calls its listeners, and which of them it calls
// at all. Recorder hands out touch listeners that append "name.phase" to one shared list, so a
// whole gesture compares as a single sequence of strings. The tests build a stage, attach
// listeners to nodes or to fixed priorities, drive touches or the back key through the stage and
// then compare the list. The callbacks hold a pointer to their Recorder, which must therefore stay
// in place while input is being sent.
struct Recorder {
    std::vector<std::string> calls;
    // With a null node the listener is returned unregistered, so that the caller can add it under
    // a fixed priority instead.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            calls.push_back(name + ".began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ".ended"); };
        if (node) {
            Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
        return listener;
    }
};
using Calls = std::vector<std::string>;
}  // namespace

TEST(EventDispatcher, ClaimingAndSwallowingDecideWhoSeesATouch) {
    struct Case {
        const char* name;
        bool topClaims;
        bool topSwallows;
        Calls calls;
    };
    // In the last case the swallow flag is true but has no effect, because the top listener does
    // not claim the touch. It then gets no moved or ended call, while the bottom one gets the full
    // gesture.
    const Case cases[] = {
        {"claim and swallow", true, true, {"top.began", "top.moved", "top.ended"}},
        {"claim, no swallow",
         true,
         false,
         {"top.began", "bottom.began", "top.moved", "bottom.moved", "top.ended", "bottom.ended"}},
        {"no claim: goes on to the next", false, true, {"top.began", "bottom.began", "bottom.moved", "bottom.ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lqtest::TestStage stage;
        Node* bottom = stage.add(Node::create());
        Node* top = stage.add(Node::create());
        Recorder r;
        // The bottom listener is registered first, yet "top.began" is expected first, so the scene
        // order decides and not the order of registration.
        r.listen(bottom, "bottom", true, false);
        r.listen(top, "top", c.topClaims, c.topSwallows);
        stage.touchBegin(Vec2(1, 1));
        stage.touchMove(Vec2(2, 2));
        stage.touchEnd();
        EXPECT_EQ(r.calls, c.calls);
    }
}

TEST(EventDispatcher, OrderFollowsZAndDepthAndFixedPriorities) {
    lqtest::TestStage stage;
    Node* high = Node::create();
    Node* low = Node::create();
    stage.scene()->addChild(high, 5);
    stage.scene()->addChild(low, -5);
    Node* deepUnderHigh = Node::create();
    high->addChild(deepUnderHigh);
    Recorder r;
    r.listen(low, "low", false, false);
    r.listen(high, "high", false, false);
    r.listen(deepUnderHigh, "deep", false, false);
    auto* first = r.listen(nullptr, "fixed-1", false, false);
    auto* last = r.listen(nullptr, "fixed+1", false, false);
    auto* dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(first, -1);
    dispatcher->addEventListenerWithFixedPriority(last, 1);
    stage.tapAt(Vec2(0, 0));
    // Nobody claims, so each listener sees just the began call. Priority -1 runs before the
    // scene's listeners and +1 after them; between the two a child precedes its parent, and z 5
    // precedes z -5.
    EXPECT_EQ(r.calls, (Calls{"fixed-1.began", "deep.began", "high.began", "low.began", "fixed+1.began"}));
}

TEST(EventDispatcher, RemovedListenerGetsNoEndOfItsTouch) {
    lqtest::TestStage stage;
    Node* node = stage.add(Node::create());
    Recorder r;
    auto* listener = r.listen(node, "n", true, true);
    stage.touchBegin(Vec2(1, 1));
    Director::getInstance().getEventDispatcher()->removeEventListener(listener);
    stage.touchEnd();
    EXPECT_EQ(r.calls, (Calls{"n.began"}));
}

TEST(EventDispatcher, ListenersOfNodesOutsideTheSceneAreSkipped) {
    lqtest::TestStage stage;
    Node* node = stage.add(Node::create());
    Recorder r;
    r.listen(node, "n", true, true);
    // The extra reference keeps the node alive while it has no parent. It is given back only after
    // the node is on the stage again.
    node->retain();
    // Passing false skips the cleanup, so the listener stays registered and works again in the
    // second tap without being added anew.
    node->removeFromParentAndCleanup(false);
    stage.tapAt(Vec2(1, 1));
    EXPECT_TRUE(r.calls.empty());
    stage.add(node);
    node->release();
    stage.tapAt(Vec2(1, 1));
    EXPECT_EQ(r.calls, (Calls{"n.began", "n.ended"}));
}

TEST(EventDispatcher, RemovingANodeRemovesItsListeners) {
    lqtest::TestStage stage;
    Node* node = stage.add(Node::create());
    Recorder r;
    r.listen(node, "n", true, true);
    EXPECT_EQ(Director::getInstance().getEventDispatcher()->getListenerCount(), 1u);
    node->removeFromParent();  // freed with the pool
    // The node's last reference goes when the pool is emptied, so a frame has to run before the
    // count can drop.
    stage.frames(1);
    EXPECT_EQ(Director::getInstance().getEventDispatcher()->getListenerCount(), 0u);
}

TEST(EventDispatcher, BackKeyReachesKeyboardListeners) {
    lqtest::TestStage stage;
    Node* node = stage.add(Node::create());
    int backs = 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) ++backs;
    };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    stage.backKey();
    EXPECT_EQ(backs, 1);
}
