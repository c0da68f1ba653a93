// The escape rooms of every chapter explored from their first views.
#include "engine/base/Log.h"
#include "game/core/ChapterData.h"
#include "game/core/GameManager.h"
#include "tools/checker/ContentChecker.h"

namespace checker {

void ContentChecker::checkEscapes() {
    _escapes.clear();
    // The view files were checked already; the exploration reads them again quietly.
    engine::setWarningSink([](const std::string&) {});
    EscapeExplorer explorer(*_out, _options.maxStates);
    for (const auto& entry : GameManager::getInstance()->getChapterTable()) {
        const OrvaneNovel::ChapterData* chapter = entry.second.get();
        if (!chapter || chapter->getGameViewNo() <= 0) continue;
        _escapes.push_back(explorer.explore(entry.first, chapter->getGameViewNo()));
    }
    engine::setWarningSink(nullptr);
}

}  // namespace checker
