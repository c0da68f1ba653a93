// Scheduler order and keyed call-backs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "tests/support/TestStage.h"

using namespace engine;

// Steps a scheduler frame by frame and compares the calls it makes with the expected ones. The
// first five tests each own a separate Scheduler and pass frame times to update() by hand; there
// the addresses of local ints serve as targets, so their values don't matter. The last two run
// frames through a TestStage, where nodes and the Director's shared scheduler take part.
// Call-backs write to locals of the test, so an entry in the shared scheduler has to be removed
// before those locals go.
TEST(Scheduler, LowerPrioritiesFirstThenRegistrationOrder) {
    Scheduler scheduler;
    std::vector<std::string> calls;
    int a, b, c, d;
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { calls.push_back("a0"); });
    scheduler.scheduleUpdate(&b, 5, false, [&](float) { calls.push_back("b5"); });
    scheduler.scheduleUpdate(&c, 0, false, [&](float) { calls.push_back("c0"); });
    scheduler.scheduleUpdate(&d, -1, false, [&](float) { calls.push_back("d-1"); });
    scheduler.update(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"d-1", "a0", "c0", "b5"}));
}

TEST(Scheduler, UpdatesAddedOrRemovedDuringAFrameAreSafe) {
    Scheduler scheduler;
    std::vector<std::string> calls;
    int a, b, c;
    scheduler.scheduleUpdate(&a, 0, false, [&](float) {
        calls.push_back("a");
        scheduler.unscheduleUpdate(&b);
        // Added in the middle of frame 1, c has to wait for frame 2, where priority -5 puts it
        // ahead of a: hence "a", then "c", "a". In frame 2 this line schedules c again and the one
        // above removes the absent b; neither adds a call.
        scheduler.scheduleUpdate(&c, -5, false, [&](float) { calls.push_back("c"); });
    });
    // b must be registered after a at the same priority: its turn is then still to come when a
    // removes it, and it never runs.
    scheduler.scheduleUpdate(&b, 0, false, [&](float) { calls.push_back("b"); });
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "a"}));
}

TEST(Scheduler, KeyedCallbacksCountDelayIntervalAndRepeats) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        float dt;
        int frames;
        int calls;
    };
    // The 0.25 row needs the remainder carried over: with frames of 0.1 the calls fall in the
    // frames ending at 0.3, 0.5, 0.8 and 1.0. Restarting from zero at each call would give only
    // three, at 0.3, 0.6 and 0.9.
    const Case cases[] = {
        {0.0f, Scheduler::REPEAT_FOREVER, 0.0f, 0.1f, 5, 5},    // every frame
        {0.25f, Scheduler::REPEAT_FOREVER, 0.0f, 0.1f, 10, 4},  // at 0.25, 0.5, 0.75, 1.0
        {0.0f, 0, 0.5f, 0.1f, 10, 1},                           // once after a delay
        {0.1f, 2, 0.0f, 0.1f, 10, 3},                           // repeat 2: three calls
        {0.1f, 3, 0.0f, 0.5f, 1, 4},                            // a long frame covers several calls
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat);
        Scheduler scheduler;
        int target = 0;
        int calls = 0;
        scheduler.schedule([&](float) { ++calls; }, &target, c.interval, c.repeat, c.delay, false, "k");
        for (int i = 0; i < c.frames; ++i) scheduler.update(c.dt);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(Scheduler, SameKeyReplacesAndUnscheduleStops) {
    Scheduler scheduler;
    int target = 0;
    int first = 0, second = 0;
    scheduler.schedule([&](float) { ++first; }, &target, 0, Scheduler::REPEAT_FOREVER, 0, false, "k");
    // Same key and same target, so this takes the place of the first entry before that one has
    // ever run.
    scheduler.schedule([&](float) { ++second; }, &target, 0, Scheduler::REPEAT_FOREVER, 0, false, "k");
    scheduler.update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(scheduler.isScheduled("k", &target));
    scheduler.unschedule("k", &target);
    scheduler.update(0.1f);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(scheduler.isScheduled("k", &target));
}

TEST(Scheduler, CallbackUnschedulingItselfRunsOnce) {
    Scheduler scheduler;
    int target = 0;
    int calls = 0;
    scheduler.schedule(
        [&](float) {
            ++calls;
            // Removes the entry whose call-back is still running; if it survived, the second
            // update would bring calls to 2.
            scheduler.unscheduleAllForTarget(&target);
        },
        &target, 0, Scheduler::REPEAT_FOREVER, 0, false, "self");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, PausedTargetsWaitAndNodesPauseOutsideTheScene) {
    lqtest::TestStage stage;
    Node* node = Node::create();
    // The node has no parent before add() and after its removal, so the test holds its own
    // reference, given back by release() at the end.
    node->retain();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.0f, "tick");
    stage.frames(3);
    EXPECT_EQ(calls, 0);
    stage.add(node);
    stage.frames(3);
    EXPECT_EQ(calls, 3);
    // With false for the cleanup, the calls have to stop because the node left the scene, not
    // because its schedules were wiped.
    node->removeFromParentAndCleanup(false);
    stage.frames(3);
    EXPECT_EQ(calls, 3);
    node->release();
}

TEST(Scheduler, FrameOrderIsUpdatesThenActions) {
    lqtest::TestStage stage;
    std::vector<std::string> order;
    struct Probe : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    auto* probe = new Probe();
    probe->autorelease();
    // Must be set before the first frame, as update() writes through this pointer without a check.
    probe->order = &order;
    stage.add(probe);
    probe->scheduleUpdate();
    // Registered after the probe, yet first in the frame because -1 comes before the probe's
    // priority.
    Director::getInstance().getScheduler()->scheduleUpdate(&order, -1, false, [&](float) { order.push_back("audio"); });
    stage.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"audio", "update"}));
    // The Director's scheduler is shared and this call-back refers to the local vector, so it must
    // not stay registered after the test.
    Director::getInstance().getScheduler()->unscheduleUpdate(&order);
}
