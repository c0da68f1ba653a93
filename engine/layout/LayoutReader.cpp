// Reading layout files.
#include "engine/layout/LayoutReader.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "engine/layout/LayoutKinds.h"
#include "engine/layout/Timeline.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using JsonValue = rapidjson::Value;
using DocumentPtr = std::shared_ptr<rapidjson::Document>;

// Nested layouts may not include themselves, directly or through others.
constexpr int MAX_NESTED_LAYOUTS = 16;
// Node trees deeper than this are cut: hand-written layouts are a few levels deep.
constexpr int MAX_DEPTH = 64;
// The most nodes one layout builds, nested files included. Depth alone does not bound a tree: a
// few small files that each include the next ten times would build ten to the power of the
// nesting. The game's largest layouts are a few hundred nodes.
constexpr int MAX_NODES = 20000;

// Parsed documents keyed by resolved full path, so two names that resolve to the same file share
// one entry. It is built on first use and lives until the program ends, or until purgeCache
// empties it.
std::map<std::string, DocumentPtr>& documentCache() {
    static std::map<std::string, DocumentPtr> cache;
    return cache;
}

// Returns the shared parsed document for a layout, or null after a failure. Only successful parses
// are stored, so a file that was missing or broken is looked up and parsed again on the next
// request.
DocumentPtr loadDocument(const std::string& filename) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) {
        warn("%s: layout not found", filename.c_str());
        return nullptr;
    }
    auto& cache = documentCache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto document = std::make_shared<rapidjson::Document>();
    if (!json::parseFile(filename, *document) || !document->IsObject()) {
        // This warning covers text that parsed to something else, such as an array or a number. A
        // rapidjson document starts out null, so one that is still null gets no message here.
        if (document->IsObject() == false && !document->IsNull())
            warn("%s: a layout must be a JSON object", filename.c_str());
        return nullptr;
    }
    cache[path] = document;
    return document;
}

// The counterpart of loadDocument for text already in memory. The result is not cached, so every
// call parses again, and the name serves only to label warnings.
DocumentPtr parseDocument(const std::string& text, const std::string& name) {
    auto document = std::make_shared<rapidjson::Document>();
    std::string error;
    if (!json::parse(text, *document, &error)) {
        warn("%s: not valid JSON: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    if (!document->IsObject()) {
        warn("%s: a layout must be a JSON object", name.c_str());
        return nullptr;
    }
    return document;
}

using layout::BuildContext;
using layout::readPair;

// Leaves out untouched when the member can't be read, so callers may pass a colour that holds
// nothing useful yet and look only at the result.
bool readColor(const JsonValue& obj, const char* key, Color3B& out) {
    unsigned char c[3];
    if (!layout::readColor3(obj, key, c)) return false;
    out = Color3B(c[0], c[1], c[2]);
    return true;
}

// Applies the members every kind shares. Optional members fall back to the node's current value
// rather than a fixed default, so whatever buildKind set up survives unless the layout overrides
// it.
void applyCommon(Node& node, const JsonValue& obj) {
    node.setName(json::optString(obj, "Name", node.getName()));
    node.setTag(json::optInt(obj, "Tag", node.getTag()));
    float x = 0, y = 0;
    if (readPair(obj, "Size", x, y)) node.setContentSize(Size(x, y));
    if (readPair(obj, "Anchor", x, y)) node.setAnchorPoint(Vec2(x, y));
    if (readPair(obj, "Position", x, y)) node.setPosition(x, y);
    // Scale takes either one number for both axes or a pair: 0.5 halves both, while [1, 2] only
    // doubles the height. A value of any other type leaves the scale alone.
    if (const JsonValue* scale = json::member(obj, "Scale")) {
        if (scale->IsNumber()) {
            node.setScale(scale->GetFloat());
        } else if (readPair(obj, "Scale", x, y)) {
            node.setScale(x, y);
        }
    }
    node.setRotation(json::optFloat(obj, "Rotation", node.getRotation()));
    Color3B color;
    if (readColor(obj, "Color", color)) node.setColor(color);
    const int opacity = json::optInt(obj, "Opacity", node.getOpacity());
    // Clamped before the cast because a plain conversion to eight bits would wrap: 300 would
    // become 44 instead of 255, and -1 would become 255 instead of 0.
    node.setOpacity(static_cast<std::uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity));
    node.setVisible(json::optBool(obj, "Visible", node.isVisible()));
    node.setLocalZOrder(json::optInt(obj, "ZOrder", node.getLocalZOrder()));
    node.setCascadeOpacityEnabled(json::optBool(obj, "CascadeOpacity", node.isCascadeOpacityEnabled()));
    node.setCascadeColorEnabled(json::optBool(obj, "CascadeColor", node.isCascadeColorEnabled()));
}

// Builds one node and then its children by recursion. Null means the object was not one or the
// node budget ran out; the parent skips such a child and keeps those already built, so an
// oversized layout gives a partial tree rather than none.
Node* buildTree(const JsonValue& obj, BuildContext& context, int depth) {
    if (!obj.IsObject()) return nullptr;
    if (context.budget) {
        if (context.budget->exceeded) return nullptr;
        // Nodes are counted before they are created, so number 20000 is still built and number
        // 20001 trips the cap. The flag then makes all later calls return early, which also keeps
        // the warning to one per tree.
        if (++context.budget->built > MAX_NODES) {
            context.budget->exceeded = true;
            warn("%s: the layout builds more than %d nodes (node %d is over the cap, in %s); the rest is left out",
                 context.budget->layout.c_str(), MAX_NODES, context.budget->built, context.file.c_str());
            return nullptr;
        }
    }
    const std::string kind = json::optString(obj, "Kind", "Node");
    Node* node = layout::buildKind(kind, obj, context);
    if (!node) {
        warn("%s: unknown node kind \"%s\"; using a plain node", context.file.c_str(), kind.c_str());
        node = Node::create();
    }
    // The order matters: the shared members go on top of what the kind set, and the widget flags
    // come after both.
    applyCommon(*node, obj);
    layout::applyWidgetFlags(*node, obj);
    // The node at the limit is kept and only its children are dropped. Depth starts again at 0 in
    // each nested file, so this bounds one file's tree while the nesting limit bounds the chain of
    // files.
    if (depth >= MAX_DEPTH) {
        warn("%s: node tree deeper than %d levels is cut", context.file.c_str(), MAX_DEPTH);
        return node;
    }
    for (const JsonValue& childObj : json::optArray(obj, "Children")) {
        // The child's own ZOrder was applied inside the recursive call, so it can be read back
        // here and passed on to addChild.
        if (Node* child = buildTree(childObj, context, depth + 1)) node->addChild(child, child->getLocalZOrder());
    }
    return node;
}

// Collects with the same depth limit as buildTree, so pictures are not gathered from levels that
// would be cut anyway. A document without a "Root" gives an empty list.
std::vector<std::string> documentPictures(const rapidjson::Document& document) {
    std::vector<std::string> files;
    if (const JsonValue* root = json::member(document, "Root")) layout::collectPictureFiles(*root, MAX_DEPTH, files);
    return files;
}

// The pictures of a layout decoded side by side before its tree is built, which then finds them
// cached; the tree's nodes still load (and warn about) each one as before.
void preloadDocumentPictures(const rapidjson::Document& document) {
    TextureCache::getInstance().preloadImages(documentPictures(document));
}

// Top-level entry for both files and strings. The budget lives on this stack frame and nested
// contexts only point to it, so the pointer must not be kept after the build returns.
Node* createFromDocument(const rapidjson::Document& document, const std::string& name) {
    preloadDocumentPictures(document);
    json::WarnScope scope(name);
    BuildContext::Budget budget{name};
    BuildContext context{name, 0, &budget};
    const JsonValue* root = json::member(document, "Root");
    if (!root || !root->IsObject()) {
        warn("%s: a layout needs a \"Root\" object", name.c_str());
        return nullptr;
    }
    return buildTree(*root, context, 0);
}

// --- timelines

const struct {
    // Compared exactly, case included, with a track's "Property". A new property needs an entry
    // here as well as a case in readKey and in applyKey.
    const char* name;
    Timeline::Property property;
} PROPERTIES[] = {
    {"Position", Timeline::Property::POSITION},  {"Scale", Timeline::Property::SCALE},
    {"Rotation", Timeline::Property::ROTATION},  {"Opacity", Timeline::Property::OPACITY},
    {"Color", Timeline::Property::COLOR},        {"Visible", Timeline::Property::VISIBLE},
    {"Frame", Timeline::Property::SPRITE_FRAME}, {"Anchor", Timeline::Property::ANCHOR},
};

const struct {
    const char* name;
    Timeline::Ease ease;
} EASES[] = {
    {"Linear", Timeline::Ease::LINEAR}, {"Step", Timeline::Ease::STEP},    {"In", Timeline::Ease::IN},
    {"Out", Timeline::Ease::OUT},       {"InOut", Timeline::Ease::IN_OUT},
};

// Fills key from one JSON key and returns whether it can be used; the caller drops it otherwise.
// Which part of key is filled depends on the property: numbers go to values, visibility to flag
// and frame names to text.
bool readKey(const JsonValue& obj, Timeline::Property property, Timeline::KeyFrame& key, const std::string& name) {
    if (!obj.IsObject()) return false;
    key.frame = json::optInt(obj, "Frame", -1);
    if (key.frame < 0) {
        warn("%s: a timeline key needs a \"Frame\" of 0 or more", name.c_str());
        return false;
    }
    const std::string easeName = json::optString(obj, "Ease", "Linear");
    // An unknown name matches nothing and leaves the ease that a new KeyFrame starts with.
    for (const auto& e : EASES) {
        if (easeName == e.name) key.ease = e.ease;
    }
    key.rate = json::optFloat(obj, "Rate", 2.0f);
    // Written as a negated comparison so that NaN is replaced too, along with zero and negative
    // rates. A rate of 0 would otherwise lead to a division by zero in the "Out" curve.
    if (!(key.rate > 0.0f)) key.rate = 2.0f;
    const JsonValue* value = json::member(obj, "Value");
    if (!value) {
        warn("%s: a timeline key at frame %d has no \"Value\"", name.c_str(), key.frame);
        return false;
    }
    switch (property) {
        case Timeline::Property::POSITION:
        case Timeline::Property::SCALE:
        case Timeline::Property::ANCHOR:
            // One number scales both axes, as in a node's own "Scale". Position and anchor need a
            // pair.
            if (value->IsNumber() && property == Timeline::Property::SCALE) {
                key.values[0] = key.values[1] = value->GetFloat();
                return true;
            }
            return readPair(obj, "Value", key.values[0], key.values[1]);
        case Timeline::Property::ROTATION:
        case Timeline::Property::OPACITY:
            // Leaving the switch with break leads to the shared wrong-type warning at the end,
            // while the cases that read a pair or a colour return directly.
            if (!value->IsNumber()) break;
            key.values[0] = value->GetFloat();
            return true;
        case Timeline::Property::COLOR: {
            Color3B c;
            if (!readColor(obj, "Value", c)) return false;
            key.values[0] = c.r;
            key.values[1] = c.g;
            key.values[2] = c.b;
            return true;
        }
        case Timeline::Property::VISIBLE:
            if (!value->IsBool()) break;
            key.flag = value->GetBool();
            // A flag has no values in between, so any "Ease" given is overridden. The same goes
            // for sprite frame names below.
            key.ease = Timeline::Ease::STEP;
            return true;
        case Timeline::Property::SPRITE_FRAME:
            if (!value->IsString()) break;
            key.text = value->GetString();
            key.ease = Timeline::Ease::STEP;
            return true;
    }
    warn("%s: a timeline key at frame %d has a value of the wrong type", name.c_str(), key.frame);
    return false;
}

// Builds the timeline in a fixed order: tracks first, since they set the duration from their last
// keys, then the explicit duration, then the animations, which can extend it further.
Timeline* timelineFromDocument(const rapidjson::Document& document, const std::string& name) {
    json::WarnScope scope(name);
    Timeline* timeline = Timeline::create();
    const JsonValue& obj = json::optObject(document, "Timeline");
    timeline->setFrameRate(json::optFloat(obj, "FrameRate", Timeline::DEFAULT_FRAME_RATE));
    for (const JsonValue& trackObj : json::optArray(obj, "Tracks")) {
        if (!trackObj.IsObject()) continue;
        Timeline::Track track;
        track.nodePath = json::optString(trackObj, "Node", "");
        const std::string propertyName = json::optString(trackObj, "Property", "");
        bool known = false;
        for (const auto& p : PROPERTIES) {
            if (propertyName == p.name) {
                track.property = p.property;
                known = true;
            }
        }
        if (!known) {
            warn("%s: timeline track of unknown property \"%s\"", name.c_str(), propertyName.c_str());
            continue;
        }
        for (const JsonValue& keyObj : json::optArray(trackObj, "Keys")) {
            Timeline::KeyFrame key;
            // A bad key is dropped on its own and the rest of the track stays. A track left with
            // no keys is still added, and playback skips it.
            if (readKey(keyObj, track.property, key, name)) track.keys.push_back(key);
        }
        timeline->addTrack(std::move(track));
    }
    const int duration = json::optInt(obj, "Duration", -1);
    // The explicit duration can lengthen the timeline but never cut off keys: with a last key at
    // frame 40, a "Duration" of 30 still gives 40 and one of 60 gives 60.
    if (duration >= 0) timeline->setDurationInFrames(std::max(duration, timeline->getDurationInFrames()));
    for (const JsonValue& a : json::optArray(obj, "Animations")) {
        Timeline::AnimationInfo info;
        info.name = json::optString(a, "Name", "");
        info.startFrame = json::optInt(a, "Start", 0);
        // Without an "End" the animation is the single frame it starts on.
        info.endFrame = json::optInt(a, "End", info.startFrame);
        if (info.name.empty() || info.startFrame < 0 || info.endFrame < info.startFrame) {
            warn("%s: an animation needs a \"Name\" and 0 <= \"Start\" <= \"End\"", name.c_str());
            continue;
        }
        timeline->addAnimationInfo(info);
        // Keeps the named range inside the timeline, so an animation ending at frame 90 stretches
        // a 60-frame timeline to 90.
        timeline->setDurationInFrames(std::max(timeline->getDurationInFrames(), info.endFrame));
    }
    return timeline;
}

}  // namespace

// Returns a plain node on every failure, never null, because buildTree takes null from buildKind
// to mean an unknown kind and would warn about the wrong thing.
Node* layout::buildNestedFile(const std::string& file, BuildContext& context) {
    if (context.budget && context.budget->exceeded) return Node::create();
    // Nesting counts from 0 in the outermost file, so 16 levels of nested files are built and the
    // next is refused. A file that includes itself therefore ends here, or earlier at the node
    // cap.
    if (file.empty() || context.nesting >= MAX_NESTED_LAYOUTS) {
        warn("%s: nested layout \"%s\" %s", context.file.c_str(), file.c_str(),
             file.empty() ? "has no \"File\"" : "nests too deeply");
        return Node::create();
    }
    DocumentPtr document = loadDocument(file);
    if (!document) return Node::create();
    // The nesting level is per branch and grows by one, while the budget pointer is passed on
    // unchanged so that all nested files draw on the same count.
    BuildContext inner{file, context.nesting + 1, context.budget};
    json::WarnScope scope(file);
    Node* node = buildTree(json::optObject(*document, "Root"), inner, 0);
    return node ? node : Node::create();
}

Node* LayoutReader::createNode(const std::string& filename) {
    DocumentPtr document = loadDocument(filename);
    return document ? createFromDocument(*document, filename) : nullptr;
}

std::vector<std::string> LayoutReader::pictureFiles(const std::string& filename) {
    DocumentPtr document = loadDocument(filename);
    return document ? documentPictures(*document) : std::vector<std::string>();
}

Node* LayoutReader::createNodeFromString(const std::string& text, const std::string& name) {
    DocumentPtr document = parseDocument(text, name);
    return document ? createFromDocument(*document, name) : nullptr;
}

Timeline* LayoutReader::createTimeline(const std::string& filename) {
    DocumentPtr document = loadDocument(filename);
    return document ? timelineFromDocument(*document, filename) : nullptr;
}

Timeline* LayoutReader::createTimelineFromString(const std::string& text, const std::string& name) {
    DocumentPtr document = parseDocument(text, name);
    return document ? timelineFromDocument(*document, name) : nullptr;
}

// Safe to call while a document is in use elsewhere, since each user holds its own shared pointer;
// the memory goes when the last one lets go.
void LayoutReader::purgeCache() { documentCache().clear(); }

}  // namespace engine
