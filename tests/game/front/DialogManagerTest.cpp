// The modal dialogs, built from the demo game's layouts in content/: geometry, handlers, the
// back-key rule, and the settings dialog applying and saving its values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/front/DialogManager.h"
#include "game/platform/Host.h"
#include "game/platform/NativeBridge.h"
#include "game/save/SaveManager.h"
#include "tests/fixtures/audio/SoundFixtures.h"
#include "tests/support/GameReset.h"
#include "tests/support/KeptFileSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestStage.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::TouchEventType;

namespace {

// Records the store pages asked for; every other call is answered blankly.
class StoreHost : public PlatformEx::Host {
public:
    void sendAnalyticsScreen(const std::string&) override {}
    void sendAnalyticsEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                            int) override {}
    // Kept in the order of the calls, which the information dialog's test compares.
    void openStorePage(const std::string& address) override { pages.push_back(address); }
    void openReview(const std::string&) override {}
    bool isNewReviewController() override { return false; }
    std::string getLanguageCode() override { return ""; }
    void openShareDialog(const std::string&, const std::string&) override {}
    std::string getRemoteConfig(const std::string&) override { return ""; }

    std::vector<std::string> pages;
};

// Measured from the node's own size and converted to world coordinates, so that the checks don't
// depend on anchor points or on where the parents stand.
Vec2 worldCentre(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// Gives the tests a running scene layer to open dialogs on, with layouts from the demo game and
// files in a temporary directory. Tests reach nodes by a path of names joined with slashes, and
// touch them through _stage. Search paths, the target platform, the warning sink and the native
// host belong to the whole process, not to the fixture, so whatever a test changes there has to be
// undone afterwards.
class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Remembered because the information dialog's test switches to Android; TearDown puts it
        // back.
        _savedPlatform = engine::Application::getTargetPlatform();
        // The layouts and pictures of the demo game; the sounds and the licence text of the
        // test's own, found first.
        files.setSearchPaths({_dir.path(), LQ_CONTENT_DIR});
        files.setSearchResolutionsOrder({});
        // Saves written by the settings tests land in the temporary directory.
        files.setWritablePath(_dir.path() + "writable/");
        // A layout cached by an earlier test may come from other search paths, as with the broken
        // one in BrokenDialogLayoutShowsNothingAndSaysWhy.
        engine::LayoutReader::purgeCache();
        _dir.write("data/license.txt", "Fonts: SIL Open Font License 1.1\n");
        // The sounds these dialogs start: the one for closing, then the previews of the effect and
        // voice sliders.
        for (const char* sound : {"ui_cancel.wav", "hirameki.wav", "girl01.wav"}) {
            _dir.write(sound, lqtest::makeSilentWav(2.0));
        }
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });

        _scene = engine::Layer::create();
        // The name matters: closeNonConfirmDialog goes by it when it decides which dialogs to look
        // for.
        _scene->setName("TitleScene");
        _stage.add(_scene);
    }

    void TearDown() override {
        // Detached first, because the sink captures the fixture and the steps below may still log.
        engine::setWarningSink(nullptr);
        // The host a test sets is a local variable of that test and is already gone here, so the
        // bridge must not keep the pointer while the game is reset.
        PlatformEx::NativeBridge::setHost(nullptr);
        lqtest::resetGame();
        engine::Application::setTargetPlatform(_savedPlatform);
    }

    static DialogManager* dialogs() { return DialogManager::getInstance(); }

    template <class T = Node>
    T* find(const std::string& path) const {
        // Gives null for a node of another type as well as for a missing one, so a test's null
        // check covers both.
        return dynamic_cast<T*>(_stage.find(path));
    }

    // The sounds started so far: (file, volume).
    static std::vector<std::pair<std::string, float>> sounds() {
        std::vector<std::pair<std::string, float>> out;
        for (const engine::AudioTrackInfo& track : engine::AudioEngine::getTracks()) {
            out.emplace_back(track.file, track.volume);
        }
        return out;
    }
    // Looks through the engine's list of tracks, where sounds of earlier steps may still be. Tests
    // that loop over cases call stopAll() so that one case's sound doesn't count for the next.
    static bool played(const std::string& file) {
        for (const auto& sound : sounds()) {
            if (sound.first == file) return true;
        }
        return false;
    }

    // A finger put down and lifted at a fraction of a slider's width.
    void tapSlider(const std::string& path, float fraction) {
        Node* slider = _stage.find(path);
        // A failed ASSERT leaves this helper, not the test that called it; the test goes on with
        // the slider untouched.
        ASSERT_NE(slider, nullptr) << path;
        const Size& size = slider->getContentSize();
        _stage.tapAt(slider->convertToWorldSpace(Vec2(size.width * fraction, size.height / 2)));
    }

    lqtest::TestStage _stage;  // first: the managers register with the director it resets
    lqtest::KeptFileSettings _kept;  // put back when the fixture goes, after its TearDown
    // Members go in reverse order, so this directory goes before _kept puts the file settings back
    // and before _stage.
    lqtest::TempDir _dir;
    Node* _scene = nullptr;  // the running scene's layer, as the game's scenes give it
    std::vector<std::string> _warnings;

private:
    engine::TargetPlatform _savedPlatform = engine::TargetPlatform::DESKTOP;
};

// --- the OK and confirmation dialogs

TEST_F(DialogManagerTest, ConfirmDialogHasYesOnTheRightAndNoOnTheLeft240ApartOnTheParentsCentre) {
    // The three panel sizes share one set of expected button sizes and screen positions: only the
    // panel and its message area follow the size passed in.
    const Size sizes[] = {{560, 400}, {480, 300}, {600, 520}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Node* dialog =
            dialogs()->createConfirmDialog(_scene, "続けますか？", nullptr, DialogManager::DIALOG_THEME_0, size);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getParent(), _scene);
        EXPECT_EQ(dialog->getName(), "DialogLayer");
        auto* panel = find<engine::ui::Layout>("TitleScene/DialogLayer/PanelDialog");
        auto* yes = find<Button>("TitleScene/DialogLayer/PanelDialog/ButtonOK");
        auto* no = find<Button>("TitleScene/DialogLayer/PanelDialog/ButtonCancel");
        // All three are dereferenced below, so a missing node has to end the test here.
        ASSERT_TRUE(panel && yes && no);
        EXPECT_EQ(panel->getContentSize(), size);
        EXPECT_EQ(yes->getContentSize(), Size(180, 96));
        EXPECT_EQ(no->getContentSize(), Size(180, 96));
        // On screen: centred on the parent (640 wide), yes right of no by 240.
        EXPECT_FLOAT_EQ(worldCentre(yes).x, 320.0f + 120.0f);
        EXPECT_FLOAT_EQ(worldCentre(no).x, 320.0f - 120.0f);
        EXPECT_FLOAT_EQ(worldCentre(panel).x, 320.0f);
        // Half the screen height of 1136, as 320 is half its width of 640.
        EXPECT_FLOAT_EQ(worldCentre(panel).y, 568.0f);
        EXPECT_TRUE(yes->isVisible() && yes->isEnabled());
        EXPECT_TRUE(no->isVisible() && no->isEnabled());
        EXPECT_EQ(yes->getTitleText(), "はい");
        EXPECT_EQ(no->getTitleText(), "いいえ");

        auto* message = find<engine::ui::Text>("TitleScene/DialogLayer/PanelDialog/TextMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), "続けますか？");
        // 30 from the left edge and 50 below the top: (30, 350) for the 560x400 panel.
        EXPECT_EQ(message->getPosition(), Vec2(30, size.height - 50));
        // For 560x400 this is 510 by 200, for 480x300 it is 430 by 100.
        EXPECT_EQ(message->getTextAreaSize(), Size(size.width - 50, size.height - 200));
        // Closed before the next size, or the paths above could find the old dialog instead of the
        // new one.
        dialogs()->closeDialog(_scene);
        EXPECT_EQ(_stage.find("DialogLayer"), nullptr);
    }
}

TEST_F(DialogManagerTest, ConfirmDialogHandlersOkSeesEveryPhaseDefaultCancelClosesWithUiCancel) {
    // Something of the scene's own under the dialog: a dialog is modal, so it must not be reached.
    auto* below = engine::ui::Layout::create();
    // Covers the whole screen, so a tap that the dialog lets through anywhere is counted.
    below->setContentSize(Size(640, 1136));
    below->setTouchEnabled(true);
    int belowTaps = 0;
    below->addClickEventListener([&](engine::Ref*) { ++belowTaps; });
    _scene->addChild(below);

    std::vector<TouchEventType> okPhases;
    dialogs()->createConfirmDialog(
        _scene, "タイトルに戻りますか？", [&](engine::Ref*, TouchEventType type) { okPhases.push_back(type); },
        DialogManager::DIALOG_THEME_0, Size(560, 400));
    // One tap is a press and a lift, which the handler sees as BEGAN and ENDED.
    ASSERT_TRUE(_stage.tap("DialogLayer/PanelDialog/ButtonOK"));
    // The handler given is attached as it is: it sees the press too, and the dialog stays until
    // it closes it.
    EXPECT_EQ(okPhases, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::ENDED}));
    EXPECT_NE(_stage.find("DialogLayer"), nullptr);
    // The closing sound belongs to the default cancel handler; pressing OK must not start it.
    EXPECT_FALSE(played("ui_cancel.wav"));
    _stage.tapAt(Vec2(320, 60));  // beside the panel, on the dimmed backdrop
    // The backdrop keeps the touch even outside the panel.
    EXPECT_EQ(belowTaps, 0);

    ASSERT_TRUE(_stage.tap("DialogLayer/PanelDialog/ButtonCancel"));
    // No handler for cancel was passed in, so the default one took the dialog off the scene.
    EXPECT_EQ(_stage.find("DialogLayer"), nullptr);
    EXPECT_TRUE(played("ui_cancel.wav"));
    _stage.frames(2);  // the removed dialog is let go with the frame's pool
    _stage.tapAt(Vec2(320, 60));
    // The same point now reaches the layer. This shows that the 0 above was the dialog's doing and
    // not a tap that would have missed anyway.
    EXPECT_EQ(belowTaps, 1);
}

TEST_F(DialogManagerTest, ConfirmDialogWithItsOwnCancelHandlerLeavesClosingToIt) {
    int cancels = 0;
    dialogs()->createConfirmDialog(
        _scene, "削除しますか？", nullptr,
        [&](engine::Ref*, TouchEventType type) {
            // The handler is called for the press too; without this check one tap would count as
            // 2.
            if (type == TouchEventType::ENDED) ++cancels;
        },
        DialogManager::DIALOG_THEME_0, Size(560, 400));
    ASSERT_TRUE(_stage.tap("DialogLayer/PanelDialog/ButtonCancel"));
    EXPECT_EQ(cancels, 1);
    // With a handler of the caller's own, neither the closing nor the sound is added to it, so the
    // caller has to do both.
    EXPECT_NE(_stage.find("DialogLayer"), nullptr);
    EXPECT_FALSE(played("ui_cancel.wav"));
}

TEST_F(DialogManagerTest, OKDialogShowsOneButtonAndItsTitleSpriteOnlyWhenNamed) {
    struct Case {
        const char* title;
        bool hasSprite;
    };
    // A frame of the dialog sheet, 64 points high, stands in for a title picture.
    const Case cases[] = {{"", false}, {"images/parts/common/common_dialog_btn1.png", true}};
    const Size size(500, 360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NE(
            dialogs()->createOKDialog(_scene, c.title, "保存しました", nullptr, DialogManager::DIALOG_THEME_0, size),
            nullptr);
        Node* sprite = _stage.find("DialogLayer/PanelDialog/SpriteTitle");
        // Compared as a yes or no, so that a sprite that appears without a title fails just like
        // one that is missing.
        ASSERT_EQ(sprite != nullptr, c.hasSprite);
        if (sprite) {
            EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
            // Half the panel's width and 64 below its top edge: (250, 296) in the panel's own
            // coordinates.
            EXPECT_EQ(sprite->getPosition(), Vec2(250, 360 - 64));
        }
        auto* ok = find<Button>("DialogLayer/PanelDialog/ButtonOK");
        auto* cancel = find<Button>("DialogLayer/PanelDialog/ButtonCancel");
        ASSERT_TRUE(ok && cancel);
        // Without a second button OK moves to the middle of the 500 wide panel.
        EXPECT_FLOAT_EQ(ok->getPositionX(), 250.0f);
        EXPECT_EQ(ok->getContentSize(), Size(180, 96));
        EXPECT_EQ(ok->getTitleText(), "OK");
        // The cancel button stays in the layout, so callers may still find it by name. It is
        // hidden and also disabled.
        EXPECT_FALSE(cancel->isVisible());
        EXPECT_FALSE(cancel->isEnabled());
        dialogs()->closeDialog(_scene);
    }
}

TEST_F(DialogManagerTest, ThemeChoosesFrameAndButtonPicturesAndUnknownThemesFallBackToTheFirst) {
    struct Case {
        // A plain int, so that the table can hold 3 and -1, which name no theme.
        int theme;
        const char* frame;
        const char* button;
    };
    const Case cases[] = {
        {0, "images/parts/common/common_dialog_frame1.png", "images/parts/common/common_dialog_btn1.png"},
        {1, "images/parts/common/common_dialog_frame2.png", "images/parts/common/common_dialog_btn2.png"},
        {2, "images/parts/common/common_dialog_frame3.png", "images/parts/common/common_dialog_btn3.png"},
        {3, "images/parts/common/common_dialog_frame1.png", "images/parts/common/common_dialog_btn1.png"},
        {-1, "images/parts/common/common_dialog_frame1.png", "images/parts/common/common_dialog_btn1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        const auto theme = static_cast<DialogManager::DialogTheme>(c.theme);
        dialogs()->createConfirmDialog(_scene, "", nullptr, theme, Size(560, 400));
        auto* panel = find<engine::ui::Layout>("DialogLayer/PanelDialog");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getBackGroundImageName(), c.frame);
        // PLIST means that the picture is a frame of a loaded sheet, not a file of its own.
        EXPECT_EQ(panel->getBackGroundImageResType(), engine::ui::TextureResType::PLIST);
        for (const char* name : {"ButtonOK", "ButtonCancel"}) {
            auto* button = dynamic_cast<Button*>(panel->getChildByName(name));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getNormalTextureName(), c.button);
            // The theme's frame picture doubles as the button's pressed and disabled look.
            EXPECT_EQ(button->getPressedTextureName(), c.frame);
            EXPECT_EQ(button->getDisabledTextureName(), c.frame);
        }
        // The next theme must not find this dialog under the same path.
        dialogs()->closeDialog(_scene);
    }
    // The placeholder sheet the layouts load has every theme's pictures.
    for (const std::string& line : _warnings) {
        EXPECT_EQ(line.find("common_dialog"), std::string::npos) << line;
    }
}

TEST_F(DialogManagerTest, ReachInOperationsChangeTheOpenDialogAndIgnoreAMissingOne) {
    // Without a dialog none of them does anything.
    dialogs()->setEnableButton(_scene, "ButtonOK", false);
    dialogs()->setVisibleButton(_scene, "ButtonOK", false);
    dialogs()->setTitleStringButton(_scene, "ButtonOK", "x");
    dialogs()->setMessage(_scene, "x");
    dialogs()->closeDialog(_scene);
    // A null parent is ignored as well, not just a parent without a dialog.
    dialogs()->setMessage(nullptr, "x");
    // The calls must not have created a dialog of their own either.
    EXPECT_EQ(_scene->getChildrenCount(), 0u);

    // The buttons and the message are changed after the dialog is built, by name, through the
    // parent it was opened on.
    dialogs()->createConfirmDialog(_scene, "読み込み中", nullptr, DialogManager::DIALOG_THEME_0, Size(560, 400));
    dialogs()->setEnableButton(_scene, "ButtonOK", false);
    dialogs()->setVisibleButton(_scene, "ButtonCancel", false);
    dialogs()->setTitleStringButton(_scene, "ButtonOK", "待つ");
    dialogs()->setMessage(_scene, "完了しました");
    dialogs()->setEnableButton(_scene, "ButtonNone", false);  // no such button: nothing

    auto* ok = find<Button>("DialogLayer/PanelDialog/ButtonOK");
    auto* cancel = find<Button>("DialogLayer/PanelDialog/ButtonCancel");
    auto* message = find<engine::ui::Text>("DialogLayer/PanelDialog/TextMessage");
    ASSERT_TRUE(ok && cancel && message);
    // Enabling and showing are separate: OK is disabled but still seen, while the cancel button is
    // hidden by its own call.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(ok->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(ok->getTitleText(), "待つ");
    EXPECT_EQ(message->getString(), "完了しました");
    // The new text has to stay in the font of the game settings.
    EXPECT_EQ(message->getFontName(), GameSettings::getInstance()->getFontPath());
}

TEST_F(DialogManagerTest, BrokenDialogLayoutShowsNothingAndSaysWhy) {
    // A layout of the test's own, found before the demo's, whose panel lacks the cancel button.
    lqtest::TempDir broken;
    // The same path and node names as the demo's layout, so the dialog code takes it for the real
    // one until it looks for ButtonCancel.
    broken.write("layers/DialogLayer.csb", R"({"Root": {"Kind": "Panel", "Name": "DialogLayer", "Children": [
        {"Kind": "Panel", "Name": "PanelDialog", "Children": [
            {"Kind": "Button", "Name": "ButtonOK"}, {"Kind": "Text", "Name": "TextMessage"}]}]}})");
    engine::FileUtils::getInstance().addSearchPath(broken.path(), true);
    EXPECT_EQ(dialogs()->createConfirmDialog(_scene, "?", nullptr, DialogManager::DIALOG_THEME_0, Size(560, 400)),
              nullptr);
    // A dialog that can't be completed must not leave a half-built layer on the scene, where it
    // would block touches.
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    ASSERT_FALSE(_warnings.empty());
    // The last warning has to name the missing node.
    EXPECT_NE(_warnings.back().find("ButtonCancel"), std::string::npos) << _warnings.back();
}

// --- the back key

TEST_F(DialogManagerTest, BackKeyClosesOnlyDialogsWithAnUsableCloseButton) {
    // What a case puts on the scene before the back key is tried.
    enum Open { INFO, CONFIG, CONFIRM, OK, HELP, AWARD_DISABLED, AWARD_HIDDEN, NOTHING };
    struct Case {
        const char* scene;
        Open open;
        bool result;  // a dialog is open
        // Whether the layer is removed. This goes together with the closing sound in the checks
        // below.
        bool closed;
    };
    // The result says that a dialog is open, not that it was closed. Confirmation and OK dialogs
    // give true and stay, since they wait for an answer, and so does a page whose close button is
    // disabled or hidden. What counts as open depends on the scene's name: CONFIG is closed in
    // NovelScene but not noticed in TitleScene.
    const Case cases[] = {
        {"TitleScene", INFO, true, true},
        {"TitleScene", CONFIRM, true, false},
        {"TitleScene", OK, true, false},
        {"TitleScene", NOTHING, false, false},
        {"TitleScene", CONFIG, false, false},  // not one the title's back key looks for
        {"NovelScene", CONFIG, true, true},
        {"NovelScene", INFO, false, false},
        {"NovelScene", CONFIRM, true, false},
        {"GameScene", CONFIG, true, true},
        {"GameScene", AWARD_DISABLED, true, false},
        {"GameScene", AWARD_HIDDEN, true, false},
        {"ChapterScene", HELP, true, true},
        {"LoadingScene", CONFIG, false, false},
    };
    // A help or award page, as the scenes that own them build them: a panel with a close button.
    auto closablePage = [this](const char* name, bool enabled, bool visible) {
        // The names have to match what the back key looks for: the page by the name passed in,
        // then PanelDialog, then ButtonClose. No layout file is needed for this.
        auto* page = engine::ui::Layout::create();
        page->setName(name);
        auto* panel = engine::ui::Layout::create();
        panel->setName("PanelDialog");
        auto* close = Button::create();
        close->setName("ButtonClose");
        close->setEnabled(enabled);
        close->setVisible(visible);
        panel->addChild(close);
        page->addChild(panel);
        _scene->addChild(page);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << static_cast<int>(c.open));
        _scene->removeAllChildren();
        _stage.frames(1);  // lets the last case's dialog go with the frame's pool
        // Otherwise the closing sound of an earlier case would still be listed and make played()
        // true.
        engine::AudioEngine::stopAll();
        // One layer plays all the scenes, simply by being renamed.
        _scene->setName(c.scene);
        const Size size(560, 400);
        switch (c.open) {
            case INFO:
                dialogs()->createInfoDialog(_scene, DialogManager::DIALOG_THEME_0);
                break;
            case CONFIG:
                dialogs()->createConfigDialog(_scene, DialogManager::DIALOG_THEME_0);
                break;
            case CONFIRM:
                dialogs()->createConfirmDialog(_scene, "?", nullptr, DialogManager::DIALOG_THEME_0, size);
                break;
            case OK:
                dialogs()->createOKDialog(_scene, "", "!", nullptr, DialogManager::DIALOG_THEME_0, size);
                break;
            case HELP:
                closablePage("HelpLayer", true, true);
                break;
            case AWARD_DISABLED:
                closablePage("AwardLayer", false, true);
                break;
            case AWARD_HIDDEN:
                closablePage("AwardLayer", true, false);
                break;
            case NOTHING:
                break;
        }
        // Counted after the dialog is opened, so a closed one brings the count down by 1 and a
        // case with NOTHING compares 0 with 0.
        const std::size_t before = _scene->getChildrenCount();
        EXPECT_EQ(dialogs()->closeNonConfirmDialog(_scene), c.result);
        EXPECT_EQ(_scene->getChildrenCount(), c.closed ? before - 1 : before);
        // A dialog that stays open must stay silent too.
        EXPECT_EQ(played("ui_cancel.wav"), c.closed);
    }
    EXPECT_FALSE(dialogs()->closeNonConfirmDialog(nullptr));
}

// --- the settings dialog

TEST_F(DialogManagerTest, ConfigDialogStartsFromTheGameStateAndPreviewsSoundsOnRelease) {
    GameManager* game = GameManager::getInstance();
    // Set before the dialog is created, because it takes its starting positions from these values:
    // 0.3 puts the slider at 30 percent.
    game->setConfigBgmVolume(0.3f);
    game->setConfigSeVolume(0.55f);
    game->setConfigVoiceVolume(1.0f);
    game->setConfigFlashDisabled(true);
    game->setConfigHighPerformance(false);
    ASSERT_NE(dialogs()->createConfigDialog(_scene, DialogManager::DIALOG_THEME_0), nullptr);

    const struct {
        const char* slider;
        int percent;
    } starts[] = {{"SliderBgm", 30}, {"SliderSe", 55}, {"SliderVoice", 100}};
    for (const auto& s : starts) {
        auto* slider = find<engine::ui::Slider>(std::string("ConfigLayer/PanelDialog/") + s.slider);
        ASSERT_NE(slider, nullptr) << s.slider;
        EXPECT_EQ(slider->getPercent(), s.percent) << s.slider;
    }
    EXPECT_TRUE(find<engine::ui::CheckBox>("ConfigLayer/PanelDialog/CheckFlash")->isSelected());
    EXPECT_FALSE(find<engine::ui::CheckBox>("ConfigLayer/PanelDialog/CheckPerformance")->isSelected());

    AudioManager* audio = AudioManager::getInstance();
    // A tap at a quarter of the width sets 25 percent, which reaches the audio manager as 0.25 at
    // once.
    tapSlider("ConfigLayer/PanelDialog/SliderSe", 0.25f);
    EXPECT_FLOAT_EQ(audio->getSeVolume(), 0.25f);
    // One tap gives one preview, played at the new volume and not at the stored 0.55.
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].first, "hirameki.wav");
    EXPECT_FLOAT_EQ(sounds()[0].second, 0.25f);

    tapSlider("ConfigLayer/PanelDialog/SliderVoice", 0.75f);
    ASSERT_EQ(sounds().size(), 2u);
    EXPECT_EQ(sounds()[1].first, "girl01.wav");
    EXPECT_FLOAT_EQ(sounds()[1].second, 0.75f);
    EXPECT_FLOAT_EQ(game->getConfigVoiceVolume(), 1.0f);  // stored only when the dialog closes

    // The music volume changes right away in the audio manager, while the game's own value stays
    // at 0.3 until the dialog is closed.
    tapSlider("ConfigLayer/PanelDialog/SliderBgm", 0.5f);
    EXPECT_FLOAT_EQ(audio->getBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(game->getConfigBgmVolume(), 0.3f);
    // Still the starting value, although the effect volume in use has been 0.25 since the first
    // tap.
    EXPECT_FLOAT_EQ(game->getConfigSeVolume(), 0.55f);
    EXPECT_NE(_stage.find("ConfigLayer"), nullptr);
}

TEST_F(DialogManagerTest, ConfigDialogCloseAppliesSavesAndSetsTheFrameIntervalAtOnce) {
    struct Case {
        // The setting before the dialog opens. The test taps the checkbox once, so the setting
        // ends up as the opposite.
        bool highBefore;
        double interval;  // seconds, after the close
    };
    // High performance stands for 60 frames a second and the normal setting for 30. The first case
    // switches it on and expects 1/60, the second switches it off and expects 1/30.
    const Case cases[] = {{false, 1.0 / 60.0}, {true, 1.0 / 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highBefore);
        GameManager* game = GameManager::getInstance();
        game->setConfigHighPerformance(c.highBefore);
        game->setConfigFlashDisabled(false);
        // Set to the interval that fits the old setting, so that the value checked after the close
        // has to come from the dialog.
        engine::Director::getInstance().setAnimationInterval(c.highBefore ? 1.0 / 60.0 : 1.0 / 30.0);
        ASSERT_TRUE(SaveManager::getInstance()->writeCommonData());  // as at a first start
        ASSERT_NE(dialogs()->createConfigDialog(_scene, DialogManager::DIALOG_THEME_0), nullptr);

        // Three different volumes, so that two values stored in each other's place would show.
        tapSlider("ConfigLayer/PanelDialog/SliderBgm", 0.2f);
        tapSlider("ConfigLayer/PanelDialog/SliderSe", 0.4f);
        tapSlider("ConfigLayer/PanelDialog/SliderVoice", 0.9f);
        // Flash starts as not disabled in both cases, so one tap turns it on.
        ASSERT_TRUE(_stage.tap("ConfigLayer/PanelDialog/CheckFlash"));
        ASSERT_TRUE(_stage.tap("ConfigLayer/PanelDialog/CheckPerformance"));
        EXPECT_EQ(game->getConfigHighPerformance(), c.highBefore);  // nothing applied before the close

        ASSERT_TRUE(_stage.tap("ConfigLayer/PanelDialog/ButtonClose"));
        EXPECT_EQ(_stage.find("ConfigLayer"), nullptr);
        EXPECT_TRUE(played("ui_cancel.wav"));
        // The new rate applies with the close and doesn't wait for a restart.
        EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(), c.interval);
        EXPECT_FLOAT_EQ(game->getConfigBgmVolume(), 0.2f);
        EXPECT_FLOAT_EQ(game->getConfigSeVolume(), 0.4f);
        EXPECT_FLOAT_EQ(game->getConfigVoiceVolume(), 0.9f);
        EXPECT_TRUE(game->getConfigFlashDisabled());
        EXPECT_EQ(game->getConfigHighPerformance(), !c.highBefore);
        EXPECT_FLOAT_EQ(AudioManager::getInstance()->getBgmVolume(), 0.2f);
        EXPECT_FLOAT_EQ(AudioManager::getInstance()->getSeVolume(), 0.4f);

        // A restart: the common save brings the same settings back.
        SaveManager::deleteInstance();
        // The game manager goes as well, so that the values checked below can't be left over in
        // memory.
        GameManager::deleteInstance();
        engine::AutoreleasePool::getInstance().clear();
        ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
        // Reading fills the save record; this second step carries its values over into the new
        // game manager.
        ASSERT_TRUE(SaveManager::getInstance()->setInstanceFromCommonData());
        // The old pointer went with the deleted instance and has to be fetched again.
        game = GameManager::getInstance();
        EXPECT_FLOAT_EQ(game->getConfigBgmVolume(), 0.2f);
        EXPECT_FLOAT_EQ(game->getConfigSeVolume(), 0.4f);
        EXPECT_FLOAT_EQ(game->getConfigVoiceVolume(), 0.9f);
        EXPECT_TRUE(game->getConfigFlashDisabled());
        EXPECT_EQ(game->getConfigHighPerformance(), !c.highBefore);
        // The second case checks for ui_cancel.wav again, and the first case's track would satisfy
        // that.
        engine::AudioEngine::stopAll();
    }
}

TEST_F(DialogManagerTest, ConfigDialogClosedBeforeAnyCommonSaveStillSavesItsValues) {
    // No record has been read or written yet: the settings must not be lost to a fresh one.
    ASSERT_EQ(SaveManager::getInstance()->getSaveCommonData(), nullptr);
    ASSERT_NE(dialogs()->createConfigDialog(_scene, DialogManager::DIALOG_THEME_0), nullptr);
    tapSlider("ConfigLayer/PanelDialog/SliderVoice", 0.1f);
    // The setting is off in a fresh game, so one tap switches it on, as the record read back below
    // confirms.
    ASSERT_TRUE(_stage.tap("ConfigLayer/PanelDialog/CheckPerformance"));
    ASSERT_TRUE(_stage.tap("ConfigLayer/PanelDialog/ButtonClose"));

    // The game manager may stay this time, because the checks read the save record itself.
    SaveManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    ASSERT_NE(common, nullptr);
    EXPECT_FLOAT_EQ(common->getConfigVoiceVolume(), 0.1f);
    EXPECT_TRUE(common->getConfigHighPerformance());
    EXPECT_EQ(common->getChapterUnlockedList()[101], 2);  // still a proper first record
}

// --- the information dialog

TEST_F(DialogManagerTest, InfoDialogShowsTheLicencesWithAMarginAndOpensStorePages) {
    // Longer than the view, so that it scrolls.
    std::string license = "Lanternquill\n";
    // Forty short lines make the page taller than the view, which the scrolling checks below
    // depend on.
    for (int i = 1; i <= 40; ++i) license += "Library " + std::to_string(i) + ": zlib License\n";
    // A line far wider than the box: it wraps inside it, the page does not grow sideways.
    license += std::string(40, 'W') + " " + std::string(40, 'W') + "\n";
    // Replaces the short text from SetUp. It has to be written before the dialog is created, since
    // that is when the text is read.
    _dir.write("data/license.txt", license);
    StoreHost host;
    PlatformEx::NativeBridge::setHost(&host);
    engine::Application::setTargetPlatform(engine::TargetPlatform::ANDROID);
    // The second theme, so the button picture expected further down is common_dialog_btn2.png.
    ASSERT_NE(dialogs()->createInfoDialog(_scene, DialogManager::DIALOG_THEME_1), nullptr);

    auto* scroll = find<engine::ui::ScrollView>("GameInfoLayer/PanelDialog/ScrollViewCopyright");
    auto* text = find<engine::ui::Text>("GameInfoLayer/PanelDialog/ScrollViewCopyright/TextCopyright");
    ASSERT_TRUE(scroll && text);
    EXPECT_EQ(text->getString(), license);
    // The text is not placed in the scroll view's container directly but on a page between the
    // two, which provides the margin.
    Node* page = text->getParent();
    const Vec2 offset = text->getPosition();
    // The text's offset is repeated on the opposite side: the page is as large as the text plus
    // twice the offset in each direction.
    EXPECT_EQ(page->getContentSize(),
              Size(text->getContentSize().width + 2 * offset.x, text->getContentSize().height + 2 * offset.y));
    EXPECT_EQ(page->getParent(), scroll->getInnerContainer());
    // Even with the 40 letter words the page must fit the view's width, as it scrolls vertically
    // only.
    EXPECT_LE(page->getContentSize().width, scroll->getContentSize().width);
    EXPECT_EQ(scroll->getDirection(), engine::ui::ScrollView::Direction::VERTICAL);
    // Without this the check of the scroll position would prove little: a page shorter than the
    // view has nothing to scroll.
    ASSERT_GT(page->getContentSize().height, scroll->getContentSize().height);  // the layout's font is there
    EXPECT_EQ(scroll->getInnerContainerSize().height, page->getContentSize().height);
    // Scrolled to the top: the page's top edge on the view's top edge.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y,
                    scroll->getContentSize().height - scroll->getInnerContainerSize().height);
    EXPECT_EQ(scroll->getBackGroundImageName(), "images/parts/common/common_dialog_btn2.png");
    EXPECT_FALSE(scroll->isSwallowTouches());
    EXPECT_EQ(scroll->getScrollBarColor(), engine::Color3B(166, 166, 166));
    EXPECT_FLOAT_EQ(scroll->getScrollBarWidth(), 8.0f);
    EXPECT_EQ(scroll->getScrollBarPositionFromCornerForVertical(), Vec2(12, 12));
    EXPECT_EQ(scroll->getScrollBarPositionFromCornerForHorizontal(), Vec2(12, 12));

    ASSERT_TRUE(_stage.tap("GameInfoLayer/PanelDialog/ButtonQuindle"));
    ASSERT_TRUE(_stage.tap("GameInfoLayer/PanelDialog/ButtonPelmora"));
    EXPECT_EQ(host.pages, (std::vector<std::string>{GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_QUINDLE),
                                                    GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_PELMORA)}));
    // The comparison above would still pass if the settings gave one address for both, so this
    // rules that out.
    EXPECT_NE(host.pages[0], host.pages[1]);
    EXPECT_NE(_stage.find("GameInfoLayer"), nullptr);  // the dialog stays for the other page

    ASSERT_TRUE(_stage.tap("GameInfoLayer/PanelDialog/ButtonClose"));
    EXPECT_EQ(_stage.find("GameInfoLayer"), nullptr);
    EXPECT_TRUE(played("ui_cancel.wav"));
}

TEST_F(DialogManagerTest, InfoDialogShowsTheLanguagesOwnLicenceCopyInItsFont) {
    // Each Chinese variant has its own copy below lang/ and its code. Japanese has none here and
    // so gets the common text written in SetUp.
    _dir.write("lang/zh-Hans/data/license.txt", "字体与程序库的许可\n");
    _dir.write("lang/zh-Hant/data/license.txt", "字型與程式庫的授權\n");
    struct Case {
        const char* code;
        const char* text;   // the copy shown
        const char* font;
    };
    const Case cases[] = {
        {"ja", "Fonts: SIL Open Font License 1.1\n", "fonts/x.ttf"},
        {"zh-Hans", "字体与程序库的许可\n", "lang/zh-Hans/fonts/x.ttf"},
        {"zh-Hant", "字型與程式庫的授權\n", "lang/zh-Hant/fonts/x.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        _dir.write(c.font, "");   // any file: the dialog only names it
        // The bare font name is resolved for the language set here: x.ttf becomes
        // lang/zh-Hans/fonts/x.ttf for zh-Hans and fonts/x.ttf for ja.
        GameSettings::setLanguageCode(c.code);
        GameSettings::getInstance()->setOtherFontPath("x.ttf");
        ASSERT_NE(dialogs()->createInfoDialog(_scene, DialogManager::DIALOG_THEME_0), nullptr);
        auto* text = find<engine::ui::Text>("GameInfoLayer/PanelDialog/ScrollViewCopyright/TextCopyright");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_EQ(text->getFontName(), c.font);
        // Taken off the scene directly, so that the next language's dialog is the one found under
        // this path.
        _scene->removeChildByName("GameInfoLayer");
    }
    // The code is set on the class, not on an instance, so it is put back here and not left to the
    // fixture.
    GameSettings::setLanguageCode("");
}

}  // namespace
