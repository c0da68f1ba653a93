// The inline script parser.
//
// A command runs from "[" to the next "]". Its name is what comes before the first space; the
// rest splits at single spaces into key=value options (values lose their quotes). Processing
// takes one command at a time, always the first one left in the text, and a name put in place of
// a reference is read again, so a name may itself hold commands.
#include "game/story/ScriptManager.h"

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "game/core/Converter.h"

ScriptManager* ScriptManager::_instance = nullptr;

namespace {

const char BLANKS[] = " \t\v\r\n";
const char QUOTES[] = "\"'";

using NameGetter = const std::string& (OrvaneNovel::CharacterData::*)() const;

// The commands that stand for a character's name, with the option "no" for the character.
const struct {
    const char* command;
    NameGetter getName;
} NAME_REFERENCES[] = {
    {"c", &OrvaneNovel::CharacterData::getName},
    {"cn", &OrvaneNovel::CharacterData::getNickName},
    {"cf", &OrvaneNovel::CharacterData::getFullName},
};

// Items without "=" or with more than one are not options; a later key replaces an earlier one.
ScriptCommand::OptionMap parseOptions(const std::string& text) {
    ScriptCommand::OptionMap options;
    for (const std::string& item : Converter::split(text, ' ')) {
        const std::vector<std::string> parts = Converter::split(Converter::trim(item, BLANKS), '=');
        if (parts.size() != 2) continue;
        options[Converter::trim(parts[0], BLANKS)] = Converter::trim(Converter::trim(parts[1], BLANKS), QUOTES);
    }
    return options;
}

// Text still to be read: the text given, or a name put in for a reference (read before what
// follows the reference). depth counts the names a piece lies inside.
struct Piece {
    std::u16string text;
    std::size_t position = 0;
    int depth = 0;
};

}  // namespace

ScriptManager* ScriptManager::getInstance() {
    if (!_instance) _instance = new ScriptManager();
    return _instance;
}

void ScriptManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

// The result is what taking the first command out, again and again from the start, would give;
// but the text before a command never holds a "[" any more, so reading goes on from the command's
// place, and the output grows at its end only. That keeps a text of thousands of commands linear.
std::string ScriptManager::setTextScript(const std::string& text, bool reset) {
    if (reset) _commandIndex.clear();
    if (text.find('[') == std::string::npos) return text;

    std::vector<Piece> pieces;
    pieces.push_back({engine::utf::utf8ToUtf16(text), 0, 0});
    std::u16string out;
    out.reserve(pieces.back().text.size());
    std::size_t nameUnits = 0;
    bool changed = false;
    bool bounded = false;

    while (!pieces.empty()) {
        Piece& top = pieces.back();
        const std::size_t open = top.text.find(u'[', top.position);
        if (open == std::u16string::npos) {
            out.append(top.text, top.position, std::u16string::npos);
            pieces.pop_back();
            continue;
        }
        out.append(top.text, top.position, open - top.position);
        top.position = open;

        // The "]" may lie in the text after a name that opened a command.
        std::size_t level = pieces.size() - 1;
        std::size_t close = top.text.find(u']', open + 1);
        while (close == std::u16string::npos && level > 0) {
            --level;
            close = pieces[level].text.find(u']', pieces[level].position);
        }
        if (close == std::u16string::npos) {
            // Unclosed: the "[" and all after it stay as written.
            if (!changed) return text;
            for (std::size_t i = pieces.size(); i-- > 0;) {
                out.append(pieces[i].text, pieces[i].position, std::u16string::npos);
            }
            break;
        }

        std::u16string commandText;
        for (std::size_t i = pieces.size() - 1; i > level; --i) {
            commandText.append(pieces[i].text, pieces[i].position, std::u16string::npos);
        }
        commandText.append(pieces[level].text, pieces[level].position, close + 1 - pieces[level].position);
        const int depth = top.depth;
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(level) + 1, pieces.end());
        pieces[level].position = close + 1;
        changed = true;

        ScriptCommand* command = getCommand(commandText);
        const std::string name = getReplaceFromCommand(command);
        if (!name.empty()) {
            std::u16string name16 = engine::utf::utf8ToUtf16(name);
            if (depth < MAX_NAME_NESTING && name16.size() <= MAX_NAME_UNITS - nameUnits) {
                nameUnits += name16.size();
                pieces.push_back({std::move(name16), 0, depth + 1});
                continue;
            }
            // Past the bounds the reference is left like one to a missing character: a marker.
            bounded = true;
        }
        _commandIndex[static_cast<int>(out.size())].emplace_back(command);
        out.push_back(MARKER);
    }
    if (bounded) {
        engine::warn(
            "script text: character names refer to names more than %d deep or grow past %zu letters; "
            "the references beyond stay unresolved",
            MAX_NAME_NESTING, MAX_NAME_UNITS);
    }
    return engine::utf::utf16ToUtf8(out);
}

ScriptCommand* ScriptManager::getCommand(const std::u16string& text) {
    const std::size_t begin = text.empty() ? 0 : 1;  // after the "["
    const std::size_t space = text.find(u' ', begin);
    std::u16string name;
    std::u16string options;
    if (space != std::u16string::npos) {
        name = text.substr(begin, space - begin);
        options = text.substr(space + 1);
        if (!options.empty()) options.pop_back();  // the "]"
    } else {
        name = text.substr(begin);
        if (!name.empty()) name.pop_back();
    }
    return createCommand(engine::utf::utf16ToUtf8(name), parseOptions(engine::utf::utf16ToUtf8(options)));
}

ScriptCommand* ScriptManager::createCommand(const std::string& name, const ScriptCommand::OptionMap& options) {
    return ScriptCommand::create(name, options);
}

std::string ScriptManager::getReplaceFromCommand(const ScriptCommand* command) const {
    LQ_ASSERT(command && "getReplaceFromCommand needs a parsed command");
    if (!command || !command->hasOption("no")) return std::string();
    for (const auto& reference : NAME_REFERENCES) {
        if (command->getCommand() != reference.command) continue;
        const auto it = _characters.find(command->getOptionInt("no", 0));
        if (it == _characters.end() || !it->second) return std::string();
        return (it->second.get()->*reference.getName)();
    }
    return std::string();
}

ScriptManager::CommandList ScriptManager::getCommandFromIndex(int position) const {
    const auto it = _commandIndex.find(position);
    return it == _commandIndex.end() ? CommandList() : it->second;
}

bool ScriptManager::isExistOption(const ScriptCommand* command, const std::string& key) const {
    LQ_ASSERT(command && "isExistOption needs a parsed command");
    return command && command->hasOption(key);
}

bool ScriptManager::isExistCommand(const std::string& text, const std::string& name) {
    setTextScript(text, true);
    for (const auto& entry : _commandIndex) {
        for (const engine::RefPtr<ScriptCommand>& command : entry.second) {
            if (command->getCommand() == name) return true;
        }
    }
    return false;
}
