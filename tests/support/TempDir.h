// A fresh temporary directory for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

namespace lqtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }  // ends with "/"
    std::string file(const std::string& relative) const { return _path + relative; }
    // Writes `text` to `relative`, creating the folders on the way; the full path.
    std::string write(const std::string& relative, const std::string& text) const;

private:
    std::string _path;
};

}  // namespace lqtest
