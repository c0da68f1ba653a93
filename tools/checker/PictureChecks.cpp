// Pictures proved on a few threads while the checks go on, and the rest loaded as the game
// loads them.
#include "tools/checker/PictureChecks.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/render/ImageData.h"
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

PictureChecks::~PictureChecks() {
    for (std::thread& worker : _workers) worker.join();
}

void PictureChecks::startProving(const std::vector<std::string>& folders) {
    std::vector<std::string> paths;
    for (const std::string& folder : folders) listPictures(folder, paths);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const std::string& path : paths) {
        if (_slotOf.count(path) || _problems.count(path)) continue;
        _slotOf.emplace(path, _slots.size());
        _slots.emplace_back();
        _slots.back().path = path;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto workers = static_cast<unsigned>(std::min<std::size_t>({_slots.size(), cores, MAX_WORKERS}));
    try {
        for (unsigned i = 0; i < workers; ++i) _workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to spare: the pictures are proved as they are asked for.
    }
}

void PictureChecks::work() {
    // Each worker its own file bytes and inflate buffer; a slot is only written by its taker.
    while (Slot* slot = take(nullptr)) {
        prove(*slot);
        finish(*slot);
    }
}

void PictureChecks::prove(Slot& slot) {
    thread_local std::string bytes;
    thread_local std::vector<std::uint8_t> scratch;
    if (!engine::FileUtils::readFile(slot.path, bytes, engine::ImageHeader::MAX_FILE_BYTES)) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (engine::ImageData::isProvedSound(data, bytes.size(), scratch)) slot.size.read(data, bytes.size());
    // A large picture's buffers are not kept for the next one.
    if (bytes.capacity() > (4u << 20)) std::string().swap(bytes);
    if (scratch.capacity() > (16u << 20)) std::vector<std::uint8_t>().swap(scratch);
}

PictureChecks::Slot* PictureChecks::take(Slot* wanted) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (wanted) {
        if (wanted->state != WAITING) return nullptr;
        wanted->state = TAKEN;
        return wanted;
    }
    while (_next < _slots.size() && _slots[_next].state != WAITING) ++_next;
    if (_next == _slots.size()) return nullptr;
    _slots[_next].state = TAKEN;
    return &_slots[_next];
}

void PictureChecks::finish(Slot& slot) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        slot.state = DONE;
    }
    _done.notify_all();
}

const std::string& PictureChecks::problemOf(const std::string& fullPath) {
    auto known = _problems.find(fullPath);
    if (known != _problems.end()) return known->second;
    bool proved = false;
    const auto slot = _slotOf.find(fullPath);
    if (slot != _slotOf.end()) {
        Slot& wanted = _slots[slot->second];
        if (take(&wanted)) {
            prove(wanted);
            finish(wanted);
        }
        std::unique_lock<std::mutex> lock(_mutex);
        _done.wait(lock, [&wanted] { return wanted.state == DONE; });
        proved = wanted.size.width > 0;
    }
    std::string problem;
    if (!proved) {
        engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImageFile(fullPath, &problem));
    }
    return _problems.emplace(fullPath, problem).first->second;
}

void PictureChecks::cacheProved(bool all) {
    if (all) work();  // this thread takes its share of what is left
    std::vector<Slot*> done;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        if (all) {
            _done.wait(lock, [this] {
                return std::all_of(_slots.begin(), _slots.end(), [](const Slot& slot) { return slot.state == DONE; });
            });
        }
        for (Slot& slot : _slots) {
            if (slot.state == DONE && !slot.cached) done.push_back(&slot);
        }
    }
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (Slot* slot : done) {
        slot->cached = true;
        if (slot->size.width <= 0) continue;
        cache.addTexture(engine::Texture2D::createUndecoded(slot->path, slot->size.width, slot->size.height), slot->path);
    }
}

}  // namespace checker
