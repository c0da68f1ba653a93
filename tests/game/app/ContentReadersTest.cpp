// Every reader of a JSON content file takes every file of the JSON test suite without a crash,
// and none of the suite's must-fail files fills its table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "engine/layout/LayoutReader.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/DialManager.h"
#include "game/escape/ItemManager.h"
#include "game/story/SceneData.h"
#include "tests/support/GameReset.h"
#include "tests/support/TestStage.h"

// Runs the text of every suite file through all the readers in turn and checks the results only
// for files that must fail. The managers live through the whole loop, so each file meets whatever
// the earlier ones left in them. A stage frame after each file frees the nodes and scenes made for
// it, and the game is reset at the end.
TEST(ContentReaders, EveryJsonReaderSurvivesTheJsonTestSuite) {
    const std::string folder = std::string(LQ_TESTDATA_DIR) + "/json-test-suite/test_parsing/";
    const std::vector<std::string> names = engine::FileUtils::listDirectory(folder);
    // An empty or partly copied folder would let the loop pass without testing much.
    ASSERT_GT(names.size(), 300u);
    engine::setWarningSink([](const std::string&) {});  // thousands of expected complaints
    lqtest::TestStage stage;
    GameManager* game = GameManager::getInstance();
    AudioManager* audio = AudioManager::getInstance();
    ItemManager* items = ItemManager::getInstance();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_TRUE(engine::FileUtils::readFile(folder + name, text, engine::json::MAX_CONTENT_FILE_BYTES));
        // The suite marks files that a parser must reject with "n_". For the others survival is
        // enough, since valid JSON such as a lone number need not be a usable table.
        const bool mustFail = name.compare(0, 2, "n_") == 0;
        // Each result is stored first so that every reader runs; calls joined by || would stop at
        // the first true.
        const bool characters = game->readCharactersJson(text);
        const bool settings = game->readSettingsJson(text);
        const bool dials = DialManager::getInstance()->readDialsJson(text);
        const bool language = game->readLanguageJson(text);
        const bool sounds = audio->readAudioList(text, "suite.json");
        const bool itemList = items->readItemsJson(text);
        OrvaneNovel::SceneData* scene = OrvaneNovel::SceneData::create();
        const bool sceneRead = scene->readSceneJson(text);
        engine::Node* layout = engine::LayoutReader::createNodeFromString(text, name);
        if (mustFail) {
            EXPECT_FALSE(characters || settings || dials || language || sounds || itemList || sceneRead);
            EXPECT_EQ(layout, nullptr);
        }
        stage.frames(1);  // let the pool take what the readers made
    }
    engine::setWarningSink(nullptr);
    lqtest::resetGame();
}
