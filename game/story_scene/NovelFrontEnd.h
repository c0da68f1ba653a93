// What the story player reaches above story/: the loading and story scenes it leaves for and
// the dialogs it opens, given by the story scene's folder, which may include front/.
#pragma once

#include <string>

#include "game/story/NovelManager.h"

class NovelFrontEnd : public NovelManager::FrontEnd {
public:
    // One for the whole game; the player keeps a plain pointer to it.
    static NovelFrontEnd& getInstance();
    // Installs it on the player (again after the player was recreated).
    static void install();

    engine::Scene* createLoadingScene(int nextSceneType, bool saved) override;
    engine::Scene* createNovelScene() override;
    void prepareNovelScene(engine::Scene* scene) override;
    void createOKDialog(engine::Node* parent, const std::string& title, const std::string& message,
                        const TouchHandler& onOK, const engine::Size& size) override;
    void createConfirmDialog(engine::Node* parent, const std::string& message, const TouchHandler& onOK,
                             const TouchHandler& onCancel, const engine::Size& size) override;
    void closeDialog(engine::Node* parent) override;
    void setTitleStringButton(engine::Node* parent, const std::string& button, const std::string& title) override;
};
