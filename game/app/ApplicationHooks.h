// What the game state and the story reach above core/: the item catalogue, the saves, the script
// parser, sound and the platform bridge. The application installs one of these at launch.
#pragma once

#include "game/core/GameHooks.h"

class ApplicationHooks : public GameHooks {
public:
    static ApplicationHooks& getInstance();

    MemoItem* getItemObject(int no) override;
    int getItemNo(const MemoItem& item) override;
    bool getItemImageDetail(int no, std::string& image) override;
    void resetInventory() override;
    void saveChapterReset() override;
    void setCharacterData(const std::map<int, engine::RefPtr<OrvaneNovel::CharacterData>>& characters) override;
    void playSe(const std::string& name) override;
    void sendAnalyticsScreen(const std::string& name) override;
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override;
    void openShareDialog(const std::string& text, const std::string& picturePath) override;
};
