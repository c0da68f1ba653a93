// A story event.
#include "game/story/EventData.h"

#include "engine/base/Log.h"
#include "engine/files/Json.h"

namespace OrvaneNovel {

namespace json = engine::json;

// Makes story events and fills them from JSON: readJson stores the command and arguments that
// getArgs later hands out by number.
EventData* EventData::create() { return engine::createAutoreleased<EventData>(); }

std::string EventData::getArgs(int n) const {
    if (n < 1 || n > getArgCount()) return std::string();
    return _args[static_cast<std::size_t>(n - 1)];
}

void EventData::readJson(const rapidjson::Value& obj) {
    const std::string* file = json::WarnScope::current();
    const char* where = file ? file->c_str() : "story events";
    if (!obj.IsObject()) {
        engine::warn("%s: an event is not an object; it stays an event without a command", where);
        return;
    }
    // The present command is the fallback, so an object without one leaves it unchanged.
    setCommand(json::optString(obj, "Command", getCommand()));
    for (const rapidjson::Value& arg : json::optArray(obj, "Args")) {
        // The warning counts as getArgs does: with two arguments stored, the next is number 3.
        if (!arg.IsString()) {
            engine::warn("%s: argument %zu of \"%s\" is not a string; it reads as \"\"", where, _args.size() + 1,
                         _command.c_str());
        }
        _args.push_back(json::asString(arg, ""));
    }
}

}  // namespace OrvaneNovel
