// The texture cache.
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
    if (_white) _white->release();
}

std::string TextureCache::keyFor(const std::string& file) const {
    // Absolute names go through the lookup too: it refuses those outside the content folders.
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    return full.empty() ? file : full;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    const std::string& key = full.empty() ? file : full;
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    // A name the lookup did not resolve is never opened as it stands: it would be taken from the
    // working directory, or from anywhere for an absolute name.
    if (full.empty()) {
        warn("image \"%s\" is not found", file.c_str());
        return nullptr;
    }
    std::string problem;
    Texture2D* texture = Texture2D::createWithImageFile(full, &problem);
    if (!texture) {
        warn("image \"%s\" %s", file.c_str(), problem.c_str());
        return nullptr;
    }
    texture->retain();
    _textures[key] = texture;
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    texture->retain();
    auto it = _textures.find(key);
    if (it != _textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        _textures[key] = texture;
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = _textures.find(file);
    if (it == _textures.end()) it = _textures.find(keyFor(file));
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& file) {
    auto it = _textures.find(file);
    if (it == _textures.end()) it = _textures.find(keyFor(file));
    if (it == _textures.end()) return;
    Texture2D* texture = it->second;
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> textures;
    textures.swap(_textures);
    for (auto& entry : textures) entry.second->release();
}

Texture2D* TextureCache::getWhiteTexture() {
    if (!_white) {
        constexpr int SIDE = 4;
        const std::vector<std::uint8_t> pixels(SIDE * SIDE * 4, 255);
        _white = Texture2D::createWithRgba(pixels.data(), SIDE, SIDE);
        if (!_white) return nullptr;
        _white->retain();
        _white->setAliasTexParameters();
    }
    return _white;
}

}  // namespace engine
