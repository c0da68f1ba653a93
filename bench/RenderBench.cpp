// Drawing benchmarks at the phone's 640 × 1136 with the software renderer: a new message line,
// a line while it types, and a busy story frame built from engine parts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchScenes.h"
#include "engine/actions/Composites.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace {

constexpr int FRAME_WIDTH = 640;
constexpr int FRAME_HEIGHT = 1136;
constexpr float FRAME_TIME = 1.0f / 60;
constexpr float LETTER_INTERVAL = 0.05f;  // seconds per letter, the game's default
constexpr float MESSAGE_FONT_SIZE = 28.0f;
const char* const FONT = "fonts/ipag.ttf";

// A running scene drawn into a memory frame, as a headless run of the game has it.
class DrawingStage {
public:
    DrawingStage() {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({LQ_BENCH_CONTENT_DIR, std::string(LQ_BENCH_CONTENT_DIR) + "/images"});
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setView(std::make_unique<engine::View>(engine::Size(FRAME_WIDTH, FRAME_HEIGHT)));
        director.getView()->setDesignResolutionSize(FRAME_WIDTH, FRAME_HEIGHT, engine::ResolutionPolicy::SHOW_ALL);
        _renderer = engine::SdlRenderer::createHeadless(FRAME_WIDTH, FRAME_HEIGHT);
        director.setRenderer(_renderer.get());
        director.runWithScene(engine::Scene::create());
        director.mainLoop(FRAME_TIME);  // the scene change takes effect
    }
    ~DrawingStage() {
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setRenderer(nullptr);
    }
    DrawingStage(const DrawingStage&) = delete;
    DrawingStage& operator=(const DrawingStage&) = delete;

    bool ready() const { return _renderer != nullptr; }
    engine::Scene* scene() const { return engine::Director::getInstance().getRunningScene(); }

private:
    std::unique_ptr<engine::SdlRenderer> _renderer;
};

engine::Label* makeMessageLabel(const std::string& text) {
    engine::Label* label =
        engine::Label::createWithTTF(text, FONT, MESSAGE_FONT_SIZE, engine::Size(580, 0), engine::TextHAlignment::LEFT);
    label->setTextColor(engine::Color4B::WHITE);
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(engine::Vec2(30, 300));
    return label;
}

// Letters appear one by one, 0.05 s apart, and the line starts over after it has stood a while,
// so every measured frame has letters fading in.
void startTyping(engine::Label* label) {
    const int count = label->getStringLength();
    const double cycle = LETTER_INTERVAL * count + 0.5;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* letter = label->getLetter(i);
        if (!letter) continue;
        letter->setOpacity(0);
        const double before = LETTER_INTERVAL * i;
        letter->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::Wait::create(before),
            engine::FadeTo::create(LETTER_INTERVAL, 255),
            engine::Wait::create(cycle - before - LETTER_INTERVAL),
            engine::FadeTo::create(0, 0),
        })));
    }
}

// A new 60-letter line laid out and drawn: the letters' picture is made afresh each time.
void BM_MessageNewLine(benchmark::State& state) {
    DrawingStage stage;
    if (!stage.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Two different lines taken in turn, so each iteration changes the text.
    const std::string lines[2] = {bench::makeJapaneseLine(60), bench::makeJapaneseLine(60, 7)};
    engine::Label* label = makeMessageLabel(lines[1]);
    stage.scene()->addChild(label);
    engine::Director& director = engine::Director::getInstance();
    int turn = 0;
    for (auto _ : state) {
        label->setString(lines[turn]);
        turn ^= 1;
        director.drawScene();
    }
    state.counters["letters"] = label->getStringLength();
}

// One frame (update and drawing) while a 60-letter line types out in the message window.
void BM_MessageTyping(benchmark::State& state) {
    DrawingStage stage;
    if (!stage.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine::Label* label = makeMessageLabel(bench::makeJapaneseLine(60));
    stage.scene()->addChild(label);
    startTyping(label);
    engine::Director& director = engine::Director::getInstance();
    director.mainLoop(FRAME_TIME);
    for (auto _ : state) director.mainLoop(FRAME_TIME);
}

// A busy story frame: background, two character figures, the message window with its name plate,
// 60 letters typing and a particle effect over the stage.
void BM_BusyStoryFrame(benchmark::State& state) {
    DrawingStage stage;
    if (!stage.ready()) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine::Scene* scene = stage.scene();
    engine::Sprite* background = engine::Sprite::create("images/16-9/bg/teahouse.png");
    if (!background->getTexture()) {
        state.SkipWithError("the demo content's pictures are missing");
        return;
    }
    background->setPosition(engine::Vec2(FRAME_WIDTH / 2.0f, FRAME_HEIGHT / 2.0f));
    scene->addChild(background);

    const char* const figures[] = {"images/characters/char01/char01_01.png", "images/characters/char02/char02_01.png"};
    const float figureX[] = {170.0f, 470.0f};
    bool pictures = true;
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* figure = engine::Sprite::create(figures[i]);
        pictures = pictures && figure->getTexture();
        figure->setAnchorPoint(engine::Vec2(0.5f, 0));
        figure->setPosition(engine::Vec2(figureX[i], 180));
        scene->addChild(figure);
    }

    engine::Sprite* window = engine::Sprite::create("images/parts/novel/msg_window.png");
    window->setAnchorPoint(engine::Vec2(0.5f, 0));
    window->setPosition(engine::Vec2(FRAME_WIDTH / 2.0f, 20));
    scene->addChild(window);
    engine::Sprite* plate = engine::Sprite::create("images/parts/novel/msg_nameplate.png");
    plate->setPosition(engine::Vec2(140, 330));
    scene->addChild(plate);
    pictures = pictures && window->getTexture() && plate->getTexture();

    engine::Label* label = makeMessageLabel(bench::makeJapaneseLine(60));
    scene->addChild(label);
    startTyping(label);

    engine::ParticleSystem* particles = engine::ParticleSystem::create("images/effects/PetalParticle.plist");
    if (!pictures || !particles || !label->isFontLoaded()) {
        state.SkipWithError("the demo content's pictures, particles or font are missing");
        return;
    }
    particles->setPosition(engine::Vec2(FRAME_WIDTH / 2.0f, FRAME_HEIGHT));
    scene->addChild(particles);

    engine::Director& director = engine::Director::getInstance();
    // Two seconds first, so the particle effect is in full flow.
    for (int i = 0; i < 120; ++i) director.mainLoop(FRAME_TIME);
    for (auto _ : state) director.mainLoop(FRAME_TIME);
    state.counters["nodes"] = static_cast<double>(scene->getChildrenCount() + label->getStringLength());
}

}  // namespace

BENCHMARK(BM_MessageNewLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MessageTyping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStoryFrame)->Unit(benchmark::kMicrosecond);
