// A headless stage that really draws: a small memory frame, pixels read back in design points,
// pictures written to a scratch folder that is also the search path and the writable directory.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "tests/support/TestStage.h"

namespace lqtest {

class RenderStage {
public:
    // frame: pixels; design: points, fitted by policy.
    explicit RenderStage(engine::Size frame = engine::Size(64, 64), engine::Size design = engine::Size(64, 64),
                         engine::ResolutionPolicy policy = engine::ResolutionPolicy::SHOW_ALL) {
        auto view = std::make_unique<engine::View>(frame);
        view->setDesignResolutionSize(design.width, design.height, policy);
        engine::Director::getInstance().setView(std::move(view));
        std::string error;
        renderer =
            engine::SdlRenderer::createHeadless(static_cast<int>(frame.width), static_cast<int>(frame.height), &error);
        EXPECT_TRUE(renderer) << error;
        engine::Director::getInstance().setRenderer(renderer.get());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = ::testing::TempDir() + "lq_render_" + info->test_suite_name() + "_" + info->name() + "/";
        engine::FileUtils::createDirectory(dir);
        // The system's CJK font folder is a content root too, so tests can name its font by path
        // (the lookup refuses files outside every root).
        engine::FileUtils::getInstance().setSearchPaths({dir, "/usr/share/fonts/opentype/noto"});
        engine::FileUtils::getInstance().setWritablePath(dir);
        engine::setWarningSink([this](const std::string& line) { warnings.push_back(line); });
    }
    ~RenderStage() {
        engine::setWarningSink({});
        engine::Director::getInstance().setRenderer(nullptr);
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().reset();
    }
    RenderStage(const RenderStage&) = delete;
    RenderStage& operator=(const RenderStage&) = delete;

    void draw() { stage.frames(1); }

    // The frame pixel under a design point.
    engine::Color4B at(float x, float y) {
        const engine::Vec2 p = engine::Director::getInstance().getView()->designToFrame(engine::Vec2(x, y));
        return renderer->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Writes a w × h PNG into the scratch folder and returns its name there.
    std::string writePicture(const std::string& name, int w, int h,
                             const std::function<engine::Color4B(int x, int y)>& pixel) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < w; ++x) {
                const engine::Color4B c = pixel(x, y);
                row[x * 4] = c.r, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.b, row[x * 4 + 3] = c.a;
            }
        }
        EXPECT_EQ(IMG_SavePNG(surface, (dir + name).c_str()), 0);
        SDL_FreeSurface(surface);
        return name;
    }

    bool warned(const std::string& part) const {
        for (const std::string& line : warnings) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TestStage stage;  // made first: it resets the director
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::string dir;
    std::vector<std::string> warnings;
};

// Channels within a tolerance, for pictures that went through blending.
inline ::testing::AssertionResult near(const engine::Color4B& actual, const engine::Color4B& expected,
                                       int tolerance = 3) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
               << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
               << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

const engine::Color4B RED(255, 0, 0, 255);
const engine::Color4B GREEN(0, 255, 0, 255);
const engine::Color4B BLUE(0, 0, 255, 255);
const engine::Color4B WHITE(255, 255, 255, 255);
const engine::Color4B BLACK(0, 0, 0, 255);

}  // namespace lqtest
