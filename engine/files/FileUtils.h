// File lookup and whole-file access. A relative name is tried under each resolution directory
// inside each search path, in order, then in the search path itself; the first hit wins. The
// writable directory (saves, screenshots, logs) is separate and never searched.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // --- lookup
    // Relative paths are taken from the current directory and kept absolute; each ends with "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void setSearchResolutionsOrder(const std::vector<std::string>& directories);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return _resolutionDirectories; }
    // The full path of the first match, "" when nothing matches. Names are confined to the search
    // paths: a name whose ".." components climb above its start ("pictures/../bg/a.png" is
    // "bg/a.png"; "../a.png" is refused), an absolute name outside every search path, and a match
    // that resolves (through symbolic links) outside every search path are refused with a content
    // warning. Absolute names inside a search path (full paths the lookup handed out) are returned
    // as they are when they exist; with no search paths at all, any absolute name is. A name found is remembered until the search paths or resolution
    // directories change or purgeCachedEntries() is called (a file that appears later in an earlier
    // place is not seen until then); a name not found is looked for again every time.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;  // found through the lookup
    void purgeCachedEntries();
    // For a program whose content does not change while it reads it (the content checker, which
    // asks for many names that are not files): a name not found is remembered as not found too,
    // until the remembered names are forgotten. Off by default and after reset().
    void setRememberingMisses(bool on) { _rememberingMisses = on; }

    // --- the writable directory
    void setWritablePath(const std::string& path);  // created when missing; ends with "/"
    const std::string& getWritablePath() const { return _writablePath; }

    // --- whole files; a name that does not resolve reads as empty
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    // Reads at most maxBytes; false (and empty) when the file is missing, unreadable or larger.
    static bool readFile(const std::string& fullPath, std::string& out, std::size_t maxBytes);
    static bool writeStringToFile(const std::string& text, const std::string& fullPath);

    // --- the file system (full paths)
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    static bool isRegularFile(const std::string& fullPath);
    static bool isDirectoryExist(const std::string& fullPath);
    static bool createDirectory(const std::string& fullPath);  // with missing parents
    static bool removeFile(const std::string& fullPath);
    static bool renameFile(const std::string& from, const std::string& to);
    static std::vector<std::string> listDirectory(const std::string& fullPath);  // names, sorted
    static long long getFileSize(const std::string& fullPath);                   // -1 when missing

    // Restores the state of a fresh start (no search paths, no resolution directories).
    void reset();

private:
    FileUtils() = default;
    std::string acceptFound(const std::string& filename, std::string candidate) const;
    bool isInsideSearchPaths(const std::string& fullPath) const;
    void forgetFound();
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutionDirectories;
    std::string _writablePath;
    mutable std::map<std::string, std::string> _fullPaths;  // relative name → the full path found, "" for a miss
    bool _rememberingMisses = false;
    mutable std::vector<std::string> _realSearchPaths;      // the search paths with links resolved, "/"-ended
};

// A file's bytes mapped read-only for as long as the object lives, for readers that come back to
// parts of a large file (a font's glyphs): pages are read from the page cache when first touched
// and nothing is copied. The file must not shrink while it is mapped (content files do not).
class MappedFile {
public:
    // Null when the file is missing, empty or cannot be mapped.
    static std::shared_ptr<const MappedFile> open(const std::string& fullPath);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* data() const { return _data; }
    std::size_t size() const { return _size; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    const std::uint8_t* _data;
    std::size_t _size;
};

}  // namespace engine
