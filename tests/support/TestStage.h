// A headless stage for tests: a running scene at 640 × 1136, no drawing, and a clock the test
// drives in whole frames.
#pragma once

#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace lqtest {

class TestStage {
public:
    explicit TestStage(float frameInterval = 1.0f / 60.0f);
    ~TestStage();
    TestStage(const TestStage&) = delete;
    TestStage& operator=(const TestStage&) = delete;

    engine::Scene* scene() const;
    engine::Node* add(engine::Node* node);  // a child of the running scene

    // Runs whole frames until `seconds` have passed (a part frame counts as a frame).
    void advance(float seconds);
    void frames(int count);
    float getFrameInterval() const { return _dt; }

    // Touches in design points; one touch id at a time.
    void touchBegin(const engine::Vec2& point);
    void touchMove(const engine::Vec2& point);
    void touchEnd();
    void tapAt(const engine::Vec2& point);
    bool tap(const std::string& path);  // the centre of the node at PATH ("A/B")
    void backKey();

    engine::Node* find(const std::string& path) const;  // names joined by "/", depth-first

private:
    float _dt;
    engine::Touch* _touch = nullptr;  // retained while a touch is down
};

}  // namespace lqtest
