// Pictures proved on a pool of threads, and the rest loaded as the game loads them.
#include "tools/checker/PictureChecks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/render/ImageData.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace checker {

namespace {

constexpr unsigned MAX_WORKERS = 8;

// Every regular file named ".png" under the folder, links left alone (a link may point out of
// the content, or round in a loop).
void listPictures(const std::string& folder, std::vector<std::string>& out) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code entryError;
        if (it->is_symlink(entryError) || !it->is_regular_file(entryError)) continue;
        if (it->path().extension() == ".png") out.push_back(it->path().string());
    }
}

}  // namespace

void PictureChecks::proveUnder(const std::vector<std::string>& folders) {
    std::vector<std::string> paths;
    for (const std::string& folder : folders) listPictures(folder, paths);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    // Each worker its own file bytes and inflate buffer; the results go to their own slots.
    std::vector<engine::ImageHeader> proved(paths.size());  // the size of each one proved, 0 × 0 if not
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::string bytes;
        std::vector<std::uint8_t> scratch;
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            if (!engine::FileUtils::readFile(paths[i], bytes, engine::ImageHeader::MAX_FILE_BYTES)) continue;
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
            if (engine::ImageData::isProvedSound(data, bytes.size(), scratch)) proved[i].read(data, bytes.size());
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto workers = static_cast<unsigned>(std::min<std::size_t>({paths.size(), cores, MAX_WORKERS}));
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();  // this thread proves its share too
    for (std::thread& thread : threads) thread.join();
    // The layouts find them in the picture cache, their sizes known: only a picture whose pixels
    // are looked at (a sprite sheet's frames compared) is decoded.
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (proved[i].width <= 0) continue;
        _problems.emplace(paths[i], std::string());
        cache.addTexture(engine::Texture2D::createUndecoded(paths[i], proved[i].width, proved[i].height), paths[i]);
    }
}

const std::string& PictureChecks::problemOf(const std::string& fullPath) {
    auto known = _problems.find(fullPath);
    if (known == _problems.end()) {
        std::string problem;
        engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImageFile(fullPath, &problem));
        known = _problems.emplace(fullPath, problem).first;
    }
    return known->second;
}

}  // namespace checker
