// The command line of lanternquill-check.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace checker {

// Exit codes: 0 clean, 1 problems found, 2 bad usage.
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_USAGE = 2;

// Runs the checker with the arguments after the program name; findings go to `out`, usage
// errors and help to `err`.
int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace checker
