// Runs another program without a shell and collects what it prints.
#pragma once

#include <string>
#include <vector>

struct ChildResult {
    int exitCode = -1;  // -1: did not start or did not exit normally
    std::string out;    // standard output, byte for byte
    std::string err;    // standard error
};

// argv[0] is looked up on PATH; nothing is interpreted by a shell.
ChildResult runChild(const std::vector<std::string>& argv);

// True when the program is found on PATH.
bool hasProgram(const std::string& name);
