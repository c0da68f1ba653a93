// One story event: a command name and its string arguments.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"

namespace OrvaneNovel {

class EventData : public engine::Ref {
public:
    using ArgList = std::vector<std::string>;

    static EventData* create();  // autoreleased, no command and no arguments

    ~EventData() override = default;
    virtual const std::string& getCommand() const { return _command; }
    virtual void setCommand(const std::string& command) { _command = command; }
    virtual bool init() { return true; }

    // Argument n, 1-based; "" for n ≤ 0 or past the end, so optional arguments are simply asked for.
    std::string getArgs(int n) const;
    const ArgList& getArgList() const { return _args; }
    void setArgList(const ArgList& args) { _args = args; }
    int getArgCount() const { return static_cast<int>(_args.size()); }

    // Reads one event object: "Command" (a string) and "Args" (an array of strings). A member of
    // the wrong type counts as absent; an argument that is not a string stays in its place as ""
    // so that the arguments after it keep their numbers. Each problem is a content warning.
    void readJson(const rapidjson::Value& obj);

private:
    std::string _command;  // compared byte for byte; "" goes to the hosting scene like any unknown name
    ArgList _args;         // in file order; numbers too are text ("1.0", "0xff000000")
};

}  // namespace OrvaneNovel
