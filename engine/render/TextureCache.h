// The engine-wide cache of pictures, keyed by full path, and the blank white texture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture at a name (resolved through FileUtils) or a full path, decoded once. Null, with a
    // content warning naming the file, when it is missing or does not decode.
    Texture2D* addImage(const std::string& file);
    // Decodes the pictures of these names that are not cached yet side by side, on a few worker
    // threads, and caches them, so that a screen of many pictures or a restore waits for the
    // slowest one rather than for them all. Returns when they are done. A name that is missing or
    // does not decode on the fast path is passed over quietly: addImage finds it when it is
    // asked for, and says what is wrong.
    void preloadImages(const std::vector<std::string>& files);
    // Caches a picture made elsewhere under a key of the caller's choice (retained).
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& file) const;  // null when not cached
    bool hasTexture(const std::string& file) const { return getTextureForKey(file) != nullptr; }

    // Drops the cache's reference; sprites that hold the picture keep it alive until they go.
    void removeTextureForKey(const std::string& file);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();  // the white texture stays
    std::size_t getTextureCount() const { return _textures.size(); }

    // A small white picture for overlays and boxes. Sprites made of it with a texture rectangle
    // of any size stretch it (they never tile), so a rectangle of W × H points draws a W × H box.
    Texture2D* getWhiteTexture();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& file) const;

    std::map<std::string, Texture2D*> _textures;  // each retained
    Texture2D* _white = nullptr;                  // retained
};

}  // namespace engine
