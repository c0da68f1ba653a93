// Sprite frames by name, read from sprite sheets (docs/sprite-sheets.md describes the file).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Reads a sheet (a property list) and adds its frames. The picture is the sheet's
    // "metadata"/"textureFileName" (beside the sheet), else the sheet's name with ".png". False,
    // with a content warning, when the sheet or its picture is missing or broken; a broken frame
    // entry is skipped with a warning and the rest are kept. A sheet already read is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The same from a sheet already read, with its picture; sheetName groups the frames for removal.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& sheetName = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);  // retained; replaces
    // Null, with a content warning, when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();  // every frame and sheet

private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& plist) const;

    std::map<std::string, SpriteFrame*> _frames;              // each retained
    std::map<std::string, std::vector<std::string>> _sheets;  // sheet key → its frame names
};

}  // namespace engine
