// The story player's core: stepping and its deferrals, the end of a list, touches, labels, the
// message window across commands, and commands handed to the host.
#include "tests/game/story/NovelManagerTest.h"

#include <string>
#include <vector>

using OrvaneNovel::EventData;

namespace {

// Builds count + 1 events: "label" at even indices, "comment" at odd ones, and `last` at index
// count. labels(14, "hold") puts "hold" at index 14. The labels are named L0, L2 and so on, so no
// name occurs twice.
OrvaneNovel::SceneData* labels(int count, const std::string& last) {
    OrvaneNovel::SceneData* list = OrvaneNovel::SceneData::create();
    OrvaneNovel::SceneData::EventList events;
    for (int i = 0; i < count; ++i) {
        events.emplace_back(storyEvent(i % 2 ? "comment" : "label", {"L" + std::to_string(i)}));
    }
    events.emplace_back(storyEvent(last));
    list->setEventList(events);
    return list;
}

}  // namespace

TEST_F(NovelManagerTest, ChainOfImmediateCommandsWaitsAFrameEverySixthStep) {
    // 14 immediate commands, then one the host keeps (it answers false): the first call runs
    // events 0-5, steps 6 and 12 wait for the next frame.
    _host->known = {"hold"};
    // With a false answer the story stands on the command handed over, so event 14 ends the chain
    // and the final index can be read.
    _host->answer = false;
    play(labels(14, "hold"));
    // The index has already moved to 6 when the chain breaks off: event 6 is the next to run, not
    // the last one run. The auto flag stays up to tell this pause from a story that is waiting.
    EXPECT_EQ(_player->getEventNum(), 6);
    EXPECT_TRUE(_player->getIsAutoEvent());
    EXPECT_TRUE(_host->handed.empty());

    // This frame runs events 6 to 11 and defers again at 12. The frame after it runs 12 and 13 and
    // hands over 14, which drops the auto flag.
    _stage->frames(1);
    EXPECT_EQ(_player->getEventNum(), 12);
    EXPECT_TRUE(_player->getIsAutoEvent());

    _stage->frames(1);
    EXPECT_EQ(_player->getEventNum(), 14);
    EXPECT_FALSE(_player->getIsAutoEvent());
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    // The count runs on across chains: two steps since the last deferral.
    EXPECT_EQ(_player->getNowStepNextEventCnt(), 2);
}

// The story stands on event 0, because the host answered false, when the menu opens. Both forms of
// the step, with and without a count, have to respect the menu.
TEST_F(NovelManagerTest, StepWhileChoiceMenuIsOpenDoesNothing) {
    _host->known = {"hold"};
    _host->answer = false;
    play(scene({storyEvent("hold"), storyEvent("hold"), storyEvent("hold")}));
    _player->setIsSelectView(true);
    _player->stepNextEvent();
    _player->stepNextEvent(2);
    // Two frames give a step that was merely put off the chance to run, so the checks below also
    // catch a late one. The single handed command is the one play() itself delivered.
    _stage->frames(2);
    EXPECT_EQ(_player->getEventNum(), 0);
    EXPECT_EQ(_host->handed.size(), 1u);
}

TEST_F(NovelManagerTest, RunningOffTheEndCallsBackOnlyForEmbeddedLists) {
    struct Case {
        NovelManager::NovelMode mode;
        const char* host;
        int ends;
    };
    const Case cases[] = {
        {NovelManager::GAME_SCENE, "GameScene", 1},
        {NovelManager::NOVEL_SCENE, "NovelScene", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        _ends = 0;
        // Skip serves as a marker here: a reset on reaching the end clears it, and a list that
        // simply stops leaves it on. It is set before play() because both events are immediate and
        // the end may come at once.
        _player->setIsSkip(true);
        play(scene({storyEvent("label", {"A"}), storyEvent("comment")}), c.mode, c.host);
        _stage->frames(3);
        EXPECT_EQ(_ends, c.ends);
        EXPECT_EQ(_player->getEventNum(), 0);
        // Only the end of an embedded list resets the player.
        EXPECT_EQ(_player->getIsSkip(), c.mode == NovelManager::NOVEL_SCENE);
        // Both rows share one player and one stage, so each pass ends with a reset by hand, which
        // matters for the story scene because reaching its end does not reset.
        _player->resetNovelSceneData();
    }
}

// The inner start replaces the player's list and call-back while the outer call-back is still
// running. The player must therefore finish its own clearing before it calls back; clearing
// afterwards would wipe out the list just started.
TEST_F(NovelManagerTest, EndCallBackMayStartTheNextList) {
    // The escape scene starts the next embedded list from the end call-back.
    _layout->setName("GameScene");
    int ends = 0;
    _player->startNovelEvent(scene({storyEvent("comment")}), NovelManager::GAME_SCENE, [&]() {
        ++ends;
        // The inner list has its own call-back, which only counts. The guard keeps the outer one
        // from starting a further list should it be called again.
        if (ends == 1) {
            _player->startNovelEvent(scene({storyEvent("label", {"B"})}), NovelManager::GAME_SCENE, [&]() { ++ends; });
            _player->asyncLoadNovelEvent();
            _player->execEvent(nullptr);
        }
    });
    _player->asyncLoadNovelEvent();
    _player->execEvent(nullptr);
    // No frame has passed: the inner list runs to its end inside the outer execEvent(), so the
    // count goes 1, then 2, before that call returns.
    EXPECT_EQ(ends, 2);
}

// The label map keeps the last index for a name: "A" stands at 1 and 3, and 3 wins. The host knows
// both marker commands, so landing on the earlier label would hand over "first" instead of
// "second".
TEST_F(NovelManagerTest, LabelsJumpToTheLaterOfTwoWithOneName) {
    _host->known = {"first", "second"};
    _host->answer = false;
    OrvaneNovel::SceneData* list = scene({storyEvent("goto", {"A"}), storyEvent("label", {"A"}), storyEvent("first"),
                                          storyEvent("label", {"A"}), storyEvent("second")});
    const std::map<std::string, int> expected = {{"A", 3}};
    EXPECT_EQ(_player->getCommandMap("label", list->getEventList()), expected);
    play(list);
    EXPECT_EQ(_host->handed, std::vector<std::string>{"second"});
}

// The host knows "after", so falling through to the next event would show up in its record. The
// count of end call-backs rules out the other wrong outcome, a failed jump being taken for the end
// of the list.
TEST_F(NovelManagerTest, JumpToMissingLabelHaltsTheStory) {
    _host->known = {"after"};
    play(scene({storyEvent("goto", {"nowhere"}), storyEvent("after")}));
    _stage->frames(2);
    EXPECT_EQ(_player->getEventNum(), 0);
    EXPECT_TRUE(_host->handed.empty());
    EXPECT_EQ(_ends, 0);
}

TEST_F(NovelManagerTest, MessageWindowAcrossCommands) {
    // A line, a tap, then commands up to the end of a story scene's list (where it simply stops):
    // a command that is no message hides the window unless "talkwin" keeps it.
    struct Case {
        const char* name;
        std::vector<std::string> after;   // commands after the line
        bool keep;                        // a keeping "talkwin" before the line
        bool visible;
    };
    const Case cases[] = {
        {"comment keeps it", {"comment"}, false, true},
        {"label keeps it", {"label"}, false, true},
        {"bgset hides it", {"bgset"}, false, false},
        {"comment, then bgset hides it", {"comment", "bgset"}, false, false},
        {"talkwin keeps it for bgset", {"bgset"}, true, true},
    };
    // The host's answer stays at its default of true, so the story passes "bgset" and one tap runs
    // through all the commands after the line.
    _host->known = {"bgset"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneNovel::SceneData::EventList events;
        if (c.keep) events.emplace_back(storyEvent("talkwin", {"true", "0", "0", "true"}));
        events.emplace_back(storyEvent("talk", {"", "一行目"}));
        for (const std::string& command : c.after) events.emplace_back(storyEvent(command));
        // scene() takes a braced list fixed at compile time, while these events vary by row. The
        // scene is therefore made empty and given its events afterwards.
        OrvaneNovel::SceneData* list = scene({});
        list->setEventList(events);
        play(list, NovelManager::NOVEL_SCENE, "NovelScene");
        // That is 20 frames of 0.01 s, enough to show the line's three letters. The two assertions
        // that follow fix the starting point: the tap must meet a finished line and a visible
        // window, or the row would prove nothing.
        _stage->advance(0.2f);
        ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
        ASSERT_TRUE(messageVisible());
        tapStage();
        EXPECT_EQ(messageVisible(), c.visible);
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelManagerTest, TapWhileWindowHiddenOnlyBringsItBack) {
    play(scene({storyEvent("talk", {"", "一行"}), storyEvent("label", {"next"}), storyEvent("talk", {"", "二行"})}),
         NovelManager::NOVEL_SCENE, "NovelScene");
    _stage->advance(0.2f);
    ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);

    ASSERT_TRUE(_stage->tap("NovelScene/PanelMain/PanelMessage/ButtonHide"));
    EXPECT_TRUE(_player->getIsHideWindow());
    EXPECT_FALSE(messageVisible());
    EXPECT_FALSE(node("PanelMenu")->isVisible());

    // The story stays on event 0 with its text still finished, so this tap was used up by bringing
    // the window back.
    tapStage();
    EXPECT_FALSE(_player->getIsHideWindow());
    EXPECT_TRUE(messageVisible());
    EXPECT_TRUE(node("PanelMenu")->isVisible());
    EXPECT_TRUE(node("PanelMain/PanelCenter")->isVisible());
    EXPECT_EQ(_player->getEventNum(), 0);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
    // The host hears of both changes with the new visibility: false when the button hides the
    // window, true when the tap restores it.
    EXPECT_EQ(_host->hideCalls, (std::vector<bool>{false, true}));

    // With the window back, a tap moves on as usual. It passes the label at 1 without stopping and
    // arrives at the second line, index 2.
    tapStage();
    EXPECT_EQ(_player->getEventNum(), 2);
}

TEST_F(NovelManagerTest, TapWhileTouchIsOffIsIgnored) {
    play(scene({storyEvent("talk", {"", "一行"}), storyEvent("talk", {"", "二行"})}));
    _stage->advance(0.2f);
    ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
    _player->setIsTouchEnable(false);
    tapStage();
    EXPECT_EQ(_player->getEventNum(), 0);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
    // The same tap at the same place now works, which shows that the switch, and not the position,
    // was what stopped the first one.
    _player->setIsTouchEnable(true);
    tapStage();
    EXPECT_EQ(_player->getEventNum(), 1);
}

TEST_F(NovelManagerTest, TouchSwitchActionsLeaveTouchAloneWhileSkipping) {
    struct Case {
        bool skip;
        bool step;
        bool touch;   // IsTouchEnable after the action ran with enable = false
        int eventNum;
    };
    // Row by row: the plain action turns touch off and stays at event 0; under skip touch stays
    // on; with the step it turns touch off and moves to event 1.
    const Case cases[] = {{false, false, false, 0}, {true, false, true, 0}, {false, true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skip " << c.skip << " step " << c.step);
        _host->known = {"hold"};
        _host->answer = false;
        // The host holds both events, so a step lands on event 1 and stays there instead of
        // running off the end.
        play(scene({storyEvent("hold"), storyEvent("hold")}));
        _player->setIsSkip(c.skip);
        _layout->runAction(_player->setActionTouchEnable(false, c.step));
        _stage->frames(1);
        EXPECT_EQ(_player->getIsTouchEnable(), c.touch);
        EXPECT_EQ(_player->getEventNum(), c.eventNum);
        // The first row leaves touch off while the second expects it on, so the reset or the next
        // start has to bring it back.
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelManagerTest, CommandNobodyHandlesIsReportedWhereItStands) {
    struct Case {
        const char* host;
        bool known;
        bool goesOn;    // the story reached the event after it
        bool warned;
    };
    const Case cases[] = {
        {"GameScene", false, false, true},
        {"GameScene", true, true, false},
        {"NovelScene", false, true, true},
        {"NovelScene", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << (c.known ? " knows it" : " does not know it"));
        _warnings.clear();
        _host->handed.clear();
        // The escape scene's "any other" answers false; the story scene's answers true.
        _host->answer = std::string(c.host) == "NovelScene" || c.known;
        _host->known = c.known ? std::set<std::string>{"item_gett"} : std::set<std::string>{};
        // The marker "last" is known in every row, so that only "item_gett" can give rise to a
        // warning or a stop.
        _host->known.insert("last");
        play(scene({storyEvent("label", {"A"}), storyEvent("item_gett"), storyEvent("last")}),
             std::string(c.host) == "NovelScene" ? NovelManager::NOVEL_SCENE : NovelManager::GAME_SCENE, c.host);
        // The last command handed over tells how far the story came. In the first row it is
        // "item_gett" itself: a command the host does not list is still offered to it.
        EXPECT_EQ(_host->handed.back() == "last", c.goesOn);
        // Events are counted from 0 in the warning, so the command after the label is event 1.
        EXPECT_EQ(warned("\"item_gett\" at event 1"), c.warned);
        if (c.warned) { EXPECT_TRUE(warned(c.host)); }
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelManagerTest, EmptyCommandGoesToTheHost) {
    // An empty name is a command like any other here: the host is asked about it and gets it. Its
    // default answer, true, lets the story go on over the label to the end.
    _host->known = {""};
    play(scene({storyEvent(""), storyEvent("label", {"x"})}));
    EXPECT_EQ(_host->handed, std::vector<std::string>{""});
    EXPECT_EQ(_ends, 1);
}

TEST_F(NovelManagerTest, StartPutsTheOpeningBackgroundInPlace) {
    // No picture: a black box of the panel's size; transparent in an embedded list.
    struct Case {
        NovelManager::NovelMode mode;
        int opacity;
    };
    const Case cases[] = {{NovelManager::GAME_SCENE, 0}, {NovelManager::NOVEL_SCENE, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OrvaneNovel::SceneData* list = scene({});
        list->setInitBg("missing_picture");
        // Starting alone has to place the background: neither the load nor the first event runs in
        // this test.
        _player->startNovelEvent(list, c.mode, []() {});
        _player->startNovelEvent(list, c.mode, []() {});   // replaces, never piles up
        engine::Node* panel = node("PanelMain/PanelBg");
        ASSERT_EQ(panel->getChildrenCount(), 1u);
        engine::Node* bg = panel->getChildByName("NovelBgSprite");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getContentSize().width, 640);
        // The middle of the 640 x 1136 panel.
        EXPECT_EQ(bg->getPosition(), engine::Vec2(320, 568));
        EXPECT_EQ(bg->getColor(), engine::Color3B::BLACK);
        EXPECT_EQ(bg->getOpacity(), c.opacity);
    }
}
