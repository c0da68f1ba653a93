// lanternquill-save: the save inspector for developers, testers and content authors.
#include <iostream>
#include <string>
#include <vector>

#include "tools/save-inspector/SaveInspectorMain.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return saveinspector::runSaveInspector(args, std::cout, std::cerr);
}
