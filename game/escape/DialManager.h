// The dial locks of the escape rooms, read once at launch from "data/dials.json" and looked up
// by name.
#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "game/escape/DialData.h"

class DialManager {
public:
    using DialTable = std::map<std::string, engine::RefPtr<OrvaneEscape::DialData>>;

    static DialManager* getInstance();
    static void deleteInstance();
    DialManager(const DialManager&) = delete;
    DialManager& operator=(const DialManager&) = delete;

    // One file for every language. False when it is missing or not valid JSON; the table then
    // stays as it was. A name read twice keeps the later dial.
    bool readDialsFile();
    bool readDialsJson(const std::string& text);

    OrvaneEscape::DialData* getDialObject(const std::string& name) const;  // null when there is none
    const DialTable& getDialTable() const { return _dials; }

private:
    DialManager() = default;
    void loadDials(const rapidjson::Value& root);

    static DialManager* _instance;
    DialTable _dials;
};
