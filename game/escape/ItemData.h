// One item of the game: what the player picks up in the escape rooms, shows as evidence in the
// story and keeps as a memo page.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "game/story/SceneData.h"

class ItemData : public engine::Ref {
public:
    static ItemData* create();  // autoreleased, every property at its default

    ~ItemData() override;

    virtual int getNo() const { return _no; }
    virtual void setNo(int no) { _no = no; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getImage() const { return _image; }
    virtual void setImage(const std::string& name) { _image = name; }
    virtual const std::string& getImageDetail() const { return _imageDetail; }
    virtual void setImageDetail(const std::string& name) { _imageDetail = name; }
    virtual const std::string& getDescription() const { return _description; }
    virtual void setDescription(const std::string& text) { _description = text; }
    // Story events run when the opened item is tapped; null for none. The item holds its own
    // reference.
    virtual OrvaneNovel::SceneData* getNovelEvent() const { return _novelEvent.get(); }
    virtual void setNovelEvent(OrvaneNovel::SceneData* scene) { _novelEvent.reset(scene); }
    virtual bool init() { return true; }

    // Fills each property whose member is present with the right type; the others stay. A
    // "NovelEvent" that is not null and has "Events" becomes the item's story scene.
    void readJson(const rapidjson::Value& obj);

private:
    int _no = 0;  // catalogue key; also names nodes ("item_" + number)
    std::string _name;
    std::string _image;        // small picture of the inventory list, under "items/"
    std::string _imageDetail;  // large picture of the opened item, under "events/"
    std::string _description;
    engine::RefPtr<OrvaneNovel::SceneData> _novelEvent;
};
