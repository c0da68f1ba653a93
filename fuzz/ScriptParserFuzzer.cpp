// Runs the inline script parser on fuzzed story text, with a cast whose names refer to names
// (to themselves too), so unbounded expansion or a quadratic pass would show as a timeout.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Utf.h"
#include "game/core/CharacterData.h"
#include "game/story/ScriptManager.h"

namespace {

void setCast(ScriptManager& manager) {
    const struct {
        int no;
        const char* name;
        const char* nickName;
    } cast[] = {
        {0, "零", ""},         {1, "陽菜", "ヒナ"}, {2, "ミ[c no=2]", "[cn no=2][cn no=2]"}, {3, "[c no=1]さん", "[w"},
        {4, "𠮷", " time=1]"},
    };
    ScriptManager::CharacterTable table;
    for (const auto& member : cast) {
        OrvaneNovel::CharacterData* character = OrvaneNovel::CharacterData::create();
        character->setNo(member.no);
        character->setName(member.name);
        character->setNickName(member.nickName);
        character->setFullName(std::string(member.name) + member.nickName);
        table[member.no] = character;
    }
    manager.setCharacterData(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptManager* manager = ScriptManager::getInstance();
    setCast(*manager);

    const std::string result = manager->setTextScript(text, true);
    // Every index entry points inside the processed text, at a marker.
    const std::u16string processed = engine::utf::utf8ToUtf16(result);
    for (const auto& entry : manager->getCommandIndex()) {
        if (entry.first < 0 || static_cast<std::size_t>(entry.first) >= processed.size() ||
            processed[static_cast<std::size_t>(entry.first)] != ScriptManager::MARKER) {
            __builtin_trap();
        }
        for (const auto& command : entry.second) {
            manager->isExistOption(command.get(), "time");
            command->getOptionTime("time", 0.0f);
            command->getOptionCount("count", 1);
        }
    }
    manager->setTextScript(text, false);
    manager->isExistCommand(text, "w");
    manager->getCommand(engine::utf::utf8ToUtf16(text));

    ScriptManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
