// The state dump.
#include "desktop/StateDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace desktop {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The scene's name is the name of the layer that stands alone in it ("TitleScene", ...).
std::string runningSceneName() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return "";
    for (engine::Node* child : scene->getChildren()) {
        if (!child->getName().empty()) return child->getName();
    }
    return scene->getName();
}

void writeEngine(Writer& w) {
    engine::Director& director = engine::Director::getInstance();
    w.Key("frames");
    w.Uint64(director.getTotalFrames());
    w.Key("time");
    w.Double(director.getTotalTime());
    w.Key("frameInterval");
    w.Double(director.getAnimationInterval());
    w.Key("drawing");
    w.Bool(director.isAnimating());
}

}  // namespace

std::string makeStateDump() {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("scene");
    w.String(runningSceneName().c_str());
    w.Key("engine");
    w.StartObject();
    writeEngine(w);
    w.EndObject();
    w.EndObject();
    std::string text = buffer.GetString();
    text += "\n";
    return text;
}

}  // namespace desktop
