// lanternquill-layout: shows a layout file as the game would, for content authors. Loads one
// layout, plays its first animation (or the one named) for a while, and writes a picture.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace {

// Draws one layout off screen and saves it as a picture. main turns the arguments into paths,
// sizes and times, registers the content roots, and gives the director a view and a headless
// renderer. It then hangs the layout in an empty scene, steps it by a fixed frame time through
// Director::mainLoop and saves what the renderer holds at the end. Problems that stop the run pass
// through fail and end in status 2, while engine warnings go to stderr and leave the status alone.
const char* const USAGE =
    "Usage: lanternquill-layout [OPTIONS] LAYOUT PICTURE\n"
    "Draws the layout file LAYOUT (found through the content roots) after playing its first\n"
    "animation, or the one given, for a while, and writes PICTURE (PNG, or JPEG for .jpg).\n"
    "\n"
    "  --content DIR      a content root; may repeat, earlier roots first (default: content)\n"
    "  --images DIR       the image directory tried first inside each root (default: images/16-9)\n"
    "  --frame WxH        the picture's size in pixels (default 640x1136)\n"
    "  --design WxH       the design resolution (default 640x1136)\n"
    "  --animation NAME   the animation to play (default: the first, else the whole timeline)\n"
    "  --time SECONDS     how long to play before the picture is taken (default 1)\n"
    "  --dt SECONDS       the frame time (default 1/60)\n"
    "Content problems are printed as warnings.\n";

// The width must end exactly at the first "x": "640x1136" stops at index 3 and passes, while
// "0x10" is read as one hexadecimal number past its "x" and is refused. A missing width reads as 0
// and falls to the range check, as does NaN, which fails each comparison. On false, w and h may
// already be overwritten.
bool parseSize(const std::string& text, float& w, float& h) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    w = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + x) return false;
    h = std::strtof(text.c_str() + x + 1, &end);
    return *end == '\0' && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

// The check for empty text is needed because strtod reads "" as 0 and leaves end on the
// terminator, which would otherwise pass as zero seconds.
bool parseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out) && out >= 0 && out <= 600;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "lanternquill-layout: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    std::string images = "images/16-9";
    float frameW = 640, frameH = 1136, designW = 640, designH = 1136;
    std::string animation;
    double seconds = 1.0, dt = 1.0 / 60.0;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it. It is called only
        // after the option's name has matched, so i stays put otherwise. With nothing left it
        // returns false, and the chain falls through to the branch that reports an unknown option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--content" && value(v)) {
            roots.push_back(v);
        } else if (arg == "--images" && value(v)) {
            images = v;
        } else if (arg == "--frame" && value(v)) {
            if (!parseSize(v, frameW, frameH)) return fail("--frame must be WIDTHxHEIGHT, not \"" + v + "\"");
        } else if (arg == "--design" && value(v)) {
            if (!parseSize(v, designW, designH)) return fail("--design must be WIDTHxHEIGHT, not \"" + v + "\"");
        } else if (arg == "--animation" && value(v)) {
            animation = v;
        } else if (arg == "--time" && value(v)) {
            if (!parseSeconds(v, seconds)) return fail("--time must be seconds (0 to 600), not \"" + v + "\"");
        } else if (arg == "--dt" && value(v)) {
            // Zero passes parseSeconds, as --time allows it, but the frame count below divides by
            // dt, so it is refused here.
            if (!parseSeconds(v, dt) || dt <= 0) return fail("--dt must be seconds above 0, not \"" + v + "\"");
        } else if (!arg.empty() && arg[0] == '-') {
            return fail("unknown option \"" + arg + "\" (see --help)");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return fail("give a LAYOUT and a PICTURE (see --help)");
    // The default root stands in only when no --content was given; naming one replaces it rather
    // than adding to it.
    if (roots.empty()) roots.push_back("content");

    engine::setWarningSink([](const std::string& line) { std::fprintf(stderr, "warning: %s\n", line.c_str()); });
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Done after the whole command line is read, so --images applies to each root wherever it
    // stood among the options.
    for (const std::string& root : roots) {
        files.addSearchPath(root);
        files.addSearchPath(root + "/" + images);
        files.addSearchPath(root + "/images");
    }
    files.setSearchResolutionsOrder({images});

    // With no flags SDL starts none of its subsystems, so no window or display is asked for.
    if (SDL_Init(0) != 0) return fail(std::string("SDL could not start: ") + SDL_GetError());
    engine::Director& director = engine::Director::getInstance();
    auto view = std::make_unique<engine::View>(engine::Size(frameW, frameH));
    view->setDesignResolutionSize(designW, designH, engine::ResolutionPolicy::SHOW_ALL);
    director.setView(std::move(view));
    std::string error;
    auto renderer = engine::SdlRenderer::createHeadless(static_cast<int>(frameW), static_cast<int>(frameH), &error);
    if (!renderer) return fail("cannot draw: " + error);
    // The director gets a bare pointer and the unique_ptr here stays the owner, which is why the
    // teardown below clears the pointer before destroying the renderer.
    director.setRenderer(renderer.get());

    // From here on a failure is kept in code instead of returned at once, so that the teardown at
    // the end still runs.
    int code = 0;
    {
        director.runWithScene(engine::Scene::create());
        engine::Node* root = engine::LayoutReader::createNode(positional[0]);
        if (!root) {
            code = fail("the layout \"" + positional[0] + "\" could not be read");
        } else {
            director.getRunningScene()->addChild(root);
            // A layout without a timeline is no error: it is stepped and drawn as it stands.
            if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(positional[0])) {
                root->runAction(timeline);
                if (!animation.empty()) {
                    if (!timeline->isAnimationInfoExists(animation)) {
                        engine::warn("%s: no animation named \"%s\"", positional[0].c_str(), animation.c_str());
                    }
                    timeline->play(animation, false);
                } else {
                    timeline->gotoFrameAndPlay(0, false);
                }
            }
            // The small subtraction keeps rounding in the division from adding a frame: 1 second
            // at 1/60 is 60 frames even if the quotient lands just above 60. A part frame counts
            // whole, so 0.1 at 0.03 gives 4. For --time 0 the ceiling is 0 and max raises it to 1,
            // so something is drawn before the picture is saved.
            const long frames = std::max(1L, static_cast<long>(std::ceil(seconds / dt - 1e-4)));
            for (long i = 0; i < frames; ++i) director.mainLoop(static_cast<float>(dt));
            if (!renderer->saveFrame(positional[1])) code = fail("cannot write \"" + positional[1] + "\"");
        }
        director.reset();
    }
    // The order matters: the director lets go of the renderer before it is destroyed, and SDL is
    // shut down last.
    director.setRenderer(nullptr);
    renderer.reset();
    SDL_Quit();
    return code;
}
