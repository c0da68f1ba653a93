// The game state: properties, switches and counters, choices, memo, tables, chapter reset,
// analytics and sharing.
#include "game/core/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureCache.h"

GameManager* GameManager::_instance = nullptr;

namespace {

// Counters that belong to one chapter's escape beyond its numbered ones.
struct ChapterCounters {
    int chapter;
    const char* keys[3];
};

const ChapterCounters CHAPTER_COUNTERS[] = {
    {1, {"esc101", nullptr, nullptr}}, {2, {"exc211", "exc221", "exc231"}}, {3, {"exc311", nullptr, nullptr}},
    {4, {"exc411", nullptr, nullptr}}, {5, {"exc511", nullptr, nullptr}},
};

std::string formatNumber(const char* format, int no) {
    char key[32];
    std::snprintf(key, sizeof key, format, no);
    return key;
}

}  // namespace

GameManager* GameManager::getInstance() {
    if (!_instance) _instance = new GameManager();
    return _instance;
}

void GameManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

GameManager::~GameManager() = default;

// --- switches and counters

bool GameManager::getSW(int no) const {
    const auto it = _switches.find(no);
    return it != _switches.end() && it->second;
}

int GameManager::getVerts(const std::string& key) { return _verts[key]; }

// --- choices

bool GameManager::isExistSelectedNum(int no) const {
    return std::find(_selectedNums.begin(), _selectedNums.end(), no) != _selectedNums.end();
}

bool GameManager::addSelectedNum(int no) {
    if (isExistSelectedNum(no)) return false;
    _selectedNums.push_back(no);
    return true;
}

bool GameManager::removeSelectedNum(int no) {
    const auto it = std::find(_selectedNums.begin(), _selectedNums.end(), no);
    if (it == _selectedNums.end()) return false;
    _selectedNums.erase(it);
    return true;
}

// --- memo

void GameManager::addPlayerMemo(int no) {
    MemoItem* item = _hooks ? _hooks->getItemObject(no) : nullptr;
    if (!item) return;
    for (const auto& held : _memoList) {
        if (held.get() == item) return;
    }
    _memoList.emplace_back(item);
}

void GameManager::removePlayerMemo(int no) {
    if (!_hooks) return;
    for (auto it = _memoList.begin(); it != _memoList.end(); ++it) {
        if (*it && _hooks->getItemNo(**it) == no) {
            _memoList.erase(it);
            return;
        }
    }
}

// --- tables

OrvaneNovel::CharacterData* GameManager::getCharacter(int no) const {
    const auto it = _characters.find(no);
    return it == _characters.end() ? nullptr : it->second.get();
}

OrvaneNovel::ChapterData* GameManager::getChapterData(int no) const {
    const auto it = _chapters.find(no);
    return it == _chapters.end() ? nullptr : it->second.get();
}


// --- chapter reset

void GameManager::resetGameChapterData(int chapter, bool save) {
    auto clearIfPresent = [this](const std::string& key) {
        auto counter = _verts.find(key);
        if (counter != _verts.end()) counter->second = 0;
    };
    // A chapter number from a script may be anything; one whose numbers leave int has none to clear.
    if (chapter >= INT_MIN / 100 && chapter <= (INT_MAX - 99) / 100) {
        const int base = chapter * 100;
        for (int no = base + 1; no <= base + 99; ++no) {
            auto sw = _switches.find(no);
            if (sw != _switches.end() && sw->second) sw->second = false;
        }
        for (int no = base + 1; no <= base + 99; ++no) clearIfPresent(formatNumber("%03d", no));
        // Hint counters start at the chapter's own number: "hint200" is chapter 2's first.
        for (int no = base; no <= base + 99; ++no) clearIfPresent(formatNumber("hint%03d", no));
    }
    for (const ChapterCounters& entry : CHAPTER_COUNTERS) {
        if (entry.chapter != chapter) continue;
        for (const char* key : entry.keys) {
            if (key) clearIfPresent(key);
        }
    }
    _verts["esctime"] = 29;

    if (_hooks) _hooks->resetInventory();
    _selectedItemNo = 0;
    _memoList.clear();

    if (save && _hooks) _hooks->saveChapterReset();
}

// --- analytics and sharing

void GameManager::sendAnalyticsScreen(const std::string& name) {
    if (_hooks) _hooks->sendAnalyticsScreen(name);
}

void GameManager::sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                                     const std::string& label, int value) {
    if (_hooks) _hooks->sendAnalyticsEvent(screen, category, action, label, value);
}

void GameManager::openShareDialog(const std::string& text) {
    if (_isCapturing) return;
    _isCapturing = true;
    if (_hooks) _hooks->playSe("camera");

    // The report may come after this manager was deleted (tests do that); it then finds the
    // manager of the moment, if any, and never a deleted one.
    engine::utils::captureScreen(
        [text](bool ok, const std::string& fullPath) {
            GameManager* manager = _instance;
            if (!manager) return;
            if (ok) {
                // The previous screenshot may still be cached under the same path.
                engine::TextureCache::getInstance().removeTextureForKey(fullPath);
                const std::string shareText =
                    text.empty() ? manager->getShareContext() + manager->getShareFooter() : text;
                if (manager->_hooks) manager->_hooks->openShareDialog(shareText, fullPath);
            }
            manager->setIsCapturing(false);
        },
        "screenshot.jpg");
}
