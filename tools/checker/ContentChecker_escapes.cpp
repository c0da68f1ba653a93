// The escape rooms of every chapter explored from their first views.
#include "engine/base/Log.h"
#include "game/core/ChapterData.h"
#include "game/core/GameManager.h"
#include "tools/checker/ContentChecker.h"

namespace checker {

void ContentChecker::checkEscapes() {
    _escapes.clear();
    // The hint stories, by chapter (the file itself was checked with the other data files).
    const EscapeExplorer::HintStories hints = EscapeExplorer::readHints();
    // The view files were checked already; the exploration reads them again quietly.
    engine::setWarningSink([](const std::string&) {});
    EscapeExplorer explorer(*_out, _options.maxStates);
    for (const auto& entry : GameManager::getInstance()->getChapterTable()) {
        const OrvaneNovel::ChapterData* chapter = entry.second.get();
        if (!chapter || chapter->getGameViewNo() <= 0) continue;
        const auto hint = hints.find(entry.first);
        _escapes.push_back(
            explorer.explore(entry.first, chapter->getGameViewNo(), hint == hints.end() ? nullptr : hint->second.get()));
    }
    engine::setWarningSink(nullptr);
    // The puzzle faults no room reached, as they were found.
    for (const auto& fault : _puzzleFaults) {
        if (explorer.getReportedFaults().count(fault.first) == 0) {
            _out->error(fault.second.file, fault.second.where, fault.second.message);
        }
    }
    _puzzleFaults.clear();
}

void ContentChecker::puzzleFault(const std::string& key, const std::string& file, const std::string& where,
                                 const std::string& message) {
    if (!isJapanese()) {
        _out->error(file, where, message);
        return;
    }
    Problem problem;
    problem.file = file;
    problem.where = where;
    problem.message = message;
    _puzzleFaults.emplace_back(key, problem);
}

}  // namespace checker
