// The dials file and the lookup of a lock by name.
#include "game/escape/DialManager.h"

#include "engine/files/Json.h"

namespace json = engine::json;

namespace {

// Parses the dials from the file or from text and stores each under its name for lookup. Both
// readers finish parsing before loadDials touches the table, and loading adds to what is already
// there.
const char DIALS_FILE[] = "data/dials.json";

}  // namespace

DialManager* DialManager::_instance = nullptr;

DialManager* DialManager::getInstance() {
    if (!_instance) _instance = new DialManager();
    return _instance;
}

// The table goes with the manager and drops its references, so a dial needed afterwards must be
// held by a reference of its own.
void DialManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

bool DialManager::readDialsFile() {
    rapidjson::Document document;
    if (!json::parseFile(DIALS_FILE, document)) return false;
    json::WarnScope scope(DIALS_FILE);
    loadDials(document);
    return true;
}

bool DialManager::readDialsJson(const std::string& text) {
    rapidjson::Document document;
    if (!json::parse(text, document)) return false;
    loadDials(document);
    return true;
}

void DialManager::loadDials(const rapidjson::Value& root) {
    for (const rapidjson::Value& element : json::optArray(root, "Dials")) {
        if (!element.IsObject()) continue;
        OrvaneEscape::DialData* dial = OrvaneEscape::DialData::create();
        dial->readJson(element);
        // The name is known only after readJson. The table's RefPtr takes the reference that keeps
        // the autoreleased dial alive.
        _dials[dial->getName()] = dial;
    }
}

OrvaneEscape::DialData* DialManager::getDialObject(const std::string& name) const {
    const auto found = _dials.find(name);
    // A borrowed pointer: the table keeps its own reference.
    return found == _dials.end() ? nullptr : found->second.get();
}
