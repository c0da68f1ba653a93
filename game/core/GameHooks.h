// What the game state and the story reach above core/: the item catalogue, the saves, the
// story's script parser, the sound effects and the platform's analytics and share sheet. The application installs one implementation at launch; with none
// installed (or for any operation left at its default) the game state goes on without it.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace OrvaneNovel {
class CharacterData;
}

// The record type of the memo list: the item catalogue's records. It stays a plain engine
// object here so that core/ needs nothing of the items code.
using MemoItem = engine::Ref;

class GameHooks {
public:
    virtual ~GameHooks() = default;

    // --- the item catalogue
    // The catalogue's record of item `no`, or null when there is none.
    virtual MemoItem* getItemObject(int no) {
        (void)no;
        return nullptr;
    }
    // The number of a record that getItemObject handed out.
    virtual int getItemNo(const MemoItem& item) {
        (void)item;
        return 0;
    }
    // The close-up picture (a file below "events/") of item `no`; false when the catalogue has
    // no such item.
    virtual bool getItemImageDetail(int no, std::string& image) {
        (void)no;
        (void)image;
        return false;
    }
    // Empties the player's inventories, as the catalogue's reset with (true, -1) does.
    virtual void resetInventory() {}

    // --- the saves
    // After a chapter reset that asks for saving: the slot record takes copies of the game
    // state's counters and switches, its item lists and memo list are emptied, and it is written.
    virtual void saveChapterReset() {}

    // --- the story
    // A copy of the character table for the inline script parser, after the characters file is read.
    virtual void setCharacterData(const std::map<int, engine::RefPtr<OrvaneNovel::CharacterData>>& characters) {
        (void)characters;
    }

    // --- sound
    virtual void playSe(const std::string& name) { (void)name; }

    // --- the platform
    virtual void sendAnalyticsScreen(const std::string& name) { (void)name; }
    virtual void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                                    const std::string& label, int value) {
        (void)screen;
        (void)category;
        (void)action;
        (void)label;
        (void)value;
    }
    // The share sheet with a text and the picture at picturePath.
    virtual void openShareDialog(const std::string& text, const std::string& picturePath) {
        (void)text;
        (void)picturePath;
    }
};
