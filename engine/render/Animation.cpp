// Frame animation.
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Holds a list of frames with a delay and loop count, and plays it on a sprite over an action's
// normalised time. An Animation retains its frames and an Animate retains its Animation, so each
// destructor releases what was taken. During a run, begin() must come before apply(): it resets
// the shown index and may keep the sprite's current frame, which restore() later puts back and
// lets go.
Animation::~Animation() {
    for (SpriteFrame* frame : _frames) frame->release();
}

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                                             unsigned loops) {
    auto* animation = new Animation();
    animation->initWithSpriteFrames(frames, delayPerFrame, loops);
    animation->autorelease();
    return animation;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    // Frames are appended to those already held, and a frame listed twice is retained and released
    // twice.
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    _delayPerUnit = std::max(0.0f, delayPerFrame);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    _frames.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (texture) addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
}

double Animation::getDuration() const {
    return static_cast<double>(_delayPerUnit) * static_cast<double>(_frames.size());
}

Animate* Animate::create(Animation* animation) {
    // The constructor dereferences its argument, so null becomes an empty animation: duration 0,
    // and apply() returns early.
    auto* animate = new Animate(animation ? animation : Animation::create());
    animate->autorelease();
    return animate;
}

// The length is computed once, here; frames added to the animation later do not lengthen this
// action.
Animate::Animate(Animation* animation)
    : TimedAction(animation->getDuration() * animation->getLoops()), _animation(animation) {
    _animation->retain();
}

Animate::~Animate() {
    if (_originalFrame) _originalFrame->release();
    _animation->release();
}

void Animate::begin(Node& target) {
    // No frame has index -1, so the first apply() of a run sets its frame even when that is frame
    // 0.
    _shownIndex = -1;
    if (_originalFrame) _originalFrame->release();
    _originalFrame = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(&target); sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        if (_originalFrame) _originalFrame->retain();
    }
}

void Animate::apply(Node& target, float t) {
    auto* sprite = dynamic_cast<Sprite*>(&target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    if (t >= 1.0f) {
        // The end shows the last frame, or the frame from before when it is to be restored.
        if (_originalFrame) {
            restore();
        } else {
            sprite->setSpriteFrame(frames.back());
        }
        return;
    }
    // With 4 frames and 2 loops count is 8; t = 0.625 gives unit 5, which wraps to index 1 in the
    // second loop.
    const double count = static_cast<double>(frames.size()) * _animation->getLoops();
    // Frame k shows from k × delay on; the small margin keeps k exact when t lands on a boundary.
    const auto unit = static_cast<std::size_t>(std::floor(t * count + 1e-6));
    const int index = static_cast<int>(unit % frames.size());
    if (index == _shownIndex) return;
    _shownIndex = index;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)]);
}

// Clearing the pointer makes a second call harmless, as when stop() follows an end that already
// restored.
void Animate::restore() {
    if (!_originalFrame) return;
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setSpriteFrame(_originalFrame);
    _originalFrame->release();
    _originalFrame = nullptr;
}

void Animate::stop() {
    // Comes before the base class's stop() because restore() needs getTarget().
    restore();
    TimedAction::stop();
}

}  // namespace engine
