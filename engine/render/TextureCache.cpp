// The texture cache.
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/ImageHeader.h"

namespace engine {

// Keeps one retained texture per key, the key being the full path the file lookup returns or a
// name the caller picked. Loading resolves the name first and opens only what resolved, while
// fetching and removing try the name as given before its resolved form. Callers get borrowed
// pointers, so one that must outlive its removal from the cache has to be retained by them. The
// map has no lock: calls belong on one thread, and only the decoding in a preload runs on helpers.
TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    // The white texture is outside the map, so it needs its own release after this.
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
    // An unresolved name may still match a texture stored by addTexture under that same name, so
    // the map is searched before failure is reported.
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
    // This reference belongs to the map entry and is given back when the entry is removed or
    // replaced.
    texture->retain();
    _textures[key] = texture;
    return texture;
}

void TextureCache::preloadImages(const std::vector<std::string>& files) {
    struct Job {
        std::string key;
        std::string bytes;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    std::set<std::string> names;   // each name looked up once
    std::set<std::string> seen;
    for (const std::string& file : files) {
        if (file.empty() || !names.insert(file).second) continue;
        const std::string full = FileUtils::getInstance().fullPathForFilename(file);
        // Two different names may resolve to one path. Without the second set both would become
        // jobs, and the later store would overwrite a retained pointer.
        if (full.empty() || _textures.count(full) || !seen.insert(full).second) continue;
        Job job;
        job.key = full;
        if (FileUtils::readFile(full, job.bytes, ImageHeader::MAX_FILE_BYTES)) jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    // The decoding touches nothing shared: each job its own bytes and its own surface.
    std::atomic<std::size_t> next{0};
    const auto work = [&jobs, &next] {
        // The shared counter hands each index to one thread. The vector must not grow once the
        // threads run, since they hold references into it.
        for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i].surface = Texture2D::decodeOnFastPath(jobs[i].bytes);
    };
    constexpr unsigned MAX_WORKERS = 4;
    // hardware_concurrency() may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread counts as one worker: 10 jobs on 8 cores give 3 helpers, a single job
    // gives none. The list is not empty here, so the subtraction cannot wrap.
    const auto helpers = static_cast<unsigned>(std::min<std::size_t>({jobs.size(), cores, MAX_WORKERS})) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();   // this thread decodes too
    // The joins must finish before the surfaces are read and before the locals the threads refer
    // to go away.
    for (std::thread& thread : threads) thread.join();
    for (Job& job : jobs) {
        // A job that did not decode leaves no entry, so a later addImage tries the file again.
        if (!job.surface) continue;
        if (Texture2D* texture = Texture2D::createWithSurface(job.surface)) {
            texture->retain();
            _textures[job.key] = texture;
        }
    }
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    // Retained before the old entry is released: adding the same texture under its own key again
    // could otherwise free it in between.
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
    // The entry goes before the reference, so the map does not hold a pointer to a texture that
    // the release may free.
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
    // Emptying the map first means that code run by a release finds no half-cleared cache.
    textures.swap(_textures);
    for (auto& entry : textures) entry.second->release();
}

Texture2D* TextureCache::getWhiteTexture() {
    if (!_white) {
        constexpr int SIDE = 4;
        // 4 × 4 pixels of 4 bytes make 64 bytes, all 255: opaque white. If creation fails, the
        // next call tries again.
        const std::vector<std::uint8_t> pixels(SIDE * SIDE * 4, 255);
        _white = Texture2D::createWithRgba(pixels.data(), SIDE, SIDE);
        if (!_white) return nullptr;
        _white->retain();
        _white->setAliasTexParameters();
    }
    return _white;
}

}  // namespace engine
