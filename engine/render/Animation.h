// Frame animation: sprite frames shown one after another, and the action that plays them.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    Animation() = default;
    ~Animation() override;

    // delayPerFrame in seconds; loops ≥ 1. Null frames are left out.
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                                             unsigned loops = 1);
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& file);  // the whole picture; missing files are skipped
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return _loops; }
    // When set, the sprite shows its frame from before the animation once it ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    double getDuration() const;  // seconds of one loop

private:
    std::vector<SpriteFrame*> _frames;  // each retained
    float _delayPerUnit = 0.1f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Plays an animation on a Sprite; lasts frames × delay × loops. Frame k of a loop shows from
// k × delay on. On any other node it does nothing for its duration.
class Animate : public TimedAction {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    Animation* getAnimation() const { return _animation; }
    void stop() override;

protected:
    void begin(Node& target) override;
    void apply(Node& target, float t) override;

private:
    explicit Animate(Animation* animation);
    void restore();

    Animation* _animation;                  // retained
    SpriteFrame* _originalFrame = nullptr;  // retained while running
    int _shownIndex = -1;
};

}  // namespace engine
