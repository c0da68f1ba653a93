// The file lookup's settings a test changes (search paths, resolution folders, writable path),
// taken when the fixture is made and put back when it goes, after its TearDown.
#pragma once

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"

namespace lqtest {

class KeptFileSettings {
public:
    KeptFileSettings()
        : _searchPaths(files().getSearchPaths()),
          _resolutions(files().getSearchResolutionsOrder()),
          _writable(files().getWritablePath()) {}
    ~KeptFileSettings() {
        files().setSearchPaths(_searchPaths);
        files().setSearchResolutionsOrder(_resolutions);
        files().setWritablePath(_writable);
    }
    KeptFileSettings(const KeptFileSettings&) = delete;
    KeptFileSettings& operator=(const KeptFileSettings&) = delete;

private:
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutions;
    std::string _writable;
};

}  // namespace lqtest
