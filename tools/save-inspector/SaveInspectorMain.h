// The command line of lanternquill-save, the save inspector: check, show, json and pack.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace saveinspector {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_PROBLEM = 1;  // a file that does not read, or an archive not written
constexpr int EXIT_USAGE = 2;

// args without the program's name. Results go to out, problems to err, one line each.
int runSaveInspector(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace saveinspector
