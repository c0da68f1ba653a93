// Reads a layout from fuzzed bytes: builds its node tree and its timeline, then plays every
// animation it names and the whole timeline over the tree. Layout files come with content
// updates; nested layouts are looked up in the layout fixtures, so "File" names reach real files
// (and files that include each other).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int FRAMES_PLAYED = 8;

// The animation names the file gives, as the game would ask for them.
std::vector<std::string> animationNames(const std::string& text) {
    std::vector<std::string> names;
    rapidjson::Document document;
    if (!engine::json::parse(text, document)) return names;
    const rapidjson::Value& timeline = engine::json::optObject(document, "Timeline");
    for (const rapidjson::Value& animation : engine::json::optArray(timeline, "Animations")) {
        names.push_back(engine::json::optString(animation, "Name", ""));
        if (names.size() == 8) break;
    }
    return names;
}

void play(engine::Timeline& timeline, engine::Node& root) {
    timeline.startWithTarget(&root);
    timeline.gotoFrameAndPlay(0, true);
    for (int i = 0; i < FRAMES_PLAYED; ++i) timeline.step(FRAME);
    // The last frame too, wherever the keys end.
    timeline.applyFrame(static_cast<float>(timeline.getDurationInFrames()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool searchPathsSet = [] {
        engine::FileUtils::getInstance().setSearchPaths({LQ_FUZZ_SOURCE_DIR "/tests/fixtures/layout"});
        return true;
    }();
    (void)searchPathsSet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    engine::Node* root = engine::LayoutReader::createNodeFromString(text, "fuzz.csb");
    engine::Timeline* timeline = engine::LayoutReader::createTimelineFromString(text, "fuzz.csb");
    if (root && timeline) {
        // Each animation named, once through and looping, then the timeline as a whole.
        for (const std::string& name : animationNames(text)) {
            for (const bool loop : {false, true}) {
                timeline->startWithTarget(root);
                timeline->play(name, loop);
                for (int i = 0; i < FRAMES_PLAYED; ++i) timeline->step(FRAME);
            }
        }
        play(*timeline, *root);
    }

    // Nothing is kept for the next input.
    engine::LayoutReader::purgeCache();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
