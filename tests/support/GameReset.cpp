// The one reset of the game's singletons that every test fixture shares.
#include "tests/support/GameReset.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/FontCache.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/DialManager.h"
#include "game/escape/ItemManager.h"
#include "game/front/DialogManager.h"
#include "game/front/LoadingScene.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"
#include "game/story/ScriptActions.h"
#include "game/story/ScriptManager.h"

namespace lqtest {

void resetGame() {
    // Users before what they use: the story player's actions and listeners reach the script
    // actions, the saves, the items and the game state.
    NovelManager::deleteInstance();
    ScriptActions::deleteInstance();
    ScriptManager::deleteInstance();
    DialogManager::deleteInstance();
    SaveManager::deleteInstance();
    ItemManager::deleteInstance();
    DialManager::deleteInstance();
    AudioManager::deleteInstance();
    engine::AudioEngine::end();
    GameManager::deleteInstance();
    GameSettings::deleteInstance();
    GameSettings::setLanguageCode("");
    engine::FontCache::getInstance().setFallbackFont("");  // set by the language file
    LoadingScene::clearSceneFactories();
    engine::LayoutReader::purgeCache();
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace lqtest
