// A writable directory of the benchmarks' own, and the game's file lookup over the demo content.
#pragma once

#include <string>

namespace bench {

// A fresh directory under the system's temporary folder, removed with everything in it when the
// object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& path() const { return _path; }  // ends with "/"

private:
    std::string _path;
};

// Search paths as the launch sets them for the phone layout: the content root, its image
// directory and "images"; the writable directory as given.
void useDemoContent(const std::string& writablePath);

bool writeWholeFile(const std::string& path, const std::string& bytes);
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace bench
