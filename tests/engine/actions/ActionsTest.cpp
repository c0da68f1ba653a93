// Actions' end times and values under fixed steps.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/scene/Director.h"
#include "tests/support/TestStage.h"

using namespace engine;
using lqtest::TestStage;

namespace {
// The 1-based frame in which `fired` first became true, or 0.
int frameOfFirstCall(TestStage& stage, bool& fired, int maxFrames) {
    // Looks at the flag after each whole frame, so a call-back that runs anywhere in frame N gives
    // N. A flag that is never set costs `maxFrames` frames and gives 0, which no case expects.
    for (int frame = 1; frame <= maxFrames; ++frame) {
        stage.frames(1);
        if (fired) return frame;
    }
    return 0;
}
}  // namespace

TEST(Actions, CallbackAfterWaitFiresInTheFrameThatReachesItsTime) {
    struct Case {
        float dt;
        double wait;
        int frame;
    };
    // The cases cover a time reached exactly (2 × 0.25 = 0.5), one passed between two frames, and
    // a wait of no length, which must be over by the first frame.
    const Case cases[] = {
        {1.0f / 60, 0.5, 30},                   // 30 × 1/60 = 0.5 exactly: not a frame later for rounding
        {1.0f / 30, 0.5, 15}, {0.1f, 0.25, 3},  // 0.2 < 0.25 ≤ 0.3
        {0.25f, 0.5, 2},      {1.0f / 60, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " wait " << c.wait);
        TestStage stage(c.dt);
        Node* node = stage.add(Node::create());
        bool fired = false;
        node->runAction(Sequence::create({Wait::create(c.wait), CallFunc::create([&] { fired = true; })}));
        EXPECT_EQ(frameOfFirstCall(stage, fired, 100), c.frame);
    }
}

TEST(Actions, TimeLeftOverFlowsIntoTheNextActionOfASequence) {
    // Frames of 0.3 s over a move of 0.5 s then one of 0.5 s: at 0.6 s the second is 0.1 s in.
    TestStage stage(0.3f);
    Node* node = stage.add(Node::create());
    node->runAction(Sequence::create({MoveBy::create(0.5, Vec2(100, 0)), MoveBy::create(0.5, Vec2(0, 100))}));
    // The first move takes 0.5 s of the 0.6 s, and the 0.1 s left is a fifth of the second move:
    // 100 × 0.1 / 0.5 = 20. If the second move started only with the next frame, y would still be
    // 0 here.
    stage.frames(2);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3);
    // Now at 1.2 s, past the 1.0 s of both moves, so the surplus must not carry the node beyond
    // 100.
    stage.frames(2);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(Actions, ParallelLastsAsLongAsItsLongestMember) {
    TestStage stage(0.1f);
    Node* node = stage.add(Node::create());
    bool done = false;
    node->runAction(Sequence::create({Parallel::create({FadeOut::create(0.2), MoveBy::create(0.5, Vec2(50, 0))}),
                                      CallFunc::create([&] { done = true; })}));
    // At 0.2 s the fade is complete while the move has 0.3 s to go, so the sequence must not go on
    // to its call-back yet.
    stage.frames(2);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(done);
    stage.frames(2);
    EXPECT_FALSE(done);
    // The fifth frame reaches 0.5 s, the end of the move, and the call-back has to run within that
    // same frame.
    stage.frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
}

TEST(Actions, EndValuesAreExactAndRelativeFormsAccumulate) {
    struct Case {
        const char* name;
        // A function rather than ready-made actions, because each case runs once per frame length
        // and needs new actions every time. Lambdas without captures convert to these plain
        // pointers.
        std::vector<Action*> (*make)();
        void (*check)(Node&);
    };
    const Case cases[] = {
        {"scale by twice",
         [] {
             // The second action multiplies the scale the first one left: 1 × 2 × 2 = 4.
             return std::vector<Action*>{ScaleBy::create(0.2, 2.0f), ScaleBy::create(0.2, 2.0f)};
         },
         [](Node& n) {
             EXPECT_FLOAT_EQ(n.getScaleX(), 4.0f);
             EXPECT_FLOAT_EQ(n.getScaleY(), 4.0f);
         }},
        {"tint by twice",
         [] {
             // The node starts white, so red goes 255 - 200 = 55, green 255 - 100 = 155, and blue
             // stays at 255.
             return std::vector<Action*>{TintBy::create(0.2, -100, -50, 0), TintBy::create(0.2, -100, -50, 0)};
         },
         [](Node& n) { EXPECT_EQ(n.getColor(), Color3B(55, 155, 255)); }},
        {"tint by clamps", [] { return std::vector<Action*>{TintBy::create(0.2, -300, 0, 0)}; },
         [](Node& n) { EXPECT_EQ(n.getColor().r, 0); }},
        {"tint to", [] { return std::vector<Action*>{TintTo::create(0.3, 10, 20, 30)}; },
         [](Node& n) { EXPECT_EQ(n.getColor(), Color3B(10, 20, 30)); }},
        {"fade to then in",
         [] {
             return std::vector<Action*>{FadeTo::create(0.1, 128), FadeIn::create(0.1)};
         },
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"rotate to the short way", [] { return std::vector<Action*>{RotateTo::create(0.2, 350.0f)}; },
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), -10.0f); }},
        {"rotate by",
         [] {
             // Relative turns add up, 90 + 90 = 180, unlike the case above, where the target of
             // 350 is reached from 0 by turning back 10 degrees and is stored as -10.
             return std::vector<Action*>{RotateBy::create(0.2, 90.0f), RotateBy::create(0.2, 90.0f)};
         },
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 180.0f); }},
        {"jump by lands", [] { return std::vector<Action*>{JumpBy::create(0.3, Vec2(30, 0), 25, 3)}; },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(30, 0)); }},
        {"move to", [] { return std::vector<Action*>{MoveTo::create(0.25, Vec2(-5, 7))}; },
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-5, 7)); }},
        {"ease in ends on target",
         [] { return std::vector<Action*>{EaseIn::create(MoveBy::create(0.3, Vec2(10, 0)), 2.0f)}; },
         [](Node& n) { EXPECT_FLOAT_EQ(n.getPositionX(), 10.0f); }},
        {"hide, place",
         [] {
             return std::vector<Action*>{Hide::create(), Place::create(Vec2(3, 4))};
         },
         [](Node& n) {
             EXPECT_FALSE(n.isVisible());
             EXPECT_EQ(n.getPosition(), Vec2(3, 4));
         }},
    };
    // None of the durations is a multiple of 0.07, so at that step the last frame overshoots: 0.2
    // s falls between 0.14 and 0.21. The end value must then be the exact target and not an
    // extrapolation.
    for (float dt : {1.0f / 60, 1.0f / 30, 0.07f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at dt " << dt);
            TestStage stage(dt);
            Node* node = stage.add(Node::create());
            node->runAction(Sequence::create(c.make()));
            // The longest case lasts 0.4 s, so 2 s ends every one of them, and the count below
            // proves that finished actions are taken off the node.
            stage.advance(2.0f);
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
            c.check(*node);
        }
    }
}

TEST(Actions, EaseInStartsSlowly) {
    TestStage stage(0.5f);
    Node* node = stage.add(Node::create());
    node->runAction(EaseIn::create(MoveBy::create(1.0, Vec2(100, 0)), 2.0f));
    // Half of the time with a rate of 2 gives 0.5² = 0.25 of the way, so 25 where a move without
    // easing would be at 50.
    stage.frames(1);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3);
}

TEST(Actions, RepeatForeverOfRotateKeepsTurning) {
    TestStage stage(0.25f);
    Node* node = stage.add(Node::create());
    node->runAction(RepeatForever::create(RotateBy::create(1.0, 360.0f)));
    stage.frames(5);  // 1.25 s
    // The angle is not wrapped at 360: 1.25 turns read as 450. The quarter turn also shows that
    // time left over from a finished round goes into the next.
    EXPECT_NEAR(node->getRotation(), 450.0f, 1e-3);
    // 45 frames of 0.25 s make 11.25 s, one turn each second. Rounding adds up over the rounds,
    // hence the wider tolerance.
    stage.frames(40);
    EXPECT_NEAR(node->getRotation(), 360.0f * 11.25f, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST(Actions, RepeatRunsItsRoundsBackToBack) {
    TestStage stage(0.3f);
    Node* node = stage.add(Node::create());
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create({Wait::create(0.2), CallFunc::create([&] { ++calls; })}), 3));
    stage.frames(1);
    EXPECT_EQ(calls, 1);  // 0.3: the first round at 0.2
    stage.frames(1);
    EXPECT_EQ(calls, 3);  // 0.6: the second at 0.4, the third at 0.6
    // Another 0.9 s would be enough for four more rounds, but the three asked for are used up.
    stage.frames(3);
    EXPECT_EQ(calls, 3);
}

TEST(Actions, EndlessRepeatOfAnInstantActionDoesNotHang) {
    TestStage stage;
    Node* node = stage.add(Node::create());
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), Repeat::REPEAT_FOREVER));
    stage.frames(2);
    // A round of no length uses up no time, so waiting for the step's time to run out would loop
    // forever. The cap on rounds ends each step, and two frames give exactly twice the cap.
    EXPECT_EQ(calls, 2 * static_cast<int>(Repeat::MAX_ROUNDS_PER_STEP));
}

TEST(Actions, AnActionStartedDuringAFrameCountsFromThatFrame) {
    // A call-back that starts a 0.5 s wait: the wait's clock starts in the call-back's frame.
    TestStage stage(0.1f);
    Node* node = stage.add(Node::create());
    bool fired = false;
    int startedFrame = 0;
    int frame = 0;
    node->schedule(
        [&](float) {
            ++frame;
            if (frame == 2) {
                startedFrame = frame;
                node->runAction(Sequence::create({Wait::create(0.5), CallFunc::create([&] { fired = true; })}));
            }
        },
        0.0f, "tick");
    while (!fired && frame < 20) stage.frames(1);
    // Started in frame 2 with its clock at 0, the wait stands at 0.1 s after frame 3 and reaches
    // 0.5 s in frame 7. Charging it for frame 2 as well would make the difference 4.
    EXPECT_EQ(frame - startedFrame, 5);
}

TEST(Actions, SteppingWithoutTimeEndsActionsOfNoLengthAtOnceAndNothingElse) {
    // From a scheduled update, as a replay does: a chain of instant steps ends within the frame,
    // a timed action does not move, and the frame's own update comes as usual afterwards.
    TestStage stage(0.1f);
    Node* node = stage.add(Node::create());
    Node* mover = stage.add(Node::create());
    int chained = 0;
    bool nested = false;
    std::vector<int> seenInFrame;
    int frame = 0;
    node->schedule(
        [&](float) {
            ++frame;
            if (frame != 2) return;
            // Started before the steps without time, so that they have a timed action at hand
            // which they must leave alone.
            mover->runAction(MoveBy::create(0.2, Vec2(10, 0)));
            // Each call-back starts the next action of no length: three links of a chain.
            std::function<void()> link = [&]() {
                // `link` refers to itself by reference and is local to this tick, so the whole
                // chain has to finish before the tick returns.
                if (++chained < 3) node->runAction(Sequence::create({FadeTo::create(0, 0), CallFunc::create(link)}));
            };
            node->runAction(Sequence::create({FadeTo::create(0, 0), CallFunc::create(link)}));
            // One pass for each of the three links, which is enough even if an action started
            // during one pass is only reached in the next.
            for (int i = 0; i < 3; ++i) Director::getInstance().getActionManager()->stepWithoutTime();
            seenInFrame.push_back(chained);
            EXPECT_EQ(mover->getPositionX(), 0.0f);
            // From inside an action's call-back it does nothing (the manager is mid-update).
            node->runAction(CallFunc::create([&] {
                Director::getInstance().getActionManager()->stepWithoutTime();
                nested = true;
            }));
        },
        0.0f, "tick");
    // The tick does its work in the second frame only; in later ones it returns early, so
    // `seenInFrame` holds a single entry.
    stage.frames(2);
    EXPECT_EQ(seenInFrame, std::vector<int>{3});
    // Proves that the frame's usual update still ran the call-back after the manual steps, and
    // that the nested call returned.
    EXPECT_TRUE(nested);
    EXPECT_EQ(mover->getPositionX(), 0.0f);   // started in this frame: its clock starts now
    // Two frames of 0.1 s are the full length of the move, counted from the frame after its start.
    stage.frames(2);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 10.0f);
}

TEST(Actions, RemoveSelfInASequenceFreesTheNodeSafely) {
    TestStage stage;
    Node* node = stage.add(Node::create());
    bool after = false;
    node->runAction(
        Sequence::create({Wait::create(0.1), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    stage.advance(0.5f);
    // The node may be gone by now, so the check asks the scene and does not touch `node`.
    EXPECT_EQ(stage.scene()->getChildrenCount(), 0u);
    EXPECT_FALSE(after);  // the node's clean-up stopped the rest of its sequence
}

TEST(Actions, StopAllActionsFromACallbackStopsTheSequence) {
    TestStage stage;
    Node* node = stage.add(Node::create());
    node->runAction(
        Sequence::create({CallFunc::create([&] { node->stopAllActions(); }), MoveBy::create(0.1, Vec2(10, 0))}));
    stage.advance(0.5f);
    // The move comes right after the call-back in the same sequence, so any movement would mean
    // that the sequence went on after being stopped.
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(Actions, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    TestStage stage(0.1f);
    Node* node = Node::create();
    // No parent holds the node while it is outside the scene, so the test keeps its own reference
    // across the frames and gives it back at the end.
    node->retain();
    node->runAction(MoveBy::create(0.2, Vec2(10, 0)));
    // 0.5 s is more than twice the length of the move, yet none of it may count before the node
    // enters the scene.
    stage.frames(5);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    stage.add(node);
    stage.frames(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    node->release();
}

TEST(Actions, ActionsByTagAndCount) {
    TestStage stage;
    Node* node = stage.add(Node::create());
    Action* a = node->runAction(Wait::create(1));
    // The tag can be set after the start because `runAction` returns the running action.
    a->setTag(7);
    node->runAction(Wait::create(1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // The manager's own total has to drop too, which shows that the stopped action is gone there
    // and not just hidden from the node's lookups.
    EXPECT_EQ(Director::getInstance().getActionManager()->getNumberOfRunningActions(), 1u);
}

TEST(Actions, MovesRunningTogetherStack) {
    TestStage stage(0.1f);
    Node* node = stage.add(Node::create());
    node->runAction(MoveBy::create(0.4, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.2, Vec2(0, 10)));
    // Both moves change the same position, so each must add its own share to the current value. If
    // the longer one wrote its start plus its progress, it would put y back to 0 after the shorter
    // one had ended at 10.
    stage.advance(1.0f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3);
}
