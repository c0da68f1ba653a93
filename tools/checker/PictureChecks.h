// The pictures the content names, each held to its header once: decoded as the game decodes it,
// header caps first, and its data true to its header (the thorough loading of ImageData).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace checker {

class PictureChecks {
public:
    // The PNG pictures under these folders proved sound side by side, on a few threads, without
    // making their pixels (ImageData::isProvedSound). Links are not followed. What is not proved
    // here is loaded by problemOf when it is asked for, which says why.
    void proveUnder(const std::vector<std::string>& folders);
    // Why the picture at this full path does not load, "" when it does; each file loaded once.
    const std::string& problemOf(const std::string& fullPath);

private:
    std::map<std::string, std::string> _problems;  // full path → why it does not load, "" when fine
};

}  // namespace checker
