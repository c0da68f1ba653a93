// The in-game menu the story and escape scenes share, on the demo game's layout: one at a time,
// each scene's help, and the question before the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/front/DialogManager.h"
#include "game/front/GameMenu.h"
#include "tests/support/GameReset.h"
#include "tests/support/TestStage.h"

namespace {

// Drives the menu through simulated taps on a stage and checks what the callbacks count and which
// nodes remain. Each test opens the menu on the shared host layer, then reaches its buttons by
// node path from the stage, so the paths must match the node names in the layouts. SetUp points
// the file search at the demo content before any menu opens, and TearDown puts the earlier search
// paths back.
class GameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        _savedPaths = files.getSearchPaths();
        files.setSearchPaths({LQ_CONTENT_DIR});
        // Layouts cached under other search paths would otherwise be reused in place of the demo
        // game's.
        engine::LayoutReader::purgeCache();
        _host = engine::Layer::create();
        _stage.add(_host);
    }
    void TearDown() override {
        lqtest::resetGame();
        engine::FileUtils::getInstance().setSearchPaths(_savedPaths);
    }

    // Null both when no node has this path and when the node there is not a button.
    engine::ui::Button* button(const std::string& path) const {
        return dynamic_cast<engine::ui::Button*>(_stage.find(path));
    }

    lqtest::TestStage _stage;
    engine::Node* _host = nullptr;
    std::vector<std::string> _savedPaths;
};

}  // namespace

TEST_F(GameMenuTest, OneMenuAtATimeWithTheScenesHelpAbove) {
    int helps = 0;
    GameMenu::Options options;
    options.helpKey = "menu_help_game";
    options.helpText = "遊び方";
    options.onHelp = [&helps] { ++helps; };
    options.zOrder = 7;
    engine::Node* menu = GameMenu::open(_host, options);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 7);
    EXPECT_EQ(GameMenu::open(_host, options), nullptr);  // one at a time
    engine::ui::Button* help = button("GameMenuLayer/PanelDialog/ButtonHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getTitleText(), "遊び方");
    ASSERT_TRUE(_stage.tap("GameMenuLayer/PanelDialog/ButtonHelp"));
    EXPECT_EQ(helps, 1);

    ASSERT_TRUE(_stage.tap("GameMenuLayer/PanelDialog/ButtonClose"));
    // The closed menu must leave the host, since open refuses while one is there; the next open
    // relies on this.
    EXPECT_EQ(_host->getChildByName(GameMenu::NAME), nullptr);
    options.helpVisible = false;  // the story's menu outside a debate
    ASSERT_NE(GameMenu::open(_host, options), nullptr);
    // The button stays in the tree and is only hidden, so the lookup still finds it.
    EXPECT_FALSE(button("GameMenuLayer/PanelDialog/ButtonHelp")->isVisible());
}

TEST_F(GameMenuTest, BackToTheTitleAsksAndYesTakesOneAnswer) {
    int leaves = 0;
    GameMenu::Options options;
    options.onBackToTitle = [&leaves] { ++leaves; };
    options.questionSize = engine::Size(540, 300);
    ASSERT_NE(GameMenu::open(_host, options), nullptr);
    ASSERT_TRUE(_stage.tap("GameMenuLayer/PanelDialog/ButtonTitle"));
    EXPECT_EQ(leaves, 0);  // asked first
    ASSERT_NE(_host->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
    ASSERT_TRUE(_stage.tap("DialogLayer/PanelDialog/ButtonOK"));
    EXPECT_EQ(leaves, 1);
    // After the answer the dialog is still in the tree with both buttons disabled, so neither a
    // second yes nor a late cancel can follow.
    EXPECT_FALSE(button("DialogLayer/PanelDialog/ButtonOK")->isEnabled());
    EXPECT_FALSE(button("DialogLayer/PanelDialog/ButtonCancel")->isEnabled());
    // The tap's own result is left unchecked; what counts is that leaves stays at 1.
    _stage.tap("DialogLayer/PanelDialog/ButtonOK");
    EXPECT_EQ(leaves, 1);
}
