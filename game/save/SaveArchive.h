// The save files' container: a ZIP archive whose entries are deflated and, when a password is
// given, protected with the traditional PKWARE encryption that other ZIP tools read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class SaveArchive {
public:
    // A save is a few KB. The reader refuses an entry that declares more before allocating
    // anything, and the writer refuses to pack what its own reader would refuse.
    static constexpr std::size_t ENTRY_BYTES_MAX = 1024u * 1024u;
    static constexpr std::size_t ARCHIVE_BYTES_MAX = 4u * 1024u * 1024u;  // whole file, on reading
    // Names are read into a buffer of this many bytes, the last one kept for the terminator.
    static constexpr std::size_t NAME_BUFFER_BYTES = 260;

    struct Entry {
        std::string name;   // as stored in the archive, e.g. "save001.plist"
        std::string bytes;  // the content, unchanged
    };

    // --- files on disk

    // Packs each file, named after the part of its path behind the last "/" or "\\", into a new
    // archive at zipPath (replacing any file there; flushed to disk before returning). An empty
    // password writes unencrypted entries. False when any file could not be read or packed, or
    // the archive not written; the other files are still packed.
    static bool createZipFromFile(const std::vector<std::string>& files, const std::string& zipPath,
                                  const std::string& password);

    // The bytes of the entry named fileName (case-sensitive), or null with size 0 when the archive
    // or the entry is missing, the password is wrong, or the data are damaged: sizes, CRC and the
    // deflate stream are all checked before anything is handed back.
    static std::unique_ptr<unsigned char[]> getFileDataFromZip(const std::string& zipPath, const std::string& fileName,
                                                               const std::string& password, std::size_t& size);
    // The same into a string, with no copy of the entry on the way; false (and bytes empty) where
    // the above gives null.
    static bool readFileEntry(const std::string& zipPath, const std::string& fileName, const std::string& password,
                              std::string& bytes);

    // --- archives in memory: all the logic; the file forms only read and write whole files

    // Builds an archive of the entries, in order, each dated with the local time as it is packed.
    // The archive holds every entry that could be packed even when the result is false.
    static bool createZip(const std::vector<Entry>& entries, const std::string& password, std::string& archive);

    // Reads one entry as getFileDataFromZip does; bytes is empty on failure.
    static bool readEntry(const void* archive, std::size_t archiveSize, const std::string& fileName,
                          const std::string& password, std::string& bytes);

    // The names of the entries, in archive order; names too long to be read are left out.
    static std::vector<std::string> listEntries(const void* archive, std::size_t archiveSize);
};
