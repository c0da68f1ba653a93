// The story commands the player hands to the story scene: items, the evidence button, lives,
// and the names the scene does not know, which must not stall the story.
#include <initializer_list>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/save/SaveCommonData.h"
#include "game/story/EventData.h"
#include "tests/game/story_scene/NovelSceneTest.h"

namespace {

class NovelSceneCommandsTest : public NovelSceneTest {
protected:
    void SetUp() override {
        NovelSceneTest::SetUp();
        writeScene(101, R"({"Command": "talk", "Args": ["", "せりふ"]})");
        ASSERT_TRUE(
            ItemManager::getInstance()->readItemsJson(R"({"Items": [{"No": 3}, {"No": 4}, {"No": 5}, {"No": 7}]})"));
    }
    static std::vector<int> items(int group) {
        std::vector<int> numbers;
        for (const auto& item : ItemManager::getInstance()->getItemList(group)) numbers.push_back(item->getNo());
        return numbers;
    }
};

}  // namespace

TEST_F(NovelSceneCommandsTest, ItemsGoToTheNamedGroupAndLosingTheSelectedOneClearsIt) {
    ASSERT_NE(enter(), nullptr);
    GameManager::getInstance()->setChapterNo(1);
    EXPECT_TRUE(run("item_get", {"3"}));
    EXPECT_TRUE(run("item_get", {"4", "2"}));
    EXPECT_TRUE(run("item_get", {"5"}));
    EXPECT_EQ(items(0), (std::vector<int>{3, 5}));  // no group: group 0, not the current character's
    EXPECT_EQ(items(2), (std::vector<int>{4}));

    GameManager* game = GameManager::getInstance();
    game->setSelectedItemNo(5);
    EXPECT_TRUE(run("item_lost", {"3"}));
    EXPECT_EQ(game->getSelectedItemNo(), 5);
    EXPECT_TRUE(run("item_lost", {"5"}));
    EXPECT_EQ(game->getSelectedItemNo(), 0);
    EXPECT_TRUE(items(0).empty());

    game->setSelectedItemNo(4);
    EXPECT_TRUE(run("item_reset"));
    EXPECT_TRUE(items(2).empty());
    EXPECT_EQ(game->getSelectedItemNo(), 0);
}

TEST_F(NovelSceneCommandsTest, EvidenceButtonFollowsItsFlag) {
    ASSERT_NE(enter(), nullptr);
    struct Case {
        const char* flag;
        bool shown;
    };
    const Case cases[] = {{"true", true}, {"false", false}, {"1", true}, {"0", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_TRUE(run("evidence_button", {c.flag}));
        EXPECT_EQ(node("PanelMenu/ButtonEvidence")->isVisible(), c.shown);
    }
}

TEST_F(NovelSceneCommandsTest, DamageIsSavedAndDrawnThenTheHeartsRefill) {
    setPart(9, SaveData::SCENE_TYPE_NOVEL_SECOND);
    ASSERT_NE(enter(), nullptr);
    GameManager* game = GameManager::getInstance();
    game->setPlayerLife(3);

    EXPECT_TRUE(run("life_damage"));
    EXPECT_EQ(game->getPlayerLife(), 2);
    ASSERT_NE(SaveManager::getInstance()->getSaveCommonData(), nullptr);
    EXPECT_EQ(SaveManager::getInstance()->getSaveCommonData()->getPlayerLife(), 2);
    EXPECT_TRUE(run("life_apply"));
    EXPECT_FALSE(_layer->getLifeFlag(3));
    EXPECT_TRUE(_layer->getLifeFlag(2));
    // The burst stands on the heart just lost.
    engine::Node* burst = node("PanelHeader/DamageParticle");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), node("PanelHeader/SpriteLife3")->getPosition());
    EXPECT_TRUE(run("life_check"));  // a heart is left: no game over

    // Lives are unlimited: the next frame refills them.
    _stage->frames(1);
    EXPECT_EQ(game->getPlayerLife(), 3);
    EXPECT_TRUE(_layer->getLifeFlag(3));
    // ... and keeps how they were drawn before: the lost heart empty.
    EXPECT_FALSE(_layer->getLifeFlagBeforeRefill(3));
    EXPECT_TRUE(_layer->getLifeFlagBeforeRefill(2));

    // More damage than hearts stops at 0; with all hearts full the burst marks the middle one.
    EXPECT_TRUE(run("life_damage", {"5"}));
    EXPECT_EQ(game->getPlayerLife(), 0);
    _stage->frames(1);
    node("PanelHeader")->removeChildByName("DamageParticle");
    EXPECT_TRUE(run("life_apply", {"true"}));
    ASSERT_NE(node("PanelHeader/DamageParticle"), nullptr);
    EXPECT_EQ(node("PanelHeader/DamageParticle")->getPosition(), node("PanelHeader/SpriteLife2")->getPosition());
}

TEST_F(NovelSceneCommandsTest, EveryCommandOfTheSceneIsKnownAndOthersAreNot) {
    ASSERT_NE(enter(), nullptr);
    for (const char* command : {"argument_start", "argument_show", "argument_label", "argument_hide", "argument_end",
                                "criminal_show", "frame_view", "frame_open", "frame_close", "tutorial"}) {
        EXPECT_TRUE(_layer->hasNovelCommand(command)) << command;
    }
    // A name no table has is not the scene's: the player reports it, and the story goes on.
    EXPECT_FALSE(_layer->hasNovelCommand("no_such_command"));
    EXPECT_TRUE(run("no_such_command"));
}

TEST_F(NovelSceneCommandsTest, UnknownCommandInAStoryPassesOnToTheNextLine) {
    writeScene(101, R"({"Command": "no_such_command"}, {"Command": "item_get", "Args": ["7"]},
                       {"Command": "talk", "Args": ["", "次のせりふ"]})");
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), 2);
    EXPECT_EQ(items(0), std::vector<int>{7});
    EXPECT_TRUE(warned("no_such_command"));
}
