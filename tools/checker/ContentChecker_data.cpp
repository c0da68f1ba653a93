// The data files: characters, chapters, audio list, scenes, escape views, items, hints, dials.
#include "tools/checker/ContentChecker.h"

#include <cstdio>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/audio/SoundInfo.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/DialData.h"
#include "game/escape/DialManager.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"
#include "game/escape/PuzzleRules.h"
#include "tools/checker/ArgumentFormat.h"

namespace checker {

namespace json = engine::json;

namespace {

// The format must take exactly one int. "%03d" sets a minimum width and not a maximum, so scene 7
// becomes "scenes/scene007.json" and scene 1234 becomes "scenes/scene1234.json". Output longer
// than 63 characters would be cut by snprintf.
std::string numbered(const char* format, int no) {
    char text[64];
    std::snprintf(text, sizeof text, format, no);
    return text;
}

// Words the expected type for the message in checkMembers and has to agree with hasType. RapidJSON
// has separate types for true and false, so both share one phrase, and realOk changes the wording
// for numbers only.
const char* typeName(rapidjson::Type type, bool realOk) {
    switch (type) {
        case rapidjson::kStringType:
            return "a string";
        case rapidjson::kNumberType:
            return realOk ? "a number" : "an integer";
        case rapidjson::kObjectType:
            return "an object";
        case rapidjson::kArrayType:
            return "an array";
        case rapidjson::kTrueType:
        case rapidjson::kFalseType:
            return "true or false";
        case rapidjson::kNullType:
            return "null";
    }
    // The cases above cover all seven RapidJSON types, so this only keeps the function returning a
    // value if a type is added or an invalid one is passed.
    return "?";
}

// Decides whether a member has the type its rule asks for. Without realOk a number must be a
// 32-bit integer literal: 3 passes, while 3.0 and 3000000000 do not. A rule may name either
// kTrueType or kFalseType, and both accept either boolean.
bool hasType(const rapidjson::Value& value, rapidjson::Type type, bool realOk) {
    switch (type) {
        case rapidjson::kNumberType:
            return realOk ? value.IsNumber() : value.IsInt();
        case rapidjson::kTrueType:
        case rapidjson::kFalseType:
            return value.IsBool();
        default:
            return value.GetType() == type;
    }
}

// The members of an object other than "NovelEvent", written out, for comparing translations.
std::string withoutStory(const rapidjson::Value& obj, std::initializer_list<const char*> textKeys) {
    // The result is compact JSON with the members in document order, so the same members in
    // another order give a different string. With "Name" in textKeys, {"No":1,"Name":"A"} becomes
    // {"No":1}. A value that is not an object gives "{}".
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    if (obj.IsObject()) {
        for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
            const std::string key = it->name.GetString();
            // The story is left out here because its events go into the shape one list at a time
            // through addShape. Text keys are left out because a translation is expected to change
            // them.
            bool skip = key == "NovelEvent";
            for (const char* text : textKeys) skip = skip || key == text;
            if (skip) continue;
            writer.Key(key.c_str());
            // The value is written whole, so the skipping applies to the top level only. A nested
            // object keeps all its members, whatever their names.
            it->value.Accept(writer);
        }
    }
    writer.EndObject();
    return buffer.GetString();
}

// Returns null when "NovelEvent" is absent, null or not an object, and when its "Events" is absent
// or not an array, so callers need one test for all of these. The pointer leads into the caller's
// document and is valid only while that document lives and is not changed.
const rapidjson::Value* storyEvents(const rapidjson::Value& obj) {
    const rapidjson::Value* story = json::member(obj, "NovelEvent");
    if (!story || !story->IsObject()) return nullptr;
    const rapidjson::Value* events = json::member(*story, "Events");
    return events && events->IsArray() ? events : nullptr;
}

}  // namespace

// --- helpers

void ContentChecker::checkMembers(const std::string& file, const std::string& where, const rapidjson::Value& obj,
                                  std::initializer_list<MemberRule> rules) {
    // Problems are only reported, and nothing is returned. Callers that go on to read members
    // therefore test IsObject themselves, or use the json::opt readers with defaults.
    if (!obj.IsObject()) {
        _out->error(file, where, "is not a JSON object");
        return;
    }
    for (const MemberRule& rule : rules) {
        const rapidjson::Value* value = json::member(obj, rule.key);
        if (!value) {
            if (rule.required) _out->error(file, where, std::string("no \"") + rule.key + "\" member");
            continue;
        }
        // This has to come before the type test, which would reject null for an object or array
        // rule. It lets "NovelEvent": null stand for no story without an error.
        if (value->IsNull() && rule.nullOk) continue;
        if (!hasType(*value, rule.type, rule.realOk)) {
            _out->error(file, where,
                        std::string("\"") + rule.key + "\" is not " + typeName(rule.type, rule.realOk) +
                            "; the game uses its default");
        }
    }
}

std::string ContentChecker::lookUp(const std::string& file, const std::string& where,
                                   const std::function<std::string()>& find) {
    // The lookup itself refuses names that leave the content folders, with a warning that says so.
    std::vector<std::string> refusals;
    // The sink holds a reference to the local vector, so it has to be removed before this function
    // returns. It is reset to null and not to an earlier sink, so calling lookUp from inside
    // another lookUp's find would end the outer one's capture early.
    engine::setWarningSink([&refusals](const std::string& line) { refusals.push_back(line); });
    const std::string found = find();
    engine::setWarningSink(nullptr);
    // Refusals are reported even when a path was found. When nothing was found, the caller adds
    // its own error, so one bad name can give two findings.
    for (const std::string& line : refusals) _out->error(file, where, line);
    return found;
}

std::string ContentChecker::checkFound(const std::string& file, const std::string& where, const std::string& path,
                                       const std::string& what) {
    // An empty path means the content names no file, so it passes without an error. Whether the
    // name may be left out at all is decided by the member rules of the caller.
    if (path.empty()) return path;
    const std::string found =
        lookUp(file, where, [&] { return engine::FileUtils::getInstance().fullPathForFilename(path); });
    if (found.empty()) _out->error(file, where, what + " \"" + path + "\" is not found");
    return found;
}

void ContentChecker::checkPicture(const std::string& file, const std::string& where, const std::string& path,
                                  const std::string& what) {
    const std::string found = checkFound(file, where, path, what);
    // Either the path was empty or checkFound has already reported it, so nothing more is said
    // here.
    if (found.empty()) return;
    const std::string& problem = _pictures.problemOf(found);
    // The problem text is phrased to follow the quoted name, and an empty one means the picture
    // decodes.
    if (!problem.empty()) _out->error(file, where, what + " \"" + path + "\" " + problem);
}

void ContentChecker::checkSound(const std::string& file, const std::string& where, const std::string& key, bool music) {
    // An empty key means no sound is wanted, which is how an absent optional member arrives here
    // from optString.
    if (key.empty()) return;
    const AudioManager* audio = AudioManager::getInstance();
    // The name is kept outside the lambda because the last message shows the file the key led to,
    // next to the key itself.
    std::string name;
    const std::string found = lookUp(file, where, [&] {
        name = audio->getFileName(music ? AudioManager::BGM : AudioManager::SE, key);
        // An empty name skips the file search and is returned as it is, so it ends in the same
        // "not found" error as a name without a file.
        return name.empty() ? name : engine::FileUtils::getInstance().fullPathForFilename(name);
    });
    const std::string kind = music ? "music" : "sound";
    if (found.empty()) {
        _out->error(file, where, kind + " \"" + key + "\" is not found (neither in data/audio.json nor as a file)");
        return;
    }
    // Each file read once, however many lines name it.
    auto known = _soundProblems.find(found);
    // The key is the full path, so two audio keys leading to one file share the result. The empty
    // string of a file that plays is stored as well, otherwise good files would be read again for
    // every use.
    if (known == _soundProblems.end()) known = _soundProblems.emplace(found, engine::soundFileProblem(found)).first;
    if (!known->second.empty()) _out->error(file, where, kind + " \"" + key + "\" (" + name + ") " + known->second);
}

// --- characters and chapters

void ContentChecker::checkCharacters() {
    const std::string file = languagePrefix() + "data/characters.json";
    rapidjson::Document document;
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document, {{"Characters", rapidjson::kArrayType, true}});
    Shape shape;
    int index = 0;
    for (const rapidjson::Value& element : json::optArray(document, "Characters")) {
        // Characters are labelled by their position from 0, not by "No", so an entry whose number
        // is missing or wrong can still be located. The index moves on for entries that are
        // skipped below, too.
        const std::string where = "character " + std::to_string(index++);
        checkMembers(file, where, element,
                     {{"No", rapidjson::kNumberType, true},
                      {"Name", rapidjson::kStringType, false},
                      {"NickName", rapidjson::kStringType, false},
                      {"FullName", rapidjson::kStringType, false},
                      {"Voice", rapidjson::kStringType, false},
                      {"BaseColor", rapidjson::kStringType, false}});
        if (!element.IsObject()) continue;
        const std::string color = json::optString(element, "BaseColor", "");
        if (!color.empty() && !isColor(color))
            _out->error(file, where, "\"BaseColor\" is not 0xAARRGGBB: \"" + color + "\"");
        // A translation's voices need no second look: "Voice" stays in the shape pushed below, so
        // it is compared with the Japanese entry instead.
        if (isJapanese()) checkSound(file, where, json::optString(element, "Voice", ""), false);
        for (const char* key : {"Name", "NickName", "FullName"}) {
            checkShownText(file, where + " " + key, json::optString(element, key, ""), false);
        }
        // Only the three names may differ between languages. Number, voice, colour and whatever
        // else the entry holds must come out as the same text as in the Japanese file.
        shape.push_back({where, withoutStory(element, {"Name", "NickName", "FullName"})});
    }
    useShape(file, "data/characters.json", shape);
}

void ContentChecker::checkChapters() {
    const std::string file = languagePrefix() + "data/settings.json";
    rapidjson::Document document;
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document, {{"Settings", rapidjson::kObjectType, true}});
    const rapidjson::Value& settings = json::optObject(document, "Settings");
    GameManager* game = GameManager::getInstance();
    Shape shape;
    // Blocks are looked up by name from "Chapter00" to "Chapter10", and a gap in the numbers is no
    // error. A chapter beyond 10 would need this limit raised to be checked.
    for (int no = 0; no <= 10; ++no) {
        const std::string key = numbered("Chapter%02d", no);
        const rapidjson::Value* block = json::member(settings, key.c_str());
        if (!block) continue;
        checkMembers(file, key, *block,
                     {{"ChapterNo", rapidjson::kNumberType, true},
                      {"Name", rapidjson::kStringType, false},
                      {"Title", rapidjson::kStringType, false},
                      {"FirstNo", rapidjson::kNumberType, false},
                      {"FirstSceneNo", rapidjson::kNumberType, false},
                      {"GameNo", rapidjson::kNumberType, false},
                      {"GameViewNo", rapidjson::kNumberType, false},
                      {"GameCharacterNo", rapidjson::kNumberType, false},
                      {"SecondNo", rapidjson::kNumberType, false},
                      {"SecondSceneNo", rapidjson::kNumberType, false},
                      {"OtherPart", rapidjson::kArrayType, false}});
        if (!block->IsObject()) continue;
        for (const char* sceneKey : {"FirstSceneNo", "SecondSceneNo"}) {
            const int scene = json::optInt(*block, sceneKey, 0);
            // An absent number reads as 0, which means that the chapter names no scene, so only
            // positive numbers need a file.
            if (scene > 0 && !exists(game->getFilePathScene(scene))) {
                _out->error(file, key,
                            std::string("\"") + sceneKey + "\" names scene " + std::to_string(scene) +
                                ", which has no file (" + game->getFilePathScene(scene) + ")");
            }
        }
        const int view = json::optInt(*block, "GameViewNo", 0);
        if (view > 0 && !exists(game->getFilePathEscapeView(view))) {
            _out->error(file, key,
                        "\"GameViewNo\" names view " + std::to_string(view) + ", which has no file (" +
                            game->getFilePathEscapeView(view) + ")");
        }
        const int character = json::optInt(*block, "GameCharacterNo", 0);
        // This asks the GameManager and not a document read here, so its character table has to be
        // loaded before the chapters are checked.
        if (character > 0 && !game->getCharacter(character)) {
            _out->error(file, key, "\"GameCharacterNo\" " + std::to_string(character) + " is not a character");
        }
        // A chapter can list further scenes here. An entry without an integer "SceneNo" reads as 0
        // and is passed over.
        for (const rapidjson::Value& part : json::optArray(*block, "OtherPart")) {
            const int scene = json::optInt(part, "SceneNo", 0);
            if (scene > 0 && !exists(game->getFilePathScene(scene))) {
                _out->error(file, key,
                            "\"OtherPart\" names scene " + std::to_string(scene) + ", which has no file (" +
                                game->getFilePathScene(scene) + ")");
            }
        }
        checkShownText(file, key + " Title", json::optString(*block, "Title", ""), false);
        checkShownText(file, key + " Name", json::optString(*block, "Name", ""), false);
        // The scene, view and character numbers stay in the shape, so a translated chapter has to
        // lead to the same places as the Japanese one. Only its name and title are free.
        shape.push_back({key, withoutStory(*block, {"Name", "Title"})});
    }
    useShape(file, "data/settings.json", shape);
}

// --- audio list

void ContentChecker::checkAudioList() {
    // The path has no language prefix: one audio list serves all languages.
    const std::string file = "data/audio.json";
    rapidjson::Document document;
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document, {{"BGM", rapidjson::kObjectType, true}, {"SE", rapidjson::kObjectType, true}});
    for (const char* table : {"BGM", "SE"}) {
        const rapidjson::Value& entries = json::optObject(document, table);
        for (auto it = entries.MemberBegin(); it != entries.MemberEnd(); ++it) {
            // The key is passed on, not the value listed for it, so the entry is resolved through
            // AudioManager in the same way as a key named by a scene or view. The first letter of
            // the table name tells music ("BGM") from sounds ("SE").
            checkSound(file, std::string(table) + " \"" + it->name.GetString() + "\"", it->name.GetString(),
                       table[0] == 'B');
        }
    }
}

// --- story scenes

void ContentChecker::checkScenes() {
    // A set keeps the numbers unique and ascending, so a scene found in several content roots or
    // in both languages is checked once, and the findings come out in scene order.
    std::set<int> numbers = listNumbered("scenes", "scene");
    if (!isJapanese()) {
        // A translation is read from its own folder only: every Japanese scene needs a copy.
        for (const auto& entry : _japanese) {
            int no = 0;
            // The keys of _japanese are file names of all kinds, and sscanf returns 1 only for
            // those that start like a scene file: "scenes/scene012.json" gives 12,
            // "data/items.json" gives 0 matches. The Japanese pass has to come first, as it fills
            // this map.
            if (std::sscanf(entry.first.c_str(), "scenes/scene%d.json", &no) == 1) numbers.insert(no);
        }
        const std::set<int> translated = listNumbered(languagePrefix() + "scenes", "scene");
        // Scenes that only the translation has are added too, so their content is checked like the
        // rest.
        numbers.insert(translated.begin(), translated.end());
    }
    for (int no : numbers) checkScene(no);
}

void ContentChecker::checkScene(int no) {
    const std::string file = GameManager::getInstance()->getFilePathScene(no);
    // The Japanese name is the key under which the shape is recorded and looked up, whichever
    // language's file is being read.
    const std::string japaneseFile = numbered("scenes/scene%03d.json", no);
    if (!exists(file)) {
        // Only a translation can lack a scene that is expected of it: its numbers include those of
        // the Japanese scenes, while the Japanese pass takes its numbers from files that were
        // listed.
        if (!isJapanese()) {
            _out->error(file, "",
                        "missing: the game reads this language's scenes only from lang/" + _language.key +
                            "/scenes, so scene " + std::to_string(no) + " does not play");
        }
        return;
    }
    rapidjson::Document document;
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document,
                 {{"SceneNo", rapidjson::kNumberType, true},
                  {"InitBg", rapidjson::kStringType, true},
                  {"Events", rapidjson::kArrayType, true}});
    if (!document.IsObject()) return;
    const int sceneNo = json::optInt(document, "SceneNo", 0);
    // The test for presence avoids a second error: a missing "SceneNo" was already reported above
    // and would otherwise read as 0 and differ from the file's number. With the member present,
    // scene012.json holding 21 is reported.
    if (json::has(document, "SceneNo") && sceneNo != no) {
        _out->error(file, "",
                    "\"SceneNo\" is " + std::to_string(sceneNo) + ", the file name says " + std::to_string(no));
    }
    GameManager* game = GameManager::getInstance();
    const std::string background = json::optString(document, "InitBg", "");
    if (!background.empty()) checkPicture(file, "InitBg", game->getFilePathNovelBg(background), "background");
    int index = 0;
    // This pass looks at the raw JSON, where a wrongly typed "Command" or "Args" can still be seen
    // and tied to its position in the array. The story checks below work on the list that
    // SceneData has read from it.
    for (const rapidjson::Value& event : json::optArray(document, "Events")) {
        const std::string where = "event " + std::to_string(index++);
        checkMembers(file, where, event,
                     {{"Command", rapidjson::kStringType, true}, {"Args", rapidjson::kArrayType, false}});
    }

    // The events are read by the game's own SceneData, so the checks below see the list as the
    // game would build it. Without an "Events" member the list stays as created.
    engine::RefPtr<OrvaneNovel::SceneData> scene(OrvaneNovel::SceneData::create());
    collectWarnings(file, [&] {
        if (const rapidjson::Value* events = json::member(document, "Events")) scene->setEventList(*events);
    });
    checkEventList({file, "", HOST_NOVEL_SCENE}, scene->getEventList());

    // The background is part of the shape, so a translated scene that opens on another picture is
    // reported. Entries are added in file order, the same for each language, because the shapes
    // are compared as sequences.
    Shape shape{{"SceneNo", std::to_string(sceneNo)}, {"InitBg", background}};
    addShape(shape, "", scene->getEventList(), HOST_NOVEL_SCENE);
    useShape(file, japaneseFile, shape);
}

// --- escape views

void ContentChecker::checkViews() {
    std::set<int> numbers = listNumbered("escapes", "view");
    if (!isJapanese()) {
        const std::set<int> translated = listNumbered(languagePrefix() + "escapes", "view");
        // Joining both folders means that a Japanese view without a translated copy is still
        // visited, and checkView then reports it as missing.
        numbers.insert(translated.begin(), translated.end());
    }
    for (int no : numbers) checkView(no);
}

void ContentChecker::checkView(int no) {
    GameManager* game = GameManager::getInstance();
    const std::string file = game->getFilePathEscapeView(no);
    const std::string japaneseFile = numbered("escapes/view%03d.json", no);
    if (!exists(file)) {
        if (!isJapanese()) {
            _out->error(file, "",
                        "missing: the game reads this language's views only from lang/" + _language.key +
                            "/escapes, so view " + std::to_string(no) + " cannot be shown");
        }
        return;
    }
    rapidjson::Document document;
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document,
                 {{"ViewNo", rapidjson::kNumberType, true},
                  {"Background", rapidjson::kStringType, true},
                  {"BGMName", rapidjson::kStringType, true},
                  {"BGMVolume", rapidjson::kNumberType, true},
                  {"MoveRightViewNo", rapidjson::kNumberType, true},
                  {"MoveFrontViewNo", rapidjson::kNumberType, true},
                  {"MoveBackViewNo", rapidjson::kNumberType, true},
                  {"MoveLeftViewNo", rapidjson::kNumberType, true},
                  {"Events", rapidjson::kArrayType, true}});
    if (!document.IsObject()) return;
    // The file's own number is the default, so a missing "ViewNo", already reported above, does
    // not also count as a different one.
    if (json::optInt(document, "ViewNo", no) != no)
        _out->error(file, "", "\"ViewNo\" differs from the file name's number");
    const std::string background = json::optString(document, "Background", "");
    if (!background.empty()) checkPicture(file, "Background", game->getFilePathNovelBg(background), "background");
    checkSound(file, "BGMName", json::optString(document, "BGMName", ""), true);
    for (const char* key : {"MoveRightViewNo", "MoveFrontViewNo", "MoveBackViewNo", "MoveLeftViewNo"}) {
        const int target = json::optInt(document, key, 0);
        // 0 or an absent number means there is no way out on that side. Only a positive number has
        // to lead to a view that exists.
        if (target > 0 && !exists(game->getFilePathEscapeView(target))) {
            _out->error(file, key, "view " + std::to_string(target) + " has no file");
        }
    }
    // The view's own members make up the first entry. The events are taken out here and added one
    // by one below, so a difference is reported at the event it belongs to.
    Shape shape{{"view", withoutStory(document, {"Events"})}};
    std::set<std::string> names;
    // The names are gathered in a pass of their own because an event may refer to one that comes
    // later in the array, as a detail view, a dial's answer event or a puzzle's clear event.
    for (const rapidjson::Value& event : json::optArray(document, "Events"))
        names.insert(json::optString(event, "Name", ""));
    int index = 0;
    for (const rapidjson::Value& event : json::optArray(document, "Events")) {
        const std::string name = json::optString(event, "Name", "");
        // The label combines position and name, as in: view event 3 "door". It also goes into the
        // fault keys made in checkSceneFunction, so changing its wording changes those keys too.
        const std::string where = "view event " + std::to_string(index++) + " \"" + name + "\"";
        // The fourth value of a rule allows fractions, as positions and sizes need. The fifth
        // allows null, so a rule that permits null but concerns no number writes false for the
        // fourth.
        checkMembers(file, where, event,
                     {{"Name", rapidjson::kStringType, true},
                      {"EventTrigger", rapidjson::kNumberType, false},
                      {"Image", rapidjson::kStringType, false},
                      {"PosX", rapidjson::kNumberType, false, true},
                      {"PosY", rapidjson::kNumberType, false, true},
                      {"Width", rapidjson::kNumberType, false, true},
                      {"Height", rapidjson::kNumberType, false, true},
                      {"ExecType", rapidjson::kNumberType, false},
                      {"ViewTargetName", rapidjson::kStringType, false},
                      {"TargetViewNo", rapidjson::kNumberType, false},
                      {"NovelEvent", rapidjson::kObjectType, false, false, true},
                      {"FunctionName", rapidjson::kStringType, false},
                      {"FunctionArgs", rapidjson::kStringType, false},
                      {"ExecConditions", rapidjson::kObjectType, false, false, true},
                      {"ShowConditions", rapidjson::kObjectType, false, false, true},
                      {"HideConditions", rapidjson::kObjectType, false, false, true},
                      {"SuccessSound", rapidjson::kStringType, false},
                      {"LostItemNo", rapidjson::kNumberType, false},
                      {"ExecSW", rapidjson::kArrayType, false, false, true}});
        if (!event.IsObject()) continue;
        const std::string image = json::optString(event, "Image", "");
        if (!image.empty()) checkPicture(file, where, game->getFilePathNovelEvents(image), "picture");
        const int execType = json::optInt(event, "ExecType", 0);
        const std::string detail = json::optString(event, "ViewTargetName", "");
        // With ExecType 1 the target is another event of the same view, so the name is looked up
        // in the set gathered above and not among files.
        if (execType == 1 && names.count(detail) == 0) {
            _out->error(file, where, "opens the detail view \"" + detail + "\", which no event of this view is named");
        }
        const int target = json::optInt(event, "TargetViewNo", 0);
        // Here a number below 1 is an error as well, unlike in the four move members: an event of
        // this type has to lead somewhere.
        if (execType == 2 && (target < 1 || !exists(game->getFilePathEscapeView(target)))) {
            _out->error(file, where, "moves to view " + std::to_string(target) + ", which has no file");
        }
        const rapidjson::Value* events = storyEvents(event);
        if (execType == 3 && !events)
            _out->error(file, where, "runs story events but has no \"NovelEvent\" with \"Events\"");
        const std::string function = json::optString(event, "FunctionName", "");
        // Either ExecType 4 or, whatever the ExecType, EventTrigger 11 makes the event call its
        // function. The chain below gives at most one error, and only a function that GameScene
        // knows has its targets checked.
        const bool callsFunction = execType == 4 || json::optInt(event, "EventTrigger", 0) == 11;
        if (callsFunction && function.empty()) {
            _out->error(file, where, "calls a function but has no \"FunctionName\"");
        } else if (callsFunction && !GameScene::isSceneFunction(function)) {
            _out->error(
                file, where,
                "calls the scene function \"" + function + "\", which the escape scene of this build does not have");
        } else if (callsFunction) {
            checkSceneFunction(file, where, function, names);
        }
        checkSound(file, where, json::optString(event, "SuccessSound", ""), false);
        const int lost = json::optInt(event, "LostItemNo", 0);
        if (lost > 0 && !ItemManager::getInstance()->getItemObject(lost)) {
            _out->error(file, where, "\"LostItemNo\" " + std::to_string(lost) + " is not an item");
        }
        // Switch and item numbers are integers; the game reads any other value as absent.
        for (const rapidjson::Value& setting : json::optArray(event, "ExecSW")) {
            const rapidjson::Value* no = json::member(setting, "SWNo");
            // In "ExecSW" a missing number is an error, because an entry without one names no
            // switch. In the conditions below the members may be absent, and only a present value
            // of the wrong type is reported.
            if (!no || !json::isInt(*no)) _out->error(file, where, "an \"ExecSW\" entry has no integer \"SWNo\"");
        }
        for (const char* key : {"ExecConditions", "ShowConditions", "HideConditions"}) {
            for (const char* member : {"SWNo", "ItemNo"}) {
                const rapidjson::Value* no = json::member(json::optObject(event, key), member);
                if (no && !json::isInt(*no)) {
                    _out->error(file, where, std::string("\"") + key + "\": \"" + member + "\" is not an integer");
                }
            }
        }
        for (const char* key : {"ExecConditions", "ShowConditions", "HideConditions"}) {
            const int item = json::optInt(json::optObject(event, key), "ItemNo", 0);
            // A value that is not an integer reads as 0 here and is passed over, so the loop above
            // has to report it.
            if (item > 0 && !ItemManager::getInstance()->getItemObject(item)) {
                _out->error(
                    file, where,
                    std::string("\"") + key + "\" names item " + std::to_string(item) + ", which is not an item");
            }
        }
        // No text keys are given, so everything but the story must match the Japanese event,
        // including its name, picture, position and conditions.
        shape.push_back({where, withoutStory(event, {})});
        if (events) {
            engine::RefPtr<OrvaneNovel::SceneData> scene(OrvaneNovel::SceneData::create());
            collectWarnings(file, [&] { scene->setEventList(*events); });
            // The list is labelled with its event and checked for the escape scene as host, while
            // the scene files use HOST_NOVEL_SCENE. The shape below has to be built with the same
            // host.
            checkEventList({file, where, HOST_GAME_SCENE}, scene->getEventList());
            addShape(shape, where, scene->getEventList(), HOST_GAME_SCENE);
        }
    }
    useShape(file, japaneseFile, shape);
}

// What a scene function opens exists: the dial named and its answer event, a puzzle's clear
// event, all in the same view.
void ContentChecker::checkSceneFunction(const std::string& file, const std::string& where, const std::string& name,
                                        const std::set<std::string>& viewEvents) {
    // Any function name containing "dial" opens a dial, and the whole function name is then also
    // the name the dial is looked up by.
    if (name.find("dial") != std::string::npos) {
        const OrvaneEscape::DialData* dial = DialManager::getInstance()->getDialObject(name);
        if (!dial) {
            _out->error(file, where, "opens the dial \"" + name + "\", which data/dials.json does not have");
        } else if (viewEvents.count(dial->getAnswerEvent()) == 0) {
            // An unknown dial is an error at once, but a missing answer event goes to puzzleFault,
            // since the exploration can report it together with the way to the puzzle.
            puzzleFault(EscapeExplorer::eventFaultKey(file, where), file, where,
                        "the dial \"" + name + "\" opens into the event \"" + dial->getAnswerEvent() +
                            "\", which this view does not have");
        }
    }
    const std::string clear = PuzzleRules::clearEventOf(name);
    // Dials are left out because their answer event was checked above. An empty clear event means
    // that PuzzleRules knows none for this function, so there is nothing to look for.
    if (name.find("dial") == std::string::npos && !clear.empty() && viewEvents.count(clear) == 0) {
        puzzleFault(
            EscapeExplorer::eventFaultKey(file, where), file, where,
            "the puzzle \"" + name + "\" is solved into the event \"" + clear + "\", which this view does not have");
    }
}

// --- items and hints

void ContentChecker::checkItems() {
    const std::string file = languagePrefix() + "data/items.json";
    rapidjson::Document document;
    // For a translation this asks whether the Japanese pass recorded an item file, so that pass
    // has to run first. When neither language has items, the missing file is no error.
    const bool japaneseHasItems = isJapanese() || _japanese.count("data/items.json") != 0;
    if (!exists(file)) {
        if (!isJapanese() && japaneseHasItems) {
            _out->error(file, "", "missing: a language without its own item file has no items at all");
        }
        return;
    }
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document, {{"Items", rapidjson::kArrayType, true}});
    GameManager* game = GameManager::getInstance();
    Shape shape;
    for (const rapidjson::Value& element : json::optArray(document, "Items")) {
        // Items are labelled by their own number, the one that events use to name them, and an
        // item without an integer "No" shows up as item 0.
        const std::string where = "item " + std::to_string(json::optInt(element, "No", 0));
        checkMembers(file, where, element,
                     {{"No", rapidjson::kNumberType, true},
                      {"Name", rapidjson::kStringType, false},
                      {"Image", rapidjson::kStringType, false},
                      {"ImageDetail", rapidjson::kStringType, false},
                      {"Description", rapidjson::kStringType, false},
                      {"NovelEvent", rapidjson::kObjectType, false, false, true}});
        if (!element.IsObject()) continue;
        const std::string image = json::optString(element, "Image", "");
        if (!image.empty()) checkPicture(file, where, game->getFilePathItems(image), "picture");
        const std::string detail = json::optString(element, "ImageDetail", "");
        // The two pictures come from different places: "Image" is looked up among the item
        // pictures, "ImageDetail" among the event pictures.
        if (!detail.empty()) checkPicture(file, where, game->getFilePathNovelEvents(detail), "picture");
        checkShownText(file, where + " Name", json::optString(element, "Name", ""), false);
        checkShownText(file, where + " Description", json::optString(element, "Description", ""), false);
        shape.push_back({where, withoutStory(element, {"Name", "Description"})});
        // The story is optional for an item. When there is one, its shape follows the item's own
        // entry, so both languages produce the same sequence.
        if (const rapidjson::Value* events = storyEvents(element)) {
            engine::RefPtr<OrvaneNovel::SceneData> scene(OrvaneNovel::SceneData::create());
            collectWarnings(file, [&] { scene->setEventList(*events); });
            checkEventList({file, where, HOST_GAME_SCENE}, scene->getEventList());
            addShape(shape, where, scene->getEventList(), HOST_GAME_SCENE);
        }
    }
    useShape(file, "data/items.json", shape);
}

void ContentChecker::checkHints() {
    const std::string file = languagePrefix() + "data/hints.json";
    if (!exists(file)) {
        // Content without any hints is fine. The error is only for a language that lacks the hints
        // recorded in the Japanese pass.
        if (!isJapanese() && _japanese.count("data/hints.json") != 0) {
            _out->error(file, "", "missing: this language's hint buttons stay hidden");
        }
        return;
    }
    rapidjson::Document document;
    if (!readJson(file, document, true)) return;
    checkMembers(file, "", document, {{"Hints", rapidjson::kArrayType, true}});
    Shape shape;
    for (const rapidjson::Value& element : json::optArray(document, "Hints")) {
        const std::string where = "hint of chapter " + std::to_string(json::optInt(element, "No", 0));
        // Unlike for items, the story is required and may not be null, since a hint consists of
        // nothing else but its chapter number.
        checkMembers(file, where, element,
                     {{"No", rapidjson::kNumberType, true}, {"NovelEvent", rapidjson::kObjectType, true}});
        const rapidjson::Value* events = storyEvents(element);
        // What is wrong with "NovelEvent" itself was reported above. Such a hint adds nothing to
        // the shape, so against a complete Japanese original the shapes differ as well.
        if (!events) continue;
        engine::RefPtr<OrvaneNovel::SceneData> scene(OrvaneNovel::SceneData::create());
        collectWarnings(file, [&] { scene->setEventList(*events); });
        checkEventList({file, where, HOST_GAME_SCENE}, scene->getEventList());
        shape.push_back({where, withoutStory(element, {})});
        addShape(shape, where, scene->getEventList(), HOST_GAME_SCENE);
    }
    useShape(file, "data/hints.json", shape);
}

// --- dials

void ContentChecker::checkDials() {
    const std::string file = "data/dials.json";
    rapidjson::Document document;
    // The file is optional, as content may have no dials, and the path has no language prefix
    // because all languages share it.
    if (!readJson(file, document, false)) return;
    checkMembers(file, "", document, {{"Dials", rapidjson::kArrayType, true}});
    for (const rapidjson::Value& dial : json::optArray(document, "Dials")) {
        const std::string name = json::optString(dial, "Name", "");
        const std::string where = "dial \"" + name + "\"";
        checkMembers(file, where, dial,
                     {{"Name", rapidjson::kStringType, true},
                      {"Type", rapidjson::kNumberType, false},
                      {"Sound", rapidjson::kStringType, false},
                      {"ConditionSw", rapidjson::kNumberType, false},
                      {"DefaultChar", rapidjson::kStringType, true},
                      {"Answer", rapidjson::kStringType, true},
                      {"AnswerEvent", rapidjson::kStringType, false},
                      {"Pos", rapidjson::kArrayType, true},
                      {"ButtonRect", rapidjson::kArrayType, false},
                      {"Material", rapidjson::kArrayType, true}});
        if (!dial.IsObject()) continue;
        checkSound(file, where, json::optString(dial, "Sound", ""), false);
        const std::string start = json::optString(dial, "DefaultChar", "");
        const std::string answer = json::optString(dial, "Answer", "");
        const std::size_t places = json::optArray(dial, "Pos").Size();
        // Each character of the two strings belongs to one place, so two comparisons cover all
        // three counts. Start "000", answer "472" and three positions agree, while start "0000"
        // with the same answer gives the error with (4, 3, 3).
        if (start.size() != answer.size() || answer.size() != places) {
            _out->error(file, where,
                        "\"DefaultChar\", \"Answer\" and \"Pos\" must have one entry per place (" +
                            std::to_string(start.size()) + ", " + std::to_string(answer.size()) + ", " +
                            std::to_string(places) + ")");
        }
        // The dial is read by the game's own DialData, so PuzzleRules judges the record that the
        // game would play with and not the raw JSON.
        engine::RefPtr<OrvaneEscape::DialData> record(OrvaneEscape::DialData::create());
        collectWarnings(file, [&] { record->readJson(dial); });
        std::string why;
        // Strings of different length were reported above, so the rules are asked only about a
        // pair that matches place by place. They fill in the reason, and the fault is held back
        // under the dial's key like the other puzzle faults.
        if (start.size() == answer.size() && !PuzzleRules::answerCanBeFormed(*record, why)) {
            puzzleFault(EscapeExplorer::dialFaultKey(name), file, where, "can never open: " + why);
        }
        std::set<char> materials;
        for (const rapidjson::Value& material : json::optArray(dial, "Material")) {
            const std::string value = json::optString(material, "Value", "");
            // A material counts only when its value is exactly one character and it has a picture.
            // A value such as "12" could not stand for a single place.
            if (value.size() == 1 && !json::optString(material, "Image", "").empty()) materials.insert(value[0]);
        }
        // Both the starting characters and the answer have to be drawn. Start "00" with answer
        // "1A" and materials for 0 and 1 reports 'A'. The loop stops at the first gap, so a dial
        // gives one such error at most.
        for (char c : start + answer) {
            if (materials.count(c) == 0) {
                _out->error(file, where, std::string("the character '") + c + "' has no \"Material\" picture");
                break;
            }
        }
    }
}

}  // namespace checker
