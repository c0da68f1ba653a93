// A layout's timeline: key frames of node properties played as one action on the layout's root,
// with named animations (frame ranges), end-of-animation call-backs and a last-frame call-back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;

class Timeline : public Action {
public:
    static constexpr float DEFAULT_FRAME_RATE = 60.0f;  // frames per second at speed 1

    enum class Property { POSITION, SCALE, ROTATION, OPACITY, COLOR, VISIBLE, SPRITE_FRAME, ANCHOR };
    enum class Ease { LINEAR, STEP, IN, OUT, IN_OUT };

    struct KeyFrame {
        int frame = 0;
        float values[3] = {0, 0, 0};  // x/y, rotation, opacity, r/g/b: by property
        bool flag = false;            // visibility
        std::string text;             // sprite frame or picture name
        Ease ease = Ease::LINEAR;     // towards the next key
        float rate = 2.0f;            // of IN, OUT and IN_OUT
    };
    struct Track {
        std::string nodePath;  // below the root, "" for the root itself
        Property property = Property::POSITION;
        std::vector<KeyFrame> keys;  // sorted by frame
    };
    struct AnimationInfo {
        std::string name;
        int startFrame = 0;
        int endFrame = 0;
    };

    static Timeline* create();

    // --- content (the layout reader fills it)
    void addTrack(Track track);
    void addAnimationInfo(const AnimationInfo& info);
    bool isAnimationInfoExists(const std::string& name) const;
    AnimationInfo getAnimationInfo(const std::string& name) const;  // a zero range when absent
    void setDurationInFrames(int frames) { _duration = frames; }
    int getDurationInFrames() const { return _duration; }
    void setFrameRate(float framesPerSecond);
    float getFrameRate() const { return _frameRate; }
    void setTimeSpeed(float speed) { _speed = speed > 0 ? speed : 1.0f; }

    // --- playing
    void gotoFrameAndPlay(int startFrame, bool loop);  // to the end of the timeline
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void play(const std::string& animationName, bool loop);  // does nothing for an unknown name
    void gotoFrameAndPause(int frame);
    void pause() {
        _playing = false;
        ++_generation;
    }
    void resume() {
        _playing = true;
        ++_generation;
    }
    bool isPlaying() const { return _playing; }
    bool isLoop() const { return _loop; }
    int getCurrentFrame() const;
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }

    // Called each time the play head reaches the named animation's last frame.
    void setAnimationEndCallFunc(const std::string& animationName, std::function<void()> callback);
    // Called each time the play head reaches the end frame of what is being played.
    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }

    // --- Action
    void startWithTarget(Node* target) override;
    bool isDone() const override { return false; }  // stays on its node to be played again
    double step(double dt) override;
    double getDuration() const override { return INFINITE_DURATION; }

    // Sets every track's property for a frame (between keys it interpolates).
    void applyFrame(float frame);

private:
    Timeline() = default;
    void fireCallbacksBetween(float from, float to, bool includeFrom);

    std::vector<Track> _tracks;
    std::vector<AnimationInfo> _animations;
    std::map<int, std::vector<std::pair<std::string, std::function<void()>>>> _frameEndCallbacks;
    std::function<void()> _lastFrameCallback;
    int _duration = 0;
    float _frameRate = DEFAULT_FRAME_RATE;
    float _speed = 1.0f;
    int _startFrame = 0;
    int _endFrame = 0;
    double _frame = 0.0;  // the play head, in frames
    bool _playing = false;
    bool _loop = false;
    bool _freshStart = false;  // the start frame's call-backs are still to fire
    unsigned _generation = 0;  // grows each time the play head is set: call-backs that do so end the step
};

}  // namespace engine
