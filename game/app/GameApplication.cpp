// Launch and the trips to the background and back.
#include "game/app/GameApplication.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "game/app/ApplicationHooks.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/DialManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"
#include "game/front/SaveFailureNotice.h"
#include "game/front/TitleScene.h"
#include "game/platform/NativeBridge.h"
#include "game/save/SaveManager.h"
#include "game/story_scene/NovelFrontEnd.h"
#include "game/story_scene/NovelScene.h"

engine::Size GameApplication::_designResolutionSize(640.0f, 1136.0f);
std::string GameApplication::_imagesPath = "images/16-9";
bool GameApplication::_is43 = false;
std::string GameApplication::_languageCode;
GameApplication* GameApplication::_instance = nullptr;

namespace {

// The phone layout and the 4:3 one.
const engine::Size TALL_DESIGN(640.0f, 1136.0f);
const engine::Size SQUARE_DESIGN(768.0f, 1024.0f);

// The figures warmed for the story's first scenes: (character, expression).
const int PRELOAD_FIGURES[][2] = {{1, 1}, {1, 4}, {1, 5}, {1, 6}, {1, 11}, {2, 1},
                                  {2, 6}, {3, 1}, {4, 1}, {4, 6}, {4, 11}};

const char* const PRELOAD_KEY = "GameApplication.preload";

}  // namespace

GameApplication* GameApplication::create() {
    delete _instance;  // a second start replaces the first object
    return new GameApplication();
}

GameApplication* GameApplication::getInstance() { return _instance; }

GameApplication::GameApplication() { _instance = this; }

GameApplication::~GameApplication() {
    engine::Director::getInstance().getScheduler()->unschedule(PRELOAD_KEY, this);
    if (_instance == this) _instance = nullptr;
}

GameApplication::Resolution GameApplication::chooseResolution(engine::TargetPlatform platform,
                                                              const engine::Size& frameSize) {
    using engine::ResolutionPolicy;
    switch (platform) {
        case engine::TargetPlatform::ANDROID:
            return {TALL_DESIGN, ResolutionPolicy::SHOW_ALL, "images/16-9", false};
        case engine::TargetPlatform::IPHONE:
            if (frameSize.height >= 1136.0f) return {TALL_DESIGN, ResolutionPolicy::NO_BORDER, "images/16-9", false};
            return {SQUARE_DESIGN, ResolutionPolicy::SHOW_ALL, "images/4-3", true};
        case engine::TargetPlatform::IPAD:
            return {SQUARE_DESIGN, ResolutionPolicy::SHOW_ALL, "images/4-3", true};
        case engine::TargetPlatform::DESKTOP:
            break;
    }
    return {TALL_DESIGN, ResolutionPolicy::NO_BORDER, "images/16-9", false};
}

void GameApplication::setUpView() {
    engine::Director& director = engine::Director::getInstance();
    if (!director.getView()) {
        auto view = std::make_unique<engine::View>(TALL_DESIGN);
        view->setWindowTitle("Lanternquill");
        director.setView(std::move(view));
    }
    director.setDisplayStats(false);

    engine::View* view = director.getView();
    const Resolution resolution = chooseResolution(getTargetPlatform(), view->getFrameSize());
    view->setDesignResolutionSize(resolution.designSize.width, resolution.designSize.height, resolution.policy);
    _imagesPath = resolution.imagesPath;
    _is43 = resolution.is43;
    _designResolutionSize = view->getDesignResolutionSize();

    // A relative name is found under the image directory, then at the content root, then
    // under "images".
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchResolutionsOrder({_imagesPath});
    const std::vector<std::string> roots = files.getSearchPaths();
    for (const std::string& root : roots) {
        files.addSearchPath(root + _imagesPath);
        files.addSearchPath(root + "images");
    }
}

void GameApplication::connectGame() {
    GameManager::getInstance()->setHooks(&ApplicationHooks::getInstance());
    NovelFrontEnd::install();
}

void GameApplication::loadTables() {
    GameManager* game = GameManager::getInstance();
    game->readCharactersFile();
    game->readSettingsFile();
    ItemManager::getInstance()->readItemsFile();
    DialManager::getInstance()->readDialsFile();
    AudioManager::getInstance()->readAudioListFile("data/audio.json");
    game->readLanguageFile();
}

bool GameApplication::applicationDidFinishLaunching() {
    setUpView();

    _languageCode = PlatformEx::NativeBridge::getLanguageCode();
    GameSettings::setLanguageCode(_languageCode);

    connectGame();
    loadTables();

    // The saves. A common save that does not read is a first start: one that is missing, and
    // one that exists but is damaged, which the save manager has moved aside (never written
    // over) with a notice for the title to show.
    GameManager* game = GameManager::getInstance();
    SaveManager* saves = SaveManager::getInstance();
    saves->removeStaleFiles();
    if (saves->readCommonData()) {
        game->sendAnalyticsEvent("GameApplication", "アプリ", "起動", "継続", 0);
    } else {
        if (!saves->writeCommonData()) saves->tellWriteFailed();
        game->setChapterNo(1);
        game->sendAnalyticsEvent("GameApplication", "アプリ", "起動", "新規", 0);
    }
    saves->setInstanceFromCommonData();
    saves->setSaveDataNo(1);
    saves->readSaveData();
    saves->setInstanceFromData();

    engine::Director::getInstance().setAnimationInterval(game->getConfigHighPerformance() ? 1.0 / 60.0 : 1.0 / 30.0);
    // The loading scene builds the story and escape scenes through these once a chapter starts.
    NovelScene::registerSceneFactory();
    GameScene::registerSceneFactory();
    runFirstScene();
    // A save that cannot be written (a full disk, say) is told on whichever scene runs then.
    SaveFailureNotice::install();
    // The title's first frames are light (a fade from black), and the player spends seconds on
    // the title before any of these is needed: they are built there, not before the first frame.
    schedulePreload();
    return true;
}

std::vector<std::string> GameApplication::preloadLayouts() {
    std::vector<std::string> names = {TitleScene::CHAPTER_SELECT_FILE};
    char name[96];
    for (const auto& figure : PRELOAD_FIGURES) {
        std::snprintf(name, sizeof name, "images/characters/char%02d/char%02d_%02d.csb", figure[0], figure[0],
                      figure[1]);
        names.emplace_back(name);
    }
    return names;
}

void GameApplication::preloadResource() {
    // Built once and let go with the frame's pool: what stays is the cached files and pictures.
    for (const std::string& name : preloadLayouts()) engine::LayoutReader::createNode(name);
    _preloadNext = _preloadQueue.size();
}

void GameApplication::schedulePreload() {
    _preloadQueue = preloadLayouts();
    _preloadNext = 0;
    engine::Director& director = engine::Director::getInstance();
    _preloadAfterFrame = director.getTotalFrames();
    director.getScheduler()->schedule([this](float) { preloadStep(); }, this, 0.0f,
                                      engine::Scheduler::REPEAT_FOREVER, 0.0f, false, PRELOAD_KEY);
}

void GameApplication::preloadStep() {
    engine::Director& director = engine::Director::getInstance();
    // The scheduler runs before the frame is drawn: the first frame is left alone. One layout a
    // frame keeps each frame's share to one picture's decoding (a figure is a few milliseconds).
    if (director.getTotalFrames() <= _preloadAfterFrame + 1) return;
    if (_preloadNext < _preloadQueue.size()) engine::LayoutReader::createNode(_preloadQueue[_preloadNext++]);
    if (_preloadNext >= _preloadQueue.size()) director.getScheduler()->unschedule(PRELOAD_KEY, this);
}

void GameApplication::runFirstScene() {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = TitleScene::createScene();
    if (!director.getRunningScene()) director.runWithScene(engine::Scene::create());
    director.replaceScene(engine::TransitionFade::create(FIRST_SCENE_FADE, scene));
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    AudioManager* audio = AudioManager::getInstance();
    if (audio->isPlayingBgm()) audio->pauseBgm(0.0f);
    // The common save takes the time and the play time.
    GameManager* game = GameManager::getInstance();
    const int now = static_cast<int>(std::time(nullptr));
    game->setLastDateTime(now);
    SaveManager* saves = SaveManager::getInstance();
    if (saves->getSaveCommonData()) saves->storeCommonData(SaveManager::COMMON_PROGRESS, now);
    if (!saves->writeCommonData()) saves->tellWriteFailed();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    AudioManager::getInstance()->resumeBgm(1.0f);
    // An open story scene renews the lives regained while the game was away, and saves them.
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (auto* story = running ? dynamic_cast<NovelScene*>(running->getChildByName(NovelScene::NODE_NAME)) : nullptr) {
        story->renewLifeFromTime();
    }
}
