// The inline script parser: takes the [commands] out of a story text, puts character names in
// place of name references, leaves one marker character where each other command stood, and
// keeps an index from marker position to the commands found there.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/core/CharacterData.h"
#include "game/story/ScriptCommand.h"

class ScriptManager {
public:
    using CharacterTable = std::map<int, engine::RefPtr<OrvaneNovel::CharacterData>>;
    using CommandList = std::vector<engine::RefPtr<ScriptCommand>>;
    // Marker position in UTF-16 units of the processed text → the commands there, in order found.
    using CommandIndex = std::map<int, CommandList>;

    // What stands in the processed text where an effect command was.
    static constexpr char16_t MARKER = u'\r';
    // A name may refer to another name ("[c no=1]さん"), but no deeper than this; a name that
    // refers to itself would otherwise grow for ever.
    static constexpr int MAX_NAME_NESTING = 8;
    // All names put into one text together, in UTF-16 units: a name of two references to itself
    // doubles the text at every level. A real message holds a few dozen names at most.
    static constexpr std::size_t MAX_NAME_UNITS = 1u << 16;

    static ScriptManager* getInstance();
    static void deleteInstance();
    ~ScriptManager() = default;
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    // The text without its commands: name references replaced, a MARKER for every other command.
    // With reset the command index is emptied first; without, the commands are added to it.
    // An unclosed "[" and everything after it stay as written.
    std::string setTextScript(const std::string& text, bool reset);
    // Parses one command, "[" to "]" inclusive, into a new (autoreleased) command.
    ScriptCommand* getCommand(const std::u16string& text);
    ScriptCommand* createCommand(const std::string& name, const ScriptCommand::OptionMap& options);
    // The character name that a [c no=N], [cn no=N] or [cf no=N] stands for; "" for any other
    // command, a missing "no" or an unknown character.
    std::string getReplaceFromCommand(const ScriptCommand* command) const;
    // The commands at a marker position of the last text processed; empty when there are none.
    CommandList getCommandFromIndex(int position) const;
    const CommandIndex& getCommandIndex() const { return _commandIndex; }
    bool isExistOption(const ScriptCommand* command, const std::string& key) const;
    // Processes the text with reset (replacing the index) and tells whether a command of that
    // exact name stays in it.
    bool isExistCommand(const std::string& text, const std::string& name);

    // The character table for name references; replaces the whole table.
    void setCharacterData(const CharacterTable& characters) { _characters = characters; }
    const CharacterTable& getCharacterData() const { return _characters; }

private:
    ScriptManager() = default;

    static ScriptManager* _instance;
    CharacterTable _characters;
    CommandIndex _commandIndex;
};
