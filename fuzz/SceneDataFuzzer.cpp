// Reads story scenes from fuzzed bytes: as a scene file, and as an embedded event list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/files/Json.h"
#include "game/story/SceneData.h"

namespace {

void walk(const OrvaneNovel::SceneData& scene) {
    for (const auto& event : scene.getEventList()) {
        for (int n = 0; n <= event->getArgCount() + 1; ++n) event->getArgs(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    OrvaneNovel::SceneData* scene = OrvaneNovel::SceneData::create();
    scene->readSceneJson(text);
    walk(*scene);

    // The forms that escape views, items and hints embed: an "Events" array, or the root itself.
    rapidjson::Document document;
    if (engine::json::parse(text, document)) {
        const rapidjson::Value& novelEvent = engine::json::optObject(document, "NovelEvent");
        if (const rapidjson::Value* events = engine::json::member(novelEvent, "Events")) {
            walk(*OrvaneNovel::SceneData::create(*events));
        }
        walk(*OrvaneNovel::SceneData::create(document));
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
