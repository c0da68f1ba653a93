// Reads save archives from fuzzed bytes: every save file on a device is untrusted input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/save/SaveArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game's entry names and whatever the archive lists, under the passwords of the seeds
    // (so their encrypted entries get past the check byte) and under none.
    std::vector<std::string> names = SaveArchive::listEntries(data, size);
    if (names.size() > 4) names.resize(4);
    names.push_back("save000.plist");
    names.push_back("save001.plist");
    static const char* const PASSWORDS[] = {"test-password", "password", "foo", "1234", "test123", "crypt", ""};
    std::string bytes;
    for (const std::string& name : names) {
        for (const char* password : PASSWORDS) SaveArchive::readEntry(data, size, name, password, bytes);
    }
    return 0;
}
