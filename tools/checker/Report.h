// The checker's findings: one line each, "FILE: WHERE: error: message" or "...: warning: ...".
#pragma once

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace checker {

struct Problem {
    bool isError = true;
    std::string file;   // content-relative, as the game looks it up ("scenes/scene101.json")
    std::string where;  // "event 3 (goto)", "node \"PanelMain/PanelBg\"", or "" for the whole file
    std::string message;

    std::string toLine() const;
};

class Report {
public:
    void error(const std::string& file, const std::string& where, const std::string& message);
    void warning(const std::string& file, const std::string& where, const std::string& message);

    const std::vector<Problem>& getProblems() const { return _problems; }
    std::size_t getErrorCount() const { return _errors; }
    std::size_t getWarningCount() const { return _problems.size() - _errors; }

    // Every problem in the order found, then a count.
    void print(std::ostream& out) const;

private:
    void add(Problem problem);

    std::vector<Problem> _problems;
    std::set<std::string> _seen;  // a file read for two languages reports its problem once
    std::size_t _errors = 0;
};

// "event 3 (goto)": the event index counts from 0, as the game's event index does.
std::string eventPlace(const std::string& list, int index, const std::string& command);

}  // namespace checker
