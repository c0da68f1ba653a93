// An item record and its reading from the items file.
#include "game/escape/ItemData.h"

#include "engine/files/Json.h"

// Creates empty item records and fills them from a JSON object through the virtual getters and
// setters, so an override also takes part in reading.
ItemData* ItemData::create() { return engine::createAutoreleased<ItemData>(); }

ItemData::~ItemData() = default;

void ItemData::readJson(const rapidjson::Value& obj) {
    namespace json = engine::json;
    setNo(json::optInt(obj, "No", getNo()));
    setName(json::optString(obj, "Name", getName()));
    setImage(json::optString(obj, "Image", getImage()));
    setImageDetail(json::optString(obj, "ImageDetail", getImageDetail()));
    setDescription(json::optString(obj, "Description", getDescription()));

    const rapidjson::Value* novel = json::member(obj, "NovelEvent");
    // Returning here keeps a scene set by an earlier read, because nothing resets it to null.
    if (!novel || novel->IsNull()) return;
    if (const rapidjson::Value* events = json::member(json::optObject(obj, "NovelEvent"), "Events")) {
        setNovelEvent(OrvaneNovel::SceneData::create(*events));
    }
}
