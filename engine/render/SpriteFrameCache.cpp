// The sprite-frame cache and the sprite-sheet reader.
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// The numbers of a text such as "{{0,0},{120,48}}" or "{2,-1}"; false unless there are exactly
// `count` finite ones.
bool readNumbers(const std::string& text, float* out, int count) {
    // Braces, commas and blanks are all plain separators, so nesting is not checked:
    // "{{0,0},{120,48}}" yields 0, 0, 120, 48.
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        // Three things end the reading: text that is no number, an infinity or NaN, and one number
        // too many. The last test comes before the store below, so out never gets more than count
        // values.
        if (end == p || !std::isfinite(value) || found == count) return false;
        out[found++] = value;
        p = end;
    }
    return found == count;
}

// The pointer refers into the map, so it is good only while the map lives and keeps that entry. A
// missing key gives null.
const Value* member(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Null counts as no number, so results of member() can be passed in unchecked.
bool isNumber(const Value* value) {
    return value && (value->getType() == Value::Type::INTEGER || value->getType() == Value::Type::REAL);
}

// A frame's rectangle: "rect" as text, or the numbers "x", "y", "width", "height".
bool readRect(const ValueMap& entry, Rect& rect) {
    // A "rect" text decides alone: if it does not parse, the entry fails even when the four
    // separate numbers are there. A "rect" of another type is passed over in favour of those
    // numbers.
    if (const Value* text = member(entry, "rect"); text && text->getType() == Value::Type::STRING) {
        float n[4];
        if (!readNumbers(text->asString(), n, 4)) return false;
        rect = Rect(n[0], n[1], n[2], n[3]);
        return true;
    }
    const Value* x = member(entry, "x");
    const Value* y = member(entry, "y");
    const Value* w = member(entry, "width");
    const Value* h = member(entry, "height");
    if (!isNumber(x) || !isNumber(y) || !isNumber(w) || !isNumber(h)) return false;
    rect = Rect(x->asFloat(), y->asFloat(), w->asFloat(), h->asFloat());
    return true;
}

// The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// a bare "menu.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// Sheets are filed under their full path, so a relative name and the absolute path it resolves to
// count as one sheet. A name that resolves to nothing stays as it is.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    if (FileUtils::isAbsolutePath(plist)) return plist;
    const std::string full = FileUtils::getInstance().fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _sheets.count(sheetKey(plist)) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string key = sheetKey(plist);
    // This answers before any file is opened, so for a sheet already loaded a different
    // textureFile has no effect.
    if (_sheets.count(key)) return true;
    ValueMap sheet;
    if (!FileUtils::isRegularFile(key)) {
        warn("sprite sheet \"%s\" is not found", plist.c_str());
        return false;
    }
    if (!PropertyList::readValueMapFromFile(key, sheet)) {
        warn("sprite sheet \"%s\" does not read", plist.c_str());
        return false;
    }
    // The picture: the caller's, else the sheet's own (beside the sheet), else the sheet's name as a PNG.
    std::string picture = textureFile;
    if (picture.empty()) {
        const Value* metadata = member(sheet, "metadata");
        if (metadata && metadata->getType() == Value::Type::MAP) {
            const Value* name = member(metadata->asValueMap(), "textureFileName");
            if (name && name->getType() == Value::Type::STRING) picture = name->asString();
        }
        if (!picture.empty() && !FileUtils::isAbsolutePath(picture)) {
            // The directory comes from plist as the caller wrote it: "ui/menu.plist" naming
            // "menu.png" tries "ui/menu.png". If that does not exist, the bare name goes to the
            // texture cache unchanged.
            const std::string beside = directoryOf(plist) + picture;
            if (FileUtils::getInstance().isFileExist(beside)) picture = beside;
        }
    }
    if (picture.empty()) {
        // The extension is swapped, so "ui/menu.plist" looks for "ui/menu.png".
        const std::size_t dot = plist.rfind('.');
        picture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture2D* texture = TextureCache::getInstance().addImage(picture);
    if (!texture) {
        warn("sprite sheet \"%s\": its picture \"%s\" is missing", plist.c_str(), picture.c_str());
        return false;
    }
    // Passing the key as the sheet's name is what makes the loaded check above succeed next time.
    return addSpriteFramesWithDictionary(sheet, texture, key);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& sheetName) {
    if (!texture) return false;
    const Value* frames = member(sheet, "frames");
    if (!frames || frames->getType() != Value::Type::MAP) {
        warn("sprite sheet \"%s\" has no \"frames\" dictionary", sheetName.c_str());
        return false;
    }
    const float pictureW = static_cast<float>(texture->getPixelsWide());
    const float pictureH = static_cast<float>(texture->getPixelsHigh());
    // The entry is made only after the checks above, so a sheet refused by them does not count as
    // loaded and can be tried again. From here on the sheet counts as loaded, even if all its
    // frames are skipped below.
    std::vector<std::string>& names = _sheets[sheetName];
    for (const auto& [name, value] : frames->asValueMap()) {
        if (value.getType() != Value::Type::MAP) {
            warn("sprite sheet \"%s\": frame \"%s\" is not a dictionary", sheetName.c_str(), name.c_str());
            continue;
        }
        const ValueMap& entry = value.asValueMap();
        Rect rect;
        if (!readRect(entry, rect)) {
            warn("sprite sheet \"%s\": frame \"%s\" has no readable rect", sheetName.c_str(), name.c_str());
            continue;
        }
        const Value* rotatedValue = member(entry, "rotated");
        // A "rotated" value that is not a boolean is taken as not rotated.
        const bool rotated = rotatedValue && rotatedValue->getType() == Value::Type::BOOLEAN && rotatedValue->asBool();
        // A rotated frame covers height × width pixels of the picture.
        const float storedW = rotated ? rect.size.height : rect.size.width;
        const float storedH = rotated ? rect.size.width : rect.size.height;
        // Touching the picture's edge is allowed, passing it is not. A rotated 120 × 48 frame at
        // (10, 0) covers 48 × 120 pixels, so the picture must be at least 58 wide and 120 high.
        if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0 ||
            rect.origin.x + storedW > pictureW || rect.origin.y + storedH > pictureH) {
            warn("sprite sheet \"%s\": frame \"%s\" lies outside its picture", sheetName.c_str(), name.c_str());
            continue;
        }
        Vec2 offset;
        // The offset is optional: absent or unreadable, it stays zero and the frame is kept,
        // without a warning.
        if (const Value* v = member(entry, "offset"); v && v->getType() == Value::Type::STRING) {
            float n[2];
            if (readNumbers(v->asString(), n, 2)) offset = Vec2(n[0], n[1]);
        }
        // Without a readable "originalSize" the frame counts as untrimmed, its original size being
        // the rectangle's.
        Size original = rect.size;
        if (const Value* v = member(entry, "originalSize"); v && v->getType() == Value::Type::STRING) {
            float n[2];
            if (readNumbers(v->asString(), n, 2)) original = Size(n[0], n[1]);
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        if (!frame) continue;
        // The frame arrives autoreleased; addSpriteFrame takes the reference that keeps it alive
        // in the cache.
        addSpriteFrame(frame, name);
        names.push_back(name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retaining comes before the release of the old frame, so adding the same frame again under
    // its own name cannot destroy it.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames[name] = frame;
    }
}

// The frame is returned without an extra reference: a caller that needs it after its removal or
// replacement in the cache must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        warn("sprite frame \"%s\" is not found", name.c_str());
        return nullptr;
    }
    return it->second;
}

// The sheet's list of names is left alone, so the sheet still counts as loaded and will not be
// read again to bring this frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _sheets.find(sheetKey(plist));
    // Sheets added through addSpriteFramesWithDictionary are filed under the name exactly as
    // given, which sheetKey may have turned into a full path; hence the second lookup.
    if (it == _sheets.end()) it = _sheets.find(plist);
    if (it == _sheets.end()) return;
    // Names already removed one by one are still listed here; removing them again does nothing.
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    _sheets.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The map holds plain pointers, so clearing it would not give the references back; they are
    // released first.
    for (auto& entry : _frames) entry.second->release();
    _frames.clear();
    _sheets.clear();
}

}  // namespace engine
