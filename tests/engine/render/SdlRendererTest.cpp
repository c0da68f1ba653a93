// Drawing into a memory frame: transforms, colour and opacity, transitions, letter-boxing, capture.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Layout.h"
#include "tests/engine/render/RenderStage.h"

using namespace engine;
using lqtest::near;
using lqtest::RenderStage;

namespace {

// A full-design layer of one colour in a fresh scene.
Scene* sceneOf(const Color4B& color) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(color, 64, 64));
    return scene;
}

}  // namespace

TEST(SdlRenderer, RotatedSpriteTurnsClockwiseAboutItsAnchor) {
    RenderStage s;
    // 20 × 10: left half red, right half blue, so the direction of the turn shows.
    const std::string file =
        s.writePicture("red_blue.png", 20, 10, [](int x, int) { return x < 10 ? lqtest::RED : lqtest::BLUE; });
    Sprite* sprite = Sprite::create(file);
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(32, 32);
    sprite->setRotation(90);
    s.stage.add(sprite);
    s.draw();
    // Turned a quarter clockwise about (32, 32): the picture now hangs below the anchor.
    EXPECT_TRUE(near(s.at(37, 27), lqtest::RED));
    EXPECT_TRUE(near(s.at(37, 15), lqtest::BLUE));
    EXPECT_TRUE(near(s.at(37, 37), lqtest::BLACK));  // where it was before the turn
    EXPECT_TRUE(near(s.at(45, 27), lqtest::BLACK));
    EXPECT_TRUE(near(s.at(28, 27), lqtest::BLACK));
}

TEST(SdlRenderer, ColourMultipliesAndOpacityBlends) {
    RenderStage s;
    struct Case {
        const char* what;
        Color3B color;
        std::uint8_t opacity;
        std::uint8_t parentOpacity;
        Color4B expected;
    };
    const Case cases[] = {
        {"half-transparent white over black", Color3B::WHITE, 128, 255, Color4B(128, 128, 128, 255)},
        {"tinted red", Color3B(255, 0, 0), 255, 255, lqtest::RED},
        {"tint and opacity", Color3B(0, 255, 0), 64, 255, Color4B(0, 64, 0, 255)},
        {"opacity cascades from the parent", Color3B::WHITE, 255, 128, Color4B(128, 128, 128, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.stage.scene()->removeAllChildren();
        Node* parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        // The white texture with a rectangle far larger than itself: a stretched 40 × 20 box.
        Sprite* box = Sprite::createWithTexture(TextureCache::getInstance().getWhiteTexture(), Rect(0, 0, 40, 20));
        EXPECT_EQ(box->getContentSize(), Size(40, 20));
        box->setPosition(32, 32);
        box->setColor(c.color);
        box->setOpacity(c.opacity);
        parent->addChild(box);
        s.stage.add(parent);
        s.draw();
        EXPECT_TRUE(near(s.at(32, 32), c.expected));
        EXPECT_TRUE(near(s.at(14, 24), c.expected));  // near the corners: stretched, not tiled
        EXPECT_TRUE(near(s.at(50, 40), c.expected));
        EXPECT_TRUE(near(s.at(10, 32), lqtest::BLACK));
        EXPECT_TRUE(near(s.at(32, 44), lqtest::BLACK));
    }
}

TEST(SdlRenderer, TransitionsDrawTheirBlend) {
    RenderStage s;
    s.stage.scene()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 64, 64));
    s.draw();
    ASSERT_TRUE(near(s.at(32, 32), lqtest::RED));
    // Each transition is drawn at chosen points of its progress, then run to its end.
    auto drawAt = [&](TransitionScene* transition, float progress) {
        transition->setProgress(progress);
        Director::getInstance().drawScene();
    };

    // Fade through black: half dark a quarter of the way, black half way.
    auto* fade = TransitionFade::create(1.0, sceneOf(Color4B(0, 0, 255, 255)));
    Director::getInstance().replaceScene(fade);
    s.draw();
    drawAt(fade, 0.25f);
    EXPECT_TRUE(near(s.at(32, 32), Color4B(128, 0, 0, 255)));
    drawAt(fade, 0.5f);
    EXPECT_TRUE(near(s.at(32, 32), lqtest::BLACK));
    drawAt(fade, 0.75f);
    EXPECT_TRUE(near(s.at(32, 32), Color4B(0, 0, 128, 255)));
    s.stage.advance(1.1f);
    EXPECT_TRUE(near(s.at(32, 32), lqtest::BLUE));

    // Cross-fade: the outgoing scene half faded over the incoming one.
    auto* cross = TransitionCrossFade::create(1.0, sceneOf(Color4B(0, 255, 0, 255)));
    Director::getInstance().replaceScene(cross);
    s.draw();
    drawAt(cross, 0.5f);
    EXPECT_TRUE(near(s.at(32, 32), Color4B(0, 128, 128, 255)));
    s.stage.advance(1.1f);

    // Tiled fade: half way, the lower-left tiles are gone and the upper-right ones remain.
    auto* tiles = TransitionFadeTR::create(1.0, sceneOf(Color4B(255, 255, 255, 255)));
    Director::getInstance().replaceScene(tiles);
    s.draw();
    drawAt(tiles, 0.5f);
    EXPECT_TRUE(near(s.at(1, 1), lqtest::WHITE));
    EXPECT_TRUE(near(s.at(63, 63), lqtest::GREEN));
    // Tile edges meet: along the sweep's diagonal every pixel is one scene or the other.
    for (float x = 0.5f; x < 64; x += 1.0f) {
        const Color4B c = s.at(x, 32);
        EXPECT_TRUE(near(c, lqtest::WHITE) || near(c, lqtest::GREEN)) << x;
    }
    s.stage.advance(1.1f);
    EXPECT_TRUE(near(s.at(63, 63), lqtest::WHITE));
}

TEST(SdlRenderer, ShowAllBarsStayBlackWhateverIsDrawnThere) {
    // A frame wider than the design: 18 pixels of bar on each side at scale 1.
    RenderStage s(Size(100, 64), Size(64, 64), ResolutionPolicy::SHOW_ALL);
    Director::getInstance().setClearColor(Color4B(0, 0, 255, 255));
    LayerColor* huge = LayerColor::create(Color4B(255, 255, 255, 255), 400, 400);
    huge->setPosition(-150, -150);
    s.stage.add(huge);
    s.draw();
    Director::getInstance().setClearColor(Color4B::BLACK);
    EXPECT_TRUE(near(s.renderer->readPixel(5, 32), lqtest::BLACK));
    EXPECT_TRUE(near(s.renderer->readPixel(17, 32), lqtest::BLACK));
    EXPECT_TRUE(near(s.renderer->readPixel(18, 32), lqtest::WHITE));
    EXPECT_TRUE(near(s.renderer->readPixel(81, 32), lqtest::WHITE));
    EXPECT_TRUE(near(s.renderer->readPixel(82, 32), lqtest::BLACK));
    EXPECT_TRUE(near(s.renderer->readPixel(95, 0), lqtest::BLACK));
}

TEST(SdlRenderer, DesignPointsScaleIntoLargerFrames) {
    // 128 × 128 pixels for 64 × 64 points: a 10-point box is 20 pixels.
    RenderStage s(Size(128, 128), Size(64, 64));
    LayerColor* box = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    box->setPosition(0, 0);
    s.stage.add(box);
    s.draw();
    EXPECT_TRUE(near(s.renderer->readPixel(1, 126), lqtest::RED));  // bottom-left corner of the frame
    EXPECT_TRUE(near(s.renderer->readPixel(19, 108), lqtest::RED));
    EXPECT_TRUE(near(s.renderer->readPixel(21, 106), lqtest::BLACK));
}

TEST(ScreenCapture, WritesTheNextFrameToTheWritableDirectory) {
    RenderStage s;
    LayerColor* box = LayerColor::create(Color4B(255, 0, 0, 255), 32, 64);
    s.stage.add(box);
    struct Case {
        const char* name;
        bool lossless;
    };
    const Case cases[] = {{"shot.png", true}, {"shot.JPG", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        bool ok = false;
        std::string path;
        utils::captureScreen([&](bool written, const std::string& full) { ++calls, ok = written, path = full; },
                             c.name);
        EXPECT_EQ(calls, 0);  // not before the frame is drawn
        s.draw();
        ASSERT_EQ(calls, 1);
        EXPECT_TRUE(ok);
        EXPECT_EQ(path, s.dir + c.name);
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_TRUE(loaded);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(rgba->w, 64);
        ASSERT_EQ(rgba->h, 64);
        const int tolerance = c.lossless ? 0 : 12;
        for (const int x : {4, 16, 40, 60}) {
            const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + 32 * rgba->pitch + x * 4;
            EXPECT_TRUE(near(Color4B(p[0], p[1], p[2], p[3]), s.renderer->readPixel(x, 32), tolerance)) << "x " << x;
        }
        SDL_FreeSurface(rgba);
        s.draw();
        EXPECT_EQ(calls, 1);  // one frame only
    }
}

TEST(ScreenCapture, ReportsFailureWithThePath) {
    RenderStage s;
    bool ok = true;
    std::string path;
    utils::captureScreen([&](bool written, const std::string& full) { ok = written, path = full; },
                         "no/such/dir/a.png");
    s.draw();
    EXPECT_FALSE(ok);
    EXPECT_EQ(path, s.dir + "no/such/dir/a.png");

    // Without a renderer nothing will ever be drawn: the answer comes at once.
    Director::getInstance().setRenderer(nullptr);
    ok = true;
    utils::captureScreen([&](bool written, const std::string& full) { ok = written, path = full; }, "/tmp/x.png");
    EXPECT_FALSE(ok);
    EXPECT_EQ(path, "/tmp/x.png");
}

TEST(ScreenCapture, PendingCaptureIsAnsweredWhenTheRendererGoes) {
    RenderStage s;
    bool called = false;
    bool ok = true;
    utils::captureScreen([&](bool written, const std::string&) { called = true, ok = written; }, "late.png");
    s.renderer.reset();
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Director::getInstance().getRenderer(), nullptr);
}

TEST(SdlRenderer, WindowFrameIsZoomedIntoTheWindowAndStillReadable) {
    // The dummy video driver gives a real window with a memory frame buffer.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    {
        RenderStage s;
        s.renderer.reset();
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 32, 32, 0);
        ASSERT_TRUE(window) << SDL_GetError();
        auto zoomed = std::make_unique<View>(Size(64, 64), 0.5f);  // half a window pixel per frame pixel
        zoomed->setDesignResolutionSize(64, 64, ResolutionPolicy::SHOW_ALL);
        Director::getInstance().setView(std::move(zoomed));
        std::string error;
        s.renderer = SdlRenderer::createForWindow(window, &error);
        ASSERT_TRUE(s.renderer) << error;
        Director::getInstance().setRenderer(s.renderer.get());
        s.stage.add(LayerColor::create(Color4B(255, 0, 0, 255), 32, 64));
        s.draw();
        EXPECT_EQ(s.renderer->getFrameWidth(), 64);
        EXPECT_TRUE(near(s.at(10, 32), lqtest::RED));
        EXPECT_TRUE(near(s.at(50, 32), lqtest::BLACK));
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        ASSERT_TRUE(shown);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[16 * shown->pitch / 4 + 4], shown->format, &r, &g, &b);
        EXPECT_TRUE(near(Color4B(r, g, b, 255), lqtest::RED));
        s.renderer.reset();
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlRenderer, ClippingPanelsCutTheirChildrenAndNest) {
    RenderStage s;
    auto* outer = engine::ui::Layout::create();
    outer->setContentSize(Size(40, 40));
    outer->setClippingEnabled(true);
    s.stage.add(outer);
    auto* inner = engine::ui::Layout::create();
    inner->setContentSize(Size(40, 40));
    inner->setPosition(20, 20);
    inner->setClippingEnabled(true);
    outer->addChild(inner);
    LayerColor* box = LayerColor::create(Color4B(255, 255, 255, 255), 64, 64);
    inner->addChild(box);
    LayerColor* beside = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    beside->setPosition(50, 50);  // outside both panels, drawn after them: no clip is left on
    s.stage.add(beside);
    s.draw();
    EXPECT_TRUE(near(s.at(30, 30), lqtest::WHITE));  // inside both
    EXPECT_TRUE(near(s.at(45, 30), lqtest::BLACK));  // inside the inner panel only
    EXPECT_TRUE(near(s.at(10, 10), lqtest::BLACK));  // inside the outer panel only
    EXPECT_TRUE(near(s.at(55, 55), Color4B(255, 0, 0, 255)));
}

TEST(SdlRenderer, AnOpaqueScreenCoverPassesOverWhatIsDrawnBeforeIt) {
    // The director is told that a node covers the screen. To see what is passed over, the "cover"
    // here is a small box: where it is not, the pixels show what was drawn before and after it.
    struct Case {
        const char* what;
        std::uint8_t coverOpacity;
        bool parentVisible;
        bool inRunningScene;
        bool passesOver;
    };
    const Case cases[] = {
        {"opaque and on show", 255, true, true, true},
        {"not quite opaque", 254, true, true, false},
        {"its panel hidden", 255, false, true, false},
        {"not in the scene on show", 255, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderStage s;
        s.stage.add(LayerColor::create(lqtest::RED, 64, 64));   // before the cover
        Node* panel = Node::create();
        Sprite* cover = Sprite::createWithTexture(TextureCache::getInstance().getWhiteTexture(), Rect(0, 0, 16, 16));
        cover->setPosition(32, 32);
        cover->setColor(Color3B::BLACK);
        cover->setOpacity(c.coverOpacity);
        panel->addChild(cover);
        panel->setVisible(c.parentVisible);
        RefPtr<Node> elsewhere(Node::create());
        if (c.inRunningScene) {
            s.stage.add(panel);
        } else {
            elsewhere->addChild(panel);
        }
        LayerColor* after = LayerColor::create(lqtest::BLUE, 8, 8);   // after the cover
        s.stage.add(after);
        Director::getInstance().setScreenCover(cover);
        s.draw();
        Director::getInstance().setScreenCover(nullptr);
        EXPECT_TRUE(near(s.at(50, 50), c.passesOver ? lqtest::BLACK : lqtest::RED));
        EXPECT_TRUE(near(s.at(4, 4), lqtest::BLUE));
        if (c.passesOver) {
            EXPECT_TRUE(near(s.at(32, 32), lqtest::BLACK));
        }
        s.draw();   // once let go of, the cover hides nothing
        EXPECT_TRUE(near(s.at(50, 50), lqtest::RED));
    }
}

TEST(SdlRenderer, UprightFillsAndTurnedOnesCoverTheSamePixels) {
    // One colour in an upright box is drawn as a fill, a turned one as triangles: both cover their
    // box exactly, and a half-transparent fill blends.
    struct Case {
        const char* what;
        float rotation;
        std::uint8_t opacity;
        Color4B inside;
    };
    const Case cases[] = {
        {"upright, opaque", 0.0f, 255, lqtest::GREEN},
        {"upright, half transparent over red", 0.0f, 128, Color4B(127, 128, 0, 255)},
        {"turned a half", 180.0f, 255, lqtest::GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderStage s;
        s.stage.add(LayerColor::create(lqtest::RED, 64, 64));
        Sprite* box = Sprite::createWithTexture(TextureCache::getInstance().getWhiteTexture(), Rect(0, 0, 20, 10));
        box->setPosition(32, 32);
        box->setRotation(c.rotation);
        box->setColor(Color3B(0, 255, 0));
        box->setOpacity(c.opacity);
        s.stage.add(box);
        s.draw();
        EXPECT_TRUE(near(s.at(32, 32), c.inside));
        EXPECT_TRUE(near(s.at(22.5f, 27.5f), c.inside));   // the corner pixels
        EXPECT_TRUE(near(s.at(41.5f, 36.5f), c.inside));
        EXPECT_TRUE(near(s.at(21.5f, 32), lqtest::RED));   // just outside
        EXPECT_TRUE(near(s.at(42.5f, 32), lqtest::RED));
        EXPECT_TRUE(near(s.at(32, 37.5f), lqtest::RED));
    }
}

TEST(SdlRenderer, BlendedFillsOnTheMemoryFrameMatchTheRenderersOwn) {
    // Headless, a half-transparent fill is blended straight into the memory frame; inside a group
    // the software renderer blends it. Drawn over the same opaque stripes, with edges off the pixel
    // grid and under a clip, both give the very same pixels.
    RenderStage s;
    SdlRenderer& r = *s.renderer;
    const AffineTransform identity;
    const Color4B fills[] = {Color4B(0, 0, 0, 1), Color4B(0, 0, 0, 128), Color4B(200, 30, 90, 77),
                             Color4B(255, 255, 255, 254), Color4B(10, 220, 140, 200)};
    auto drawStripes = [&] {
        for (int i = 0; i < 8; ++i) {
            const auto v = static_cast<std::uint8_t>(i * 36);
            r.fillRect(identity, Rect(static_cast<float>(i * 8), 0, 8, 64), Color4B(v, 255 - v, v / 2, 255));
        }
    };
    auto drawFills = [&] {
        r.fillRect(identity, Rect(3.4f, 5.6f, 40.3f, 30.7f), fills[0]);
        for (std::size_t i = 1; i < std::size(fills); ++i) {
            const float at = static_cast<float>(i) * 7.25f;
            r.fillRect(identity, Rect(at, at - 3.5f, 30.5f, 20.2f), fills[i]);
        }
        r.pushClip(identity, Rect(10, 10, 20, 20));
        r.fillRect(identity, Rect(0, 0, 64, 64), Color4B(90, 60, 30, 99));
        r.popClip();
    };
    auto frame = [&](bool inGroup) {
        r.beginFrame(lqtest::BLACK);
        if (inGroup) r.beginGroup();
        drawStripes();
        drawFills();
        if (inGroup) r.endGroup(255);   // its pixels are opaque: laid over as they are
        r.endFrame();
        std::vector<Color4B> pixels;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) pixels.push_back(r.readPixel(x, y));
        }
        return pixels;
    };
    const std::vector<Color4B> inPlace = frame(false);
    const std::vector<Color4B> byRenderer = frame(true);
    int differing = 0;
    for (std::size_t i = 0; i < inPlace.size(); ++i) {
        const Color4B& a = inPlace[i];
        const Color4B& b = byRenderer[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(inPlace[20 * 64 + 20].r, inPlace[40 * 64 + 60].r);   // something was drawn
}
