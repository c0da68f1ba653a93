// Playing a layout's timeline.
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Frame positions are sums of float steps: a frame reached to within this is reached.
constexpr double FRAME_EPSILON = 1e-4;

// Maps linear progress t between two keys to eased progress. With rate 2 and t = 0.5, "In" gives
// 0.25 and "Out" about 0.71. Step stays at 0, which holds the first key's value until the next key
// is reached.
float ease(Timeline::Ease kind, float rate, float t) {
    switch (kind) {
        case Timeline::Ease::LINEAR:
            return t;
        case Timeline::Ease::STEP:
            return 0.0f;
        case Timeline::Ease::IN:
            return std::pow(t, rate);
        case Timeline::Ease::OUT:
            return std::pow(t, 1.0f / rate);
        case Timeline::Ease::IN_OUT: {
            // Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75
            // gives 0.875.
            const float u = t * 2.0f;
            return u < 1.0f ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2.0f - u, rate);
        }
    }
    return t;
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Writes one property to the node. Numeric properties use the blended values in v, while
// visibility and sprite frames can't be blended and come straight from stepKey, the key in force.
void applyKey(Node& node, Timeline::Property property, const float* v, const Timeline::KeyFrame& stepKey) {
    switch (property) {
        case Timeline::Property::POSITION:
            node.setPosition(v[0], v[1]);
            break;
        case Timeline::Property::SCALE:
            node.setScale(v[0], v[1]);
            break;
        case Timeline::Property::ROTATION:
            node.setRotation(v[0]);
            break;
        case Timeline::Property::OPACITY:
            node.setOpacity(toByte(v[0]));
            break;
        case Timeline::Property::COLOR:
            node.setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2])));
            break;
        case Timeline::Property::ANCHOR:
            node.setAnchorPoint(Vec2(v[0], v[1]));
            break;
        case Timeline::Property::VISIBLE:
            node.setVisible(stepKey.flag);
            break;
        case Timeline::Property::SPRITE_FRAME:
            node.setDisplayFrameName(stepKey.text);
            break;
    }
}

}  // namespace

Timeline* Timeline::create() {
    auto* timeline = new Timeline();
    timeline->autorelease();
    return timeline;
}

// Keys may arrive in any order, but applyFrame needs them sorted. The stable sort keeps keys on
// the same frame in the order given, so the later one wins once that frame is reached.
void Timeline::addTrack(Track track) {
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
    if (!track.keys.empty()) _duration = std::max(_duration, track.keys.back().frame);
    _tracks.push_back(std::move(track));
}

// Names are unique: adding one again replaces the earlier range in place.
void Timeline::addAnimationInfo(const AnimationInfo& info) {
    for (AnimationInfo& existing : _animations) {
        if (existing.name == info.name) {
            existing = info;
            return;
        }
    }
    _animations.push_back(info);
}

bool Timeline::isAnimationInfoExists(const std::string& name) const {
    return std::any_of(_animations.begin(), _animations.end(), [&](const AnimationInfo& a) { return a.name == name; });
}

Timeline::AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
    for (const AnimationInfo& a : _animations) {
        if (a.name == name) return a;
    }
    // An unknown name gives the range 0 to 0, which looks like a real one. Callers that must tell
    // them apart check isAnimationInfoExists first, as play does.
    return AnimationInfo{name, 0, 0};
}

void Timeline::setFrameRate(float framesPerSecond) {
    if (framesPerSecond > 0.0f) _frameRate = framesPerSecond;
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, _duration, loop); }

// The start is clamped to the timeline and the end is raised to the start if it lies before it.
// The end may exceed the duration, in which case tracks hold their last key.
void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    _startFrame = std::clamp(startFrame, 0, std::max(0, _duration));
    _endFrame = std::max(_startFrame, endFrame);
    _frame = _startFrame;
    _loop = loop;
    _playing = true;
    _freshStart = true;
    // Each jump of the play head changes this number, which is how step and fireCallbacksBetween
    // notice that a call-back restarted or paused the timeline.
    ++_generation;
    if (_target) applyFrame(static_cast<float>(_frame));
}

void Timeline::play(const std::string& animationName, bool loop) {
    if (!isAnimationInfoExists(animationName)) return;
    const AnimationInfo info = getAnimationInfo(animationName);
    gotoFrameAndPlay(info.startFrame, info.endFrame, loop);
}

void Timeline::gotoFrameAndPause(int frame) {
    _frame = std::clamp(frame, 0, std::max(0, _duration));
    _playing = false;
    ++_generation;
    if (_target) applyFrame(static_cast<float>(_frame));
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(_frame + FRAME_EPSILON)); }

void Timeline::setAnimationEndCallFunc(const std::string& animationName, std::function<void()> callback) {
    if (!isAnimationInfoExists(animationName)) return;
    // Call-backs are filed under the animation's end frame as it is now, so the animation must be
    // defined first. They fire when the head reaches that frame, whichever animation is playing.
    auto& callbacks = _frameEndCallbacks[getAnimationInfo(animationName).endFrame];
    for (auto& entry : callbacks) {
        if (entry.first == animationName) {
            entry.second = std::move(callback);
            return;
        }
    }
    callbacks.emplace_back(animationName, std::move(callback));
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Shows the current frame at once instead of waiting for the first step. This also catches up
    // on a jump made before there was a target.
    if (target) applyFrame(static_cast<float>(_frame));
}

void Timeline::fireCallbacksBetween(float from, float to, bool includeFrom) {
    // Call-backs may start another animation or remove the layout: take them first, and stop
    // at once when one of them restarted the play head.
    std::vector<std::function<void()>> due;
    for (const auto& [frame, callbacks] : _frameEndCallbacks) {
        const double f = frame;
        // The range excludes its start and includes its end, so moving from 9.5 to 10 fires frame
        // 10 and the next step from 10 does not fire it again.
        const bool after = includeFrom ? f + FRAME_EPSILON >= from : f > from + FRAME_EPSILON;
        if (after && f <= to + FRAME_EPSILON) {
            for (const auto& entry : callbacks) {
                if (entry.second) due.push_back(entry.second);
            }
        }
    }
    if (due.empty()) return;
    // A call-back may drop the last other reference to this timeline, and the members are still
    // read after it returns.
    RefPtr<Timeline> keep(this);
    const unsigned generation = _generation;
    for (auto& callback : due) {
        callback();
        if (_generation != generation || !_target) return;
    }
}

// Advances the head by dt seconds, poses the nodes and then fires call-backs, so a call-back sees
// the tree already in its new pose.
double Timeline::step(double dt) {
    if (!_playing || !_target) return 0.0;
    RefPtr<Timeline> keep(this);
    const double previous = _frame;
    // Call-backs fire for the frames the head moves onto, not the one it starts on; only an
    // empty range (start = end) ends on its start frame.
    const bool includeStart = _freshStart && _startFrame == _endFrame;
    _freshStart = false;
    _frame += dt * _frameRate * _speed;

    if (_frame + FRAME_EPSILON < _endFrame) {
        applyFrame(static_cast<float>(_frame));
        fireCallbacksBetween(static_cast<float>(previous), static_cast<float>(_frame), includeStart);
        return 0.0;
    }

    // Reached the end of what is played.
    const double overshoot = std::max(0.0, _frame - _endFrame);
    // The head is put exactly on the end frame, so the final pose is shown and end call-backs fire
    // even when a long step jumps past it.
    _frame = _endFrame;
    applyFrame(static_cast<float>(_endFrame));
    const unsigned generation = _generation;
    fireCallbacksBetween(static_cast<float>(previous), static_cast<float>(_endFrame), includeStart);
    if (_generation != generation || !_target) return 0.0;  // a call-back started something else
    if (_lastFrameCallback) {
        auto callback = _lastFrameCallback;
        callback();
        if (_generation != generation || !_target) return 0.0;
    }
    if (_loop && _endFrame > _startFrame) {
        const double length = _endFrame - _startFrame;
        // The surplus carries over to keep loops in time: for a range of 10 to 20, a head at 23.5
        // continues at 13.5. The modulo handles a step longer than the whole range.
        _frame = _startFrame + std::fmod(overshoot, length);
        applyFrame(static_cast<float>(_frame));
        fireCallbacksBetween(static_cast<float>(_startFrame), static_cast<float>(_frame), false);
    } else if (!_loop) {
        _playing = false;
    }
    return 0.0;
}

void Timeline::applyFrame(float frame) {
    if (!_target) return;
    for (const Track& track : _tracks) {
        if (track.keys.empty()) continue;
        Node* node = track.nodePath.empty() ? _target : findNodeByPath(_target, track.nodePath);
        if (!node) continue;
        const auto& keys = track.keys;
        // The last key at or before the frame.
        std::size_t i = 0;
        while (i + 1 < keys.size() && keys[i + 1].frame <= frame + FRAME_EPSILON) ++i;
        const KeyFrame& a = keys[i];
        // Holds a key's value after the last key, before the first one and exactly on a key. It
        // also covers a head a hair short of a key the search already accepted, where progress
        // would come out slightly negative.
        if (i + 1 >= keys.size() || frame <= a.frame) {
            applyKey(*node, track.property, a.values, a);
            continue;
        }
        const KeyFrame& b = keys[i + 1];
        // The next key lies strictly after this one here, since the search moves past keys sharing
        // a frame, so the divisor is not zero. At frame 15 between keys at 10 and 20, progress is
        // 0.5 before easing.
        const float t = ease(a.ease, a.rate, (frame - a.frame) / static_cast<float>(b.frame - a.frame));
        float v[3];
        for (int k = 0; k < 3; ++k) v[k] = a.values[k] + (b.values[k] - a.values[k]) * t;
        applyKey(*node, track.property, v, a);
    }
}

}  // namespace engine
