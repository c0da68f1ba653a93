// Reads save records from fuzzed bytes: the property list inside a save archive is untrusted, and
// every key of both records must read (or take its default) without a crash or a large allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/files/PropertyList.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::ValueMap dictionary;
    if (!engine::PropertyList::readValueMapFromString(xml, dictionary)) return 0;
    // Both records from the same dictionary, then once more through the writer, as a save that is
    // read, changed and written again would go.
    SaveCommonData* common = SaveCommonData::create();
    SaveData* position = SaveData::create();
    common->readValueMap(dictionary, "save000.plist");
    position->readValueMap(dictionary, "save001.plist");
    engine::ValueMap again;
    engine::PropertyList::readValueMapFromString(engine::PropertyList::writeValueMapToString(position->writeValueMap()),
                                                 again);
    position->readValueMap(again, "save001.plist");
    common->writeValueMap();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
