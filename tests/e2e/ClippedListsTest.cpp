// Lists that scroll inside a frame draw their rows only inside it: the story's backlog, opened
// once more lines have been read than its frame holds, leaves the screen above its frame as the
// dimmed scene behind it, with no entry drawn over the header.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double top() const { return y + h; }
};

Box rectOf(const rapidjson::Value& node) {
    const auto& r = node["rect"];
    return {r[0].GetDouble(), r[1].GetDouble(), r[2].GetDouble(), r[3].GetDouble()};
}

// The highest top edge among a node's descendants (design points, y upwards).
double highestTop(const rapidjson::Value& node) {
    double top = rectOf(node).top();
    if (node.HasMember("children")) {
        for (const auto& child : node["children"].GetArray()) top = std::max(top, highestTop(child));
    }
    return top;
}

// Pixels of the screenshot's rows from the top of the screen down to design height `bottom`
// brighter than `luminance` (0–255); -1 when the picture does not load.
int brightPixelsAbove(const std::string& file, double bottom, int luminance) {
    engine::RefPtr<engine::Texture2D> shot(engine::Texture2D::createWithImageFile(file));
    engine::AutoreleasePool::getInstance().clear();
    if (!shot) return -1;
    const SDL_Surface* surface = shot->getSurface();
    const int rows = std::min(surface->h, static_cast<int>(surface->h - bottom));
    int count = 0;
    for (int py = 0; py < rows; ++py) {
        for (int px = 0; px < surface->w; ++px) {
            const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + py * surface->pitch + px * 4;
            if ((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000 > luminance) ++count;
        }
    }
    return count;
}

}  // namespace

TEST(ClippedLists, TheBacklogDrawsItsEntriesOnlyInsideItsFrame) {
    std::string script = lqtest::script::INTO_STORY + "tap-until PanelMain/PanelMessage 320,400 60\n";
    for (int i = 0; i < 14; ++i) script += "wait 2\ntap-at 320 200\n";
    script +=
        "wait 2\n"
        "tap PanelMenu/ButtonLog\n"
        "until BackLogLayer/PanelFrame/ButtonClose\n"
        "wait 0.5\n"
        "dump --nodes nodes.json\n"
        "shot backlog.png\n";
    GameRun game;
    ASSERT_EQ(game.run(script, lqtest::script::FAST), 0) << game.getStderr();

    rapidjson::Document tree;
    ASSERT_TRUE(game.readJson("nodes.json", tree));
    const rapidjson::Value* frame = lqtest::findNode(tree["nodes"], "BackLogLayer/PanelFrame");
    const rapidjson::Value* list = lqtest::findNode(tree["nodes"], "PanelFrame/ListViewLog");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(list, nullptr);
    // More was read than the list shows: its oldest entries stand above it, scrolled out.
    ASSERT_GT(highestTop(*list), rectOf(*frame).top()) << "the run read too few lines to fill the backlog";
    // Above the frame lies only the scene behind the backlog's dark veil: no bright letters.
    EXPECT_EQ(brightPixelsAbove(game.path("backlog.png"), rectOf(*frame).top(), 200), 0);
}
