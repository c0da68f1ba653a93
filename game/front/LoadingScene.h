// The loading scene between the big scenes: it builds the next scene once it is itself on
// screen, lets it prepare, closes its spinner and fades on; a "saved" badge when a save was
// just made.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

class LoadingScene : public engine::Layer {
public:
    enum NextSceneType {
        NEXT_SCENE_TITLE = 0,
        NEXT_SCENE_NONE = 1,   // the initial value: builds nothing
        NEXT_SCENE_NOVEL = 2,  // the story scene
        NEXT_SCENE_GAME = 9,   // the escape scene
    };

    // How a scene type is built: `create` makes the scene (autoreleased; null when it cannot);
    // `prepare`, when set, finds its layer and lets it prepare (its asyncLoadScenes), told the
    // loading scene for its settings (GameStageLogoSkip). The story and escape scenes register
    // theirs, so this folder never includes theirs.
    struct SceneFactory {
        std::function<engine::Scene*()> create;
        std::function<void(engine::Scene* scene, const LoadingScene& loading)> prepare;
    };

    static constexpr const char* NODE_NAME = "LoadingScene";
    static constexpr const char* LAYOUT_FILE = "LoadingScene.csb";
    static constexpr float SPIN_SPEED = 360.0f;  // degrees a second
    static constexpr float MOVE_FADE = 0.5f;     // seconds, the fade to the next scene

    // A scene holding one initialised loading layer named "LoadingScene" (autoreleased).
    static engine::Scene* createScene();
    static LoadingScene* create();

    // The factory of a scene type whose scene (T::createScene) holds one layer of type T named
    // T::NODE_NAME: `prepare` gets that layer before the scene is shown.
    template <typename T>
    static SceneFactory layerFactory(std::function<void(T& layer, const LoadingScene& loading)> prepare) {
        SceneFactory factory;
        factory.create = [] { return T::createScene(); };
        factory.prepare = [prepare](engine::Scene* scene, const LoadingScene& loading) {
            if (!scene) return;
            if (auto* layer = dynamic_cast<T*>(scene->getChildByName(T::NODE_NAME))) prepare(*layer, loading);
        };
        return factory;
    }

    // Replaces the way `type` is built; an empty `create` removes it. The title (type 0) is
    // built in.
    static void setSceneFactory(NextSceneType type, SceneFactory factory);
    static void clearSceneFactories();  // back to the title alone

    LoadingScene() = default;
    ~LoadingScene() override;

    // --- properties
    virtual engine::Node* getMainNode() const { return _mainNode.get(); }
    virtual void setMainNode(engine::Node* node) { _mainNode.reset(node); }
    virtual NextSceneType getNextSceneType() const { return _nextSceneType; }
    virtual void setNextSceneType(NextSceneType type) { _nextSceneType = type; }
    virtual engine::Scene* getNextSceneObj() const { return _nextSceneObj.get(); }
    virtual void setNextSceneObj(engine::Scene* scene) { _nextSceneObj.reset(scene); }
    virtual bool getIsSaved() const { return _isSaved; }
    virtual void setIsSaved(bool saved) { _isSaved = saved; }
    virtual bool getIsEndedTransitionDidFinish() const { return _isEndedTransitionDidFinish; }
    virtual void setIsEndedTransitionDidFinish(bool ended) { _isEndedTransitionDidFinish = ended; }
    virtual bool getIsEndLoadScene() const { return _isEndLoadScene; }
    virtual void setIsEndLoadScene(bool ended) { _isEndLoadScene = ended; }
    virtual bool getIsViewNextButton() const { return _isViewNextButton; }
    virtual void setIsViewNextButton(bool shown) { _isViewNextButton = shown; }
    virtual bool getGameStageLogoSkip() const { return _gameStageLogoSkip; }
    virtual void setGameStageLogoSkip(bool skip) { _gameStageLogoSkip = skip; }

    // --- life cycle
    bool init() override;
    // Call after IsSaved is set and before the transition to this scene.
    void setupScene();
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // The next scene by NextSceneType; null (with a content warning) for a type nobody builds,
    // in which case the player is told and the title is built instead.
    engine::Scene* createNextScene();
    void asyncLoadScene(engine::Scene* scene);
    void endLoadingAnimation();
    void moveToNextScene();

private:
    // The notice that the next scene cannot be shown; its OK goes back to the title.
    void tellNoNextScene();
    void backToTitle();

    engine::RefPtr<engine::Node> _mainNode;
    NextSceneType _nextSceneType = NEXT_SCENE_NONE;
    engine::RefPtr<engine::Scene> _nextSceneObj;
    bool _isSaved = false;
    bool _isEndedTransitionDidFinish = false;
    bool _isEndLoadScene = false;
    bool _isViewNextButton = false;
    bool _gameStageLogoSkip = false;
};
