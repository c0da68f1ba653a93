// The story player's way to the loading scene, the story scene and the dialogs.
#include "game/story_scene/NovelFrontEnd.h"

#include "engine/scene/Scene.h"
#include "game/front/DialogManager.h"
#include "game/front/LoadingScene.h"
#include "game/story_scene/NovelScene.h"

// Connects the story player to scenes and dialogs through the FrontEnd interface, so that the
// player needs no include of them. One shared instance is handed to the player by install; from
// then on the player's requests arrive as virtual calls. Scene requests build a scene and set up
// the layer inside it, while dialog requests pass on to DialogManager, with a fixed theme where a
// dialog is opened.
NovelFrontEnd& NovelFrontEnd::getInstance() {
    static NovelFrontEnd instance;
    return instance;
}

void NovelFrontEnd::install() { NovelManager::getInstance()->setFrontEnd(&getInstance()); }

engine::Scene* NovelFrontEnd::createLoadingScene(int nextSceneType, bool saved) {
    engine::Scene* scene = LoadingScene::createScene();
    // The layer is looked up by name below the scene. A scene that was not built, or one without
    // that layer, gives null to the caller.
    auto* layer = scene ? dynamic_cast<LoadingScene*>(scene->getChildByName(LoadingScene::NODE_NAME)) : nullptr;
    if (!layer) return nullptr;
    // The target and the saved flag are set before setupScene, so that the setup can rely on both.
    // The cast checks no range: the number must be a valid NextSceneType.
    layer->setNextSceneType(static_cast<LoadingScene::NextSceneType>(nextSceneType));
    layer->setIsSaved(saved);
    layer->setupScene();
    return scene;
}

engine::Scene* NovelFrontEnd::createNovelScene() { return NovelScene::createScene(); }

// Wires the buttons of a scene from createNovelScene, which does not do so itself. A null scene or
// one without the story layer is left alone.
void NovelFrontEnd::prepareNovelScene(engine::Scene* scene) {
    if (!scene) return;
    if (auto* layer = dynamic_cast<NovelScene*>(scene->getChildByName(NovelScene::NODE_NAME))) layer->asyncLoadScenes();
}

void NovelFrontEnd::createOKDialog(engine::Node* parent, const std::string& title, const std::string& message,
                                   const TouchHandler& onOK, const engine::Size& size) {
    DialogManager::getInstance()->createOKDialog(parent, title, message, onOK, DialogManager::DIALOG_THEME_0, size);
}

void NovelFrontEnd::createConfirmDialog(engine::Node* parent, const std::string& message, const TouchHandler& onOK,
                                        const TouchHandler& onCancel, const engine::Size& size) {
    DialogManager::getInstance()->createConfirmDialog(parent, message, onOK, onCancel, DialogManager::DIALOG_THEME_0,
                                                      size);
}

void NovelFrontEnd::closeDialog(engine::Node* parent) { DialogManager::getInstance()->closeDialog(parent); }

void NovelFrontEnd::setTitleStringButton(engine::Node* parent, const std::string& button, const std::string& title) {
    DialogManager::getInstance()->setTitleStringButton(parent, button, title);
}
