// Choices: the menu's rows in both looks, dimmed and locked choices, what a choice does, the menu
// holding the story, and the replay of saved choices during a restore.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Widget.h"
#include "tests/game/story/NovelManagerTest.h"

using OrvaneNovel::EventData;

namespace {

const engine::Color3B WHITE(0xff, 0xff, 0xff);
const engine::Color3B DIMMED(0xaa, 0xaa, 0xaa);
const engine::Color3B PRESSED(0x99, 0x99, 0x99);

// The layout's "PanelCenter" is 640 × 800 at y 268; "PanelMessage" is 240 high.
constexpr float CENTER_Y = 268.0f;
constexpr float CENTER_HEIGHT = 800.0f;
constexpr float MESSAGE_HEIGHT = 240.0f;

class NovelSelectTest : public NovelManagerTest {
protected:
    void SetUp() override {
        NovelManagerTest::SetUp();
        // The real button pictures, particle files and sounds.
        engine::FileUtils::getInstance().setSearchPaths({LQ_CONTENT_DIR});
        engine::FileUtils::getInstance().setSearchResolutionsOrder({});
        AudioManager::getInstance()->readAudioListFile("data/audio.json");
    }

    // Asks once and goes on at "A" or "B", where a message waits for a tap.
    OrvaneNovel::SceneData* question(std::initializer_list<std::string> choices, int type = 0) {
        return scene({storyEvent("select_type", {std::to_string(type)}), storyEvent("select", choices),
                      storyEvent("label", {"A"}), storyEvent("talk", {"", "a"}), storyEvent("label", {"B"}),
                      storyEvent("talk", {"", "b"})});
    }
    // Plays the list up to its menu: a step count left over from an earlier list may put the
    // "select" into the next frame.
    void ask(OrvaneNovel::SceneData* list, NovelManager::NovelMode mode = NovelManager::GAME_SCENE,
             const std::string& hostName = "GameScene") {
        play(list, mode, hostName);
        _stage->advance(FRAME);
    }
    static constexpr int TALK_A = 3;
    static constexpr int TALK_B = 5;

    engine::Node* center() const { return node("PanelMain/PanelCenter"); }
    engine::ui::MenuItemSprite* button(int row) const {
        return dynamic_cast<engine::ui::MenuItemSprite*>(node("PanelMain/PanelCenter/MenuSelect" + std::to_string(row) +
                                                              "/ButtonSelect" + std::to_string(row)));
    }
    bool tapChoice(int row) { return _stage->tap("PanelMain/PanelCenter/MenuSelect" + std::to_string(row)); }
    void openMenu() { _stage->advance(0.35f); }   // the stage dims over 0.3 s, then the rows show
    void closeMenu() { _stage->advance(0.25f); }  // the dimming goes over 0.2 s, then the story steps
    static int soundsNamed(const std::string& name) {
        int count = 0;
        for (const auto& track : engine::AudioEngine::getTracks()) {
            if (track.file.find(name) != std::string::npos) ++count;
        }
        return count;
    }
};

}  // namespace

// --- the menu's rows

TEST_F(NovelSelectTest, RowsStandAtTheirArgumentsHeightsAndAreCentredAboveTheMessage) {
    struct Case {
        int type;
        float rowHeight;
        float x;
        const char* barName;   // the particle look's sparkle over the button; "" for the plain look
    };
    const Case cases[] = {
        {0, 110.0f, 320.0f, ""},
        {1, 120.0f, 320.0f, "SelectParticle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        _player->resetNovelSceneData();   // as a host does between lists
        // Argument 2 does not split into three parts, so it is no choice.
        ask(question({"はい:A:1011", "broken:B", "いいえ:B:1012"}, c.type), NovelManager::NOVEL_SCENE, "NovelScene");
        EXPECT_EQ(_player->getSelectViewType(), c.type);
        EXPECT_TRUE(_player->getIsSelectView());
        EXPECT_FALSE(center()->isVisible());   // shown once the stage is dimmed

        ASSERT_NE(button(1), nullptr);
        EXPECT_EQ(node("PanelMain/PanelCenter/MenuSelect2"), nullptr);
        ASSERT_NE(button(3), nullptr);
        const float y1 = CENTER_HEIGHT - c.rowHeight;
        const float y3 = CENTER_HEIGHT - 3 * c.rowHeight;
        EXPECT_EQ(node("PanelMain/PanelCenter/MenuSelect1")->getPosition(), engine::Vec2(c.x, y1));
        EXPECT_EQ(node("PanelMain/PanelCenter/MenuSelect3")->getPosition(), engine::Vec2(c.x, y3));
        EXPECT_EQ(node("PanelMain/PanelCenter/TextSelect3")->getPosition(), engine::Vec2(c.x, y3));
        EXPECT_EQ(static_cast<engine::Label*>(node("PanelMain/PanelCenter/TextSelect3"))->getString(), "いいえ");
        // The last row's height above "PanelMain"'s foot sets how far the rows come down.
        EXPECT_FLOAT_EQ(center()->getPositionY(), CENTER_Y - (CENTER_Y + y3 - MESSAGE_HEIGHT) / 2 + c.rowHeight / 2);
        // Both looks draw the button picture; the particle look adds its sparkle.
        EXPECT_NE(dynamic_cast<engine::Sprite*>(button(1)->getNormalImage()), nullptr);
        if (*c.barName) {
            EXPECT_NE(button(1)->getChildByName(c.barName), nullptr);
        }

        openMenu();
        EXPECT_TRUE(center()->isVisible());
        EXPECT_EQ(_player->getFadeSprite()->getOpacity(), 64);
        EXPECT_FALSE(_player->getIsTouchEnable());

        ASSERT_TRUE(tapChoice(3));
        closeMenu();
        EXPECT_EQ(_player->getEventNum(), TALK_B);
        EXPECT_TRUE(center()->getChildren().empty());
        EXPECT_FLOAT_EQ(center()->getPositionY(), CENTER_Y);   // where the layout has it
        EXPECT_EQ(_player->getFadeSprite()->getOpacity(), 0);
    }
}

TEST_F(NovelSelectTest, ChosenBeforeIsDimmedAndCounterLockedChoiceCannotBeChosen) {
    struct Case {
        const char* name;
        int number;
        bool chosenBefore;
        int counter;   // "novel001"; -1: missing
        engine::Color3B color;
        bool locked;
    };
    const Case cases[] = {
        {"a fresh choice", 1011, false, -1, WHITE, false},
        {"chosen in an earlier play-through", 1011, true, -1, DIMMED, false},
        {"locked, no counter", 50320, false, -1, DIMMED, true},
        {"locked, counter 0", 50320, false, 0, DIMMED, true},
        {"unlocked by the counter", 50320, false, 2, WHITE, false},
        {"chosen before wins over the lock", 50320, true, -1, DIMMED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _player->resetNovelSceneData();
        GameManager* game = GameManager::getInstance();
        game->getSelectedNumList().clear();
        if (c.chosenBefore) game->addSelectedNum(c.number);
        game->getVertsTable().erase("novel001");
        if (c.counter >= 0) game->setVerts("novel001", c.counter);

        ask(question({"問う:A:" + std::to_string(c.number)}));
        openMenu();
        engine::ui::MenuItemSprite* item = button(1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getNormalImage()->getColor(), c.color);
        EXPECT_EQ(item->getSelectedImage()->getColor(), PRESSED);
        // The caption greys with its button: the dark button picture alone hardly shows the tint.
        auto* caption = dynamic_cast<engine::Label*>(node("PanelMain/PanelCenter/TextSelect1"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getTextColor().rgb(), c.color);
        EXPECT_EQ(item->isEnabled(), !c.locked);
        EXPECT_EQ(node("PanelMain/PanelCenter/SpriteSelectLocked1") != nullptr, c.locked);
        // The lock only looks the counter up; it leaves no counter behind in the save.
        EXPECT_EQ(game->getVertsTable().count("novel001") != 0, c.counter >= 0);

        tapChoice(1);
        closeMenu();
        EXPECT_EQ(_player->getIsSelectView(), c.locked);
        EXPECT_EQ(_player->getEventNum(), c.locked ? 1 : TALK_A);
        if (c.locked) {   // the next case opens a menu of its own
            _player->endSelectMode("A");
            closeMenu();
        }
    }
}

// --- choosing

TEST_F(NovelSelectTest, ChoiceIsRecordedInTheSelectionListAndTheBacklogWithoutAName) {
    _player->setBackLogList({"名:前の行"});
    ask(question({"はい:A:1011", "いいえ:B:1012"}));
    openMenu();
    ASSERT_TRUE(tapChoice(2));
    closeMenu();
    EXPECT_EQ(_player->getSceneSelectedList(), std::vector<std::string>{"B"});
    // The talk at "B" logs its own line after the choice's.
    const NovelManager::BackLogList& log = _player->getBackLogList();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], ": ＞ いいえ");
    EXPECT_EQ(log[2], ":b");
    EXPECT_FALSE(_player->getIsSelectView());
    EXPECT_TRUE(_player->getIsTouchEnable());
}

TEST_F(NovelSelectTest, PlainLookSoundsAndGivesTheSkipButtonBackParticleLookDoesNeither) {
    struct Case {
        int type;
        int okSounds;
        bool skipAfter;
    };
    const Case cases[] = {{0, 1, true}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        _player->resetNovelSceneData();   // as a host does between lists
        ask(question({"はい:A:1011"}, c.type), NovelManager::NOVEL_SCENE, "NovelScene");
        openMenu();
        const int before = soundsNamed("ui_ok");
        ASSERT_TRUE(tapChoice(1));
        EXPECT_EQ(soundsNamed("ui_ok") - before, c.okSounds);
        closeMenu();
        EXPECT_EQ(_player->getEventNum(), TALK_A);
        EXPECT_EQ(static_cast<engine::ui::Widget*>(node("PanelMenu/ButtonSkip"))->isEnabled(), c.skipAfter);
    }
}

TEST_F(NovelSelectTest, ChoiceOfALabelTheSceneLacksLeavesTheStoryThere) {
    ask(question({"どこへ:NOWHERE:1"}));
    openMenu();
    ASSERT_TRUE(tapChoice(1));
    closeMenu();
    EXPECT_FALSE(_player->getIsSelectView());
    EXPECT_EQ(_player->getEventNum(), 1);
    EXPECT_TRUE(warned("NOWHERE"));
}

// --- the menu holds the story

TEST_F(NovelSelectTest, OpenMenuStopsSkippingAndIgnoresStepsAndTaps) {
    _player->setIsSkip(true);
    ask(question({"はい:A:1011"}), NovelManager::NOVEL_SCENE, "NovelScene");
    EXPECT_FALSE(_player->getIsSkip());
    EXPECT_FALSE(static_cast<engine::ui::Widget*>(node("PanelMenu/ButtonSkip"))->isEnabled());
    EXPECT_TRUE(static_cast<engine::ui::Widget*>(node("PanelMenu/ButtonLog"))->isEnabled());

    // A tap before the rows show reaches no choice.
    tapChoice(1);
    openMenu();
    EXPECT_TRUE(_player->getIsSelectView());
    _player->stepNextEvent();
    _player->stepNextEvent("A");
    tapStage();
    _stage->advance(0.1f);
    EXPECT_EQ(_player->getEventNum(), 1);
    EXPECT_TRUE(_player->getIsSelectView());
    EXPECT_FALSE(node("PanelMain/PanelMessage/SpriteNext")->isVisible());

    ASSERT_TRUE(tapChoice(1));
    closeMenu();
    EXPECT_EQ(_player->getEventNum(), TALK_A);
}

// --- restoring a saved position

class NovelSelectReplayTest : public NovelSelectTest {
protected:
    void SetUp() override {
        NovelSelectTest::SetUp();
        _host->known = {"went_A", "went_B", "went_C", "went_D"};
    }
    // Two questions; the host hears which way the story went.
    OrvaneNovel::SceneData* twoQuestions() {
        return scene({storyEvent("select", {"a:A:1", "b:B:2"}),                                   // 0
                      storyEvent("label", {"A"}), storyEvent("went_A"), storyEvent("goto", {"Q2"}),         // 1-3
                      storyEvent("label", {"B"}), storyEvent("went_B"),                                // 4-5
                      storyEvent("label", {"Q2"}), storyEvent("select", {"c:C:3", "d:D:4"}),           // 6-7
                      storyEvent("label", {"C"}), storyEvent("went_C"), storyEvent("goto", {"END"}),        // 8-10
                      storyEvent("label", {"D"}), storyEvent("went_D"), storyEvent("label", {"END"})});     // 11-13
    }
    void restore(const std::vector<std::string>& saved) {
        _player->setSceneSelectedList(saved);
        _player->setIsLoadSkip(true);
        _player->setIsSkip(true);
        play(twoQuestions(), NovelManager::NOVEL_SCENE, "NovelScene");
        _stage->advance(0.05f);   // a long chain of steps goes on in the next frames
    }
};

TEST_F(NovelSelectReplayTest, RestoreReplaysSavedChoicesInOrderWithoutMenuOrBacklog) {
    // A restore never opens a menu under its cover: a question more than were saved, or a saved
    // label the scene lacks, means the scene changed, and the restore gives up (the scene starts
    // over; NovelManagerSkipTest follows that).
    struct Case {
        const char* name;
        std::vector<std::string> saved;
        std::vector<std::string> went;
        const char* warning;   // nullptr: the restore runs through
    };
    const Case cases[] = {
        {"both saved", {"B", "D"}, {"went_B", "went_D"}, nullptr},
        {"saved before the second question", {"A"}, {"went_A"}, "meets choice 2"},
        {"saved before any question", {}, {}, "meets choice 1"},
        {"a label the scene lacks", {"Z"}, {}, "\"Z\" is not a label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _player->resetNovelSceneData();
        _host->handed.clear();
        _warnings.clear();
        _player->setBackLogList({});
        restore(c.saved);
        EXPECT_EQ(_host->handed, c.went);
        EXPECT_FALSE(_player->getIsSelectView());
        EXPECT_EQ(_player->getSceneSelectedList(), c.saved);
        EXPECT_TRUE(_player->getBackLogList().empty());
        if (c.warning) {
            EXPECT_TRUE(warned(c.warning));
            EXPECT_FALSE(_player->getIsLoadSkip());
        }
    }
}

TEST_F(NovelSelectReplayTest, SelectCountStartsOverWithEachList) {
    // A first scene of the run, played through both questions.
    play(twoQuestions(), NovelManager::NOVEL_SCENE, "NovelScene");
    openMenu();
    ASSERT_TRUE(tapChoice(1));
    closeMenu();
    _stage->advance(0.05f);
    openMenu();
    ASSERT_TRUE(tapChoice(2));
    closeMenu();
    _stage->advance(0.05f);
    ASSERT_EQ(_player->getSceneSelectCnt(), 2);
    ASSERT_EQ(_host->handed, (std::vector<std::string>{"went_A", "went_D"}));

    // Restoring the next scene from its first event replays its own first choice.
    _host->handed.clear();
    restore({"B", "C"});
    EXPECT_EQ(_host->handed, (std::vector<std::string>{"went_B", "went_C"}));
    EXPECT_EQ(_player->getSceneSelectCnt(), 2);
    EXPECT_FALSE(_player->getIsSelectView());
}
