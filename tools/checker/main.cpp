// lanternquill-check: the content checker for authors and CI.
#include <iostream>
#include <string>
#include <vector>

#include "tools/checker/CheckerMain.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return checker::runChecker(args, std::cout, std::cerr);
}
