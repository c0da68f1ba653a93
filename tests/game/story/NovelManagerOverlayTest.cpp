// The story overlays: the overlay getters, the saving and loading indicators, the ending credits
// and the menu switches.
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/platform/Host.h"
#include "game/platform/NativeBridge.h"
#include "tests/game/story/NovelManagerTest.h"
#include "tests/support/TempDir.h"

namespace {

// Records what the story sends to analytics and gives empty or fixed answers to the other calls,
// so a test needs no platform behind it and can check what was reported afterwards.
class AnalyticsHost : public PlatformEx::Host {
public:
    void sendAnalyticsScreen(const std::string&) override {}
    // Joins the five arguments with "/" into one string, the value last as a decimal number, so a
    // single comparison checks a whole event: screen "NovelScene" comes first and a value of 3
    // ends the string in "/3".
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override {
        events.push_back(screen + "/" + category + "/" + action + "/" + label + "/" + std::to_string(value));
    }
    void openStorePage(const std::string&) override {}
    void openReview(const std::string&) override {}
    bool isNewReviewController() override { return false; }
    std::string getLanguageCode() override { return "ja"; }
    void openShareDialog(const std::string&, const std::string&) override {}
    std::string getRemoteConfig(const std::string&) override { return ""; }

    // In order of arrival. Nothing clears it, but each test gets a fresh fixture and so starts
    // with an empty list.
    std::vector<std::string> events;
};

// An ending layout with credit panels 0 to 2 only.
const char* const THREE_CREDITS = R"({"Version": 1, "Root": {"Kind": "Panel", "Name": "EndingLayer", "Size": [640, 800],
  "Children": [{"Kind": "Panel", "Name": "PanelContent", "Size": [640, 800], "Children": [
    {"Kind": "Panel", "Name": "PanelCredit0", "Size": [640, 800],
     "Children": [{"Kind": "Sprite", "Name": "SpriteLogo", "Blank": true, "Size": [10, 10]}]},
    {"Kind": "Panel", "Name": "PanelCredit1", "Size": [640, 800],
     "Children": [{"Kind": "Text", "Name": "TextTitle", "Text": "シナリオ"}]},
    {"Kind": "Panel", "Name": "PanelCredit2", "Size": [640, 800]}]}]}})";

class NovelOverlayTest : public NovelManagerTest {
protected:
    // The bridge holds a plain pointer to a member of this fixture, so the host that was set
    // before is kept here for TearDown to put back.
    void SetUp() override {
        NovelManagerTest::SetUp();
        _previousHost = PlatformEx::NativeBridge::getHost();
        PlatformEx::NativeBridge::setHost(&_analytics);
    }
    // Has to take the bridge off _analytics before the fixture is destroyed, or the bridge would
    // keep a dangling pointer into the next test.
    void TearDown() override {
        PlatformEx::NativeBridge::setHost(_previousHost);
        NovelManagerTest::TearDown();
    }

    // The saving and loading indicators are looked up as direct children of the layout root, not
    // inside one of its panels.
    engine::Node* target() const { return _layout; }
    // The cast is unchecked, so the name must be that of a widget directly under "PanelMenu".
    bool buttonEnabled(const char* name) const {
        return static_cast<engine::ui::Widget*>(node(std::string("PanelMenu/") + name))->isEnabled();
    }

    AnalyticsHost _analytics;
    PlatformEx::Host* _previousHost = nullptr;
};

// The menu switch test disables and checks these as a group; each name is a child of "PanelMenu".
const char* const MENU_BUTTONS[] = {"ButtonConfig", "ButtonSkip", "ButtonLog", "ButtonTitle", "ButtonEvidence"};

}  // namespace

// --- overlays

TEST_F(NovelOverlayTest, OverlaysAreMadeOnceAndAgainWhenTheirPanelWasEmptied) {
    using Getter = engine::Sprite* (*)(NovelManager*);
    // The getters are lambdas without captures, which convert to plain function pointers, so one
    // loop can run the same checks on all four overlays.
    struct Case {
        const char* name;
        Getter get;
        const char* panel;
        const char* overlay;
        engine::Color3B color;
    };
    // Set before the loading getter runs for the first time, and unlike the white and black of the
    // other rows, so a fixed default could not pass for it.
    _player->setLoadingColor(engine::Color3B(10, 20, 30));
    const Case cases[] = {
        {"screen", [](NovelManager* p) { return p->getScreenSprite(); }, "PanelMain/PanelEffectScreen", "SpriteScreen",
         engine::Color3B::WHITE},
        {"fade", [](NovelManager* p) { return p->getFadeSprite(); }, "PanelMain/PanelFadeScreen", "SpriteFade",
         engine::Color3B::BLACK},
        {"flash", [](NovelManager* p) { return p->getFlashSprite(); }, "PanelMain/PanelFlashScreen", "SpriteFlash",
         engine::Color3B::WHITE},
        {"loading", [](NovelManager* p) { return p->getLoadingSprite(); }, "PanelLoading", "SpriteFade",
         engine::Color3B(10, 20, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* panel = node(c.panel);
        panel->addChild(engine::Node::create());  // a stray child goes when the overlay is made
        engine::Sprite* first = c.get(_player);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getParent(), panel);
        // A count of one shows both that the stray child went and that the overlay was added once.
        EXPECT_EQ(panel->getChildrenCount(), 1u);
        EXPECT_EQ(first->getName(), c.overlay);
        EXPECT_EQ(first->getColor(), c.color);
        EXPECT_EQ(first->getOpacity(), 0);
        // Anchored at the lower left corner with the panel's own size, the overlay covers the
        // panel exactly.
        EXPECT_EQ(first->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(first->getContentSize(), panel->getContentSize());

        // The odd opacity marks the sprite: a second call must return the same one and must not
        // reset a fade that is under way.
        first->setOpacity(200);
        EXPECT_EQ(c.get(_player), first);
        EXPECT_EQ(first->getOpacity(), 200);

        // Takes the overlay away behind the player's back. From here "first" may point to a freed
        // sprite, so the checks use "again" and do not compare the two.
        panel->removeAllChildren();
        engine::Sprite* again = c.get(_player);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getParent(), panel);
        EXPECT_EQ(again->getColor(), c.color);
        EXPECT_EQ(again->getOpacity(), 0);
    }
}

// --- indicators

TEST_F(NovelOverlayTest, AStorySceneCoversItselfInTheLoadingColour) {
    // "goto_scene" builds the new scene (which starts its list), then sets the colour that its
    // fade goes through, then lets the scene prepare.
    _layout->setName("NovelScene");
    _player->startNovelEvent(OrvaneNovel::SceneData::create(), NovelManager::NOVEL_SCENE, nullptr);
    _player->setLoadingColor(engine::Color3B(200, 30, 40));
    _player->asyncLoadNovelEvent();
    EXPECT_EQ(_player->getLoadingSprite()->getColor(), engine::Color3B(200, 30, 40));
    // A new overlay starts at opacity 0, so 255 without a frame having run shows that preparing
    // the scene covers it at once instead of fading in.
    EXPECT_EQ(_player->getLoadingSprite()->getOpacity(), 255);
}

TEST_F(NovelOverlayTest, SavingIndicatorTurnsOnceAndEndsWithSaved) {
    ASSERT_TRUE(_player->viewSavingAnimation());
    engine::Node* circle = target()->getChildByName("SavingCircle");
    auto* text = dynamic_cast<engine::Label*>(target()->getChildByName("SavingText"));
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(circle->getPosition(), engine::Vec2(70, 420));
    EXPECT_EQ(text->getPosition(), engine::Vec2(70, 360));
    EXPECT_EQ(circle->getColor(), engine::Color3B(0xe4, 0x00, 0x81));
    EXPECT_FLOAT_EQ(circle->getScale(), 0.75f);
    EXPECT_EQ(text->getString(), "保存中...");

    EXPECT_FALSE(_player->viewSavingAnimation());  // already turning
    // The refused second call must not stack another rotation on the circle, which would make it
    // turn faster.
    EXPECT_EQ(circle->getNumberOfRunningActions(), 1u);
    _stage->advance(0.5f);
    // One turn takes a second, so half a second gives 180 degrees; the tolerance allows for the
    // frame steps.
    EXPECT_NEAR(circle->getRotation(), 180.0f, 1.0f);

    _player->viewSaveEndAnimation();
    _stage->advance(0.51f);
    EXPECT_EQ(text->getString(), "保存完了");
    _stage->advance(1.25f);  // 1.76 s: fading and shrinking
    EXPECT_LT(circle->getOpacity(), 255);
    EXPECT_LT(circle->getScale(), 0.75f);
    EXPECT_LT(text->getOpacity(), 255);
    // 2.06 s after the end was asked for, both nodes must have been removed, not just faded out.
    _stage->advance(0.3f);
    EXPECT_EQ(target()->getChildByName("SavingCircle"), nullptr);
    EXPECT_EQ(target()->getChildByName("SavingText"), nullptr);
    // Gone, so a new save point starts a new indicator.
    EXPECT_TRUE(_player->viewSavingAnimation());
}

TEST_F(NovelOverlayTest, IndicatorsRiseClearOfATallMessageWindow) {
    // The demo's window panel, name plate included, reaches y 388: above the text's usual place.
    engine::Node* message = node("PanelMain/PanelMessage");
    message->setPosition(0, 28);
    // With its foot at 28 and a height of 360 the panel ends at 388, the height the texts must
    // clear.
    message->setContentSize(engine::Size(640, 360));
    _player->viewSavingAnimation();
    _player->viewLoadingAnimation();
    for (const char* name : {"SavingText", "LoadingText"}) {
        SCOPED_TRACE(name);
        engine::Node* text = target()->getChildByName(name);
        ASSERT_NE(text, nullptr);
        EXPECT_GE(text->getBoundingBox().getMinY(), 388.0f);
    }
    // Measured from the text's usual height of 360 instead of being written as a number; both
    // circles must rise by this same amount to keep their distance from the texts.
    const float lift = target()->getChildByName("SavingText")->getPositionY() - 360.0f;
    EXPECT_GT(lift, 0.0f);
    EXPECT_EQ(target()->getChildByName("SavingCircle")->getPosition(), engine::Vec2(70, 420 + lift));
    EXPECT_EQ(target()->getChildByName("LoadingCircle")->getPosition(), engine::Vec2(640 - 70, 420 + lift));
}

TEST_F(NovelOverlayTest, SaveEndWithoutSavingIndicatorDoesNothing) {
    _player->viewSaveEndAnimation();
    _player->viewLoadEndAnimation();
    // Neither call may queue an action on the layout when there is no indicator to end; the three
    // seconds after it outlast the whole saving end animation.
    EXPECT_EQ(target()->getNumberOfRunningActions(), 0u);
    _stage->advance(3.0f);
    EXPECT_EQ(target()->getChildByName("SavingText"), nullptr);
}

TEST_F(NovelOverlayTest, LoadingIndicatorSitsOnTheRightAndGoesAfterASecond) {
    _player->viewLoadingAnimation();
    engine::Node* circle = target()->getChildByName("LoadingCircle");
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(target()->getChildByName("LoadingText"), nullptr);
    EXPECT_EQ(circle->getPosition(), engine::Vec2(640 - 70, 420));
    EXPECT_EQ(circle->getColor(), engine::Color3B(0x90, 0xEE, 0x90));

    _player->viewLoadEndAnimation();
    // Brackets the removal: still there at 0.9 s, gone at 1.01 s.
    _stage->advance(0.9f);
    EXPECT_NE(target()->getChildByName("LoadingCircle"), nullptr);
    _stage->advance(0.11f);
    EXPECT_EQ(target()->getChildByName("LoadingCircle"), nullptr);
    EXPECT_EQ(target()->getChildByName("LoadingText"), nullptr);
}

// --- the ending

TEST_F(NovelOverlayTest, EndingWithThreeCreditPanelsTakes39Seconds) {
    lqtest::TempDir dir;
    dir.write("layers/EndingLayer.csb", THREE_CREDITS);
    // The temporary folder is the sole search path, so the three-panel layout written above is the
    // one that gets loaded.
    engine::FileUtils::getInstance().setSearchPaths({dir.path()});
    // 12600 s are three and a half hours; the event at the end reports 3, so the value is in whole
    // hours with the rest dropped.
    GameManager::getInstance()->setPlayTime(3 * 3600 + 1800);
    // The host knows "hold" but answers false, which keeps the story at event 1 where the step can
    // be seen.
    _host->known = {"hold"};
    _host->answer = false;
    play(scene({storyEvent("ending"), storyEvent("hold")}), NovelManager::NOVEL_SCENE, "NovelScene");

    engine::Node* ending = node("PanelMain/PanelCenter/EndingLayer");
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->getPosition(), engine::Vec2(320, 90 + 400));
    engine::Node* second = node("PanelMain/PanelCenter/EndingLayer/PanelContent/PanelCredit1");
    EXPECT_EQ(second->getOpacity(), 0);
    // Three panels in 39 s make 13 s each, so at 14 s the second has been fading in for one second
    // and is neither hidden nor fully shown.
    _stage->advance(13.0f + 1.0f);  // the second panel is fading in
    EXPECT_GT(second->getOpacity(), 0);
    EXPECT_LT(second->getOpacity(), 255);
    EXPECT_FALSE(_player->getIsTouchEnable());

    // Brings the total to 38.95 s, just before the end: no step and no event yet. The next 0.06 s
    // pass the 39 s mark.
    _stage->advance(39.0f - 14.0f - 0.05f);
    EXPECT_EQ(_player->getEventNum(), 0);
    EXPECT_TRUE(_analytics.events.empty());
    _stage->advance(0.06f);
    EXPECT_EQ(_player->getEventNum(), 1);
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_EQ(node("PanelMain/PanelCenter/EndingLayer"), nullptr);
    EXPECT_EQ(_analytics.events, std::vector<std::string>{"NovelScene/エンディング/クリア/合計プレイ時間/3"});
}

// A missing layout must not strand the story: it steps on within two frames, and the clear is
// still reported once.
TEST_F(NovelOverlayTest, EndingWithoutItsLayoutStillGoesOn) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_FIXTURES_DIR) + "/novel"});
    _host->known = {"hold"};
    _host->answer = false;
    play(scene({storyEvent("ending"), storyEvent("hold")}), NovelManager::NOVEL_SCENE, "NovelScene");
    _stage->frames(2);
    EXPECT_EQ(_player->getEventNum(), 1);
    EXPECT_EQ(_analytics.events.size(), 1u);
}

// --- menu switches

TEST_F(NovelOverlayTest, MenuSwitchesFollowTheModeAndSkip) {
    struct Case {
        const char* name;
        NovelManager::NovelMode mode;
        bool skip;
        // On in each row; what varies is the mode and whether the story is skipping.
        bool enable;
        bool menuEnabled;  // afterwards; they start disabled
    };
    const Case cases[] = {
        {"story scene on", NovelManager::NOVEL_SCENE, false, true, true},
        {"story scene on while skipping", NovelManager::NOVEL_SCENE, true, true, false},
        {"escape scene: untouched", NovelManager::GAME_SCENE, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before switched on; without it the first row's enabled buttons
        // would fail the second row.
        for (const char* name : MENU_BUTTONS)
            static_cast<engine::ui::Widget*>(node(std::string("PanelMenu/") + name))->setEnabled(false);
        _player->setNovelMode(c.mode);
        _player->setIsSkip(c.skip);
        _player->setEnableMenu(c.enable);
        for (const char* name : MENU_BUTTONS) EXPECT_EQ(buttonEnabled(name), c.menuEnabled) << name;
    }

    // The last row left the buttons disabled, so an enabled skip button can come from the call
    // below alone, and the log button shows that the others are not touched.
    _player->setNovelMode(NovelManager::NOVEL_SCENE);
    _player->setIsSkip(true);
    _player->setEnableSkipButton(true, false);  // the skip button alone does not look at skip
    EXPECT_TRUE(buttonEnabled("ButtonSkip"));
    EXPECT_FALSE(buttonEnabled("ButtonLog"));
    // Outside a story scene the call is ignored: asked to switch off, the skip button keeps the
    // enabled state it got just above.
    _player->setNovelMode(NovelManager::GAME_SCENE);
    _player->setEnableSkipButton(false, false);
    EXPECT_TRUE(buttonEnabled("ButtonSkip"));
}
