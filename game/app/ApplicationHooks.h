// What the game state reaches above core/: the item catalogue, the saves, the script parser and
// sound. The application installs one of these at launch.
#pragma once

#include "game/core/GameHooks.h"

class ApplicationHooks : public GameHooks {
public:
    static ApplicationHooks& getInstance();

    MemoItem* getItemObject(int no) override;
    int getItemNo(const MemoItem& item) override;
    void resetInventory() override;
    void saveChapterReset() override;
    void setCharacterData(const std::map<int, engine::RefPtr<OrvaneNovel::CharacterData>>& characters) override;
    void playSe(const std::string& name) override;
};
