// Scene replacement with a transition: fade through a colour, cross-fade, tiled fade.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// Runs for a duration between the outgoing scene (the one running when it was made) and the
// incoming one, then hands over to the incoming scene. Touches are off while it runs.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    double getDuration() const { return _duration; }
    float getProgress() const { return _progress; }  // 0–1
    void setProgress(float progress) { _progress = progress; }

protected:
    bool initWithDuration(double seconds, Scene* scene);
    void finish();

    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    double _duration = 0.0;
    float _progress = 0.0f;
};

// Fades the outgoing scene to a colour over the first half, then the incoming one in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(double seconds, Scene* scene);
    static TransitionFade* create(double seconds, Scene* scene, const Color3B& color);
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    float getOverlayOpacity() const;  // 0–1 of the colour over the scene shown now

private:
    Color3B _fadeColor = Color3B::BLACK;
};

// The incoming scene shows through the outgoing one as it fades out.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(double seconds, Scene* scene);
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
};

// The outgoing scene vanishes tile by tile from the bottom-left corner to the top-right one.
class TransitionFadeTR : public TransitionScene {
public:
    static constexpr int TILES_X = 12;
    static constexpr int TILES_Y = 16;
    static TransitionFadeTR* create(double seconds, Scene* scene);
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    std::vector<Rect> getRemainingTiles() const;  // the outgoing scene's tiles still shown
};

}  // namespace engine
