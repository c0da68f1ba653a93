// The checker's findings and how they are printed.
#include "tools/checker/Report.h"

namespace checker {

std::string Problem::toLine() const {
    std::string line = file.empty() ? std::string("(content)") : file;
    line += ": ";
    if (!where.empty()) line += where + ": ";
    line += isError ? "error: " : "warning: ";
    line += message;
    return line;
}

void Report::error(const std::string& file, const std::string& where, const std::string& message) {
    add({true, file, where, message});
}

void Report::warning(const std::string& file, const std::string& where, const std::string& message) {
    add({false, file, where, message});
}

void Report::add(Problem problem) {
    // The whole printed line decides what counts as a repeat, so an error and a warning with the
    // same words are both kept. A repeat leaves before the count, which keeps _errors within the
    // number of problems and the subtraction in getWarningCount right.
    if (!_seen.insert(problem.toLine()).second) return;
    if (problem.isError) ++_errors;
    _problems.push_back(std::move(problem));
}

void Report::print(std::ostream& out) const {
    for (const Problem& problem : _problems) out << problem.toLine() << '\n';
    out << getErrorCount() << (getErrorCount() == 1 ? " error, " : " errors, ") << getWarningCount()
        << (getWarningCount() == 1 ? " warning" : " warnings") << '\n';
}

// With list "intro", index 3 and command "goto" this gives "intro, event 3 (goto)"; an empty list
// drops the prefix and its comma.
std::string eventPlace(const std::string& list, int index, const std::string& command) {
    std::string place = list.empty() ? std::string() : list + ", ";
    place += "event " + std::to_string(index) + " (" + command + ")";
    return place;
}

}  // namespace checker
