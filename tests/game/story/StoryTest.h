// A test fixture for the story data and the script parser: content warnings collected, the file
// lookup and the device language put back, and the singletons and the pool emptied after each test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/story/ScriptManager.h"
#include "tests/support/GameReset.h"

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        _searchPaths = files.getSearchPaths();
        _resolutions = files.getSearchResolutionsOrder();
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
    }
    void TearDown() override {
        engine::setWarningSink(nullptr);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths(_searchPaths);
        files.setSearchResolutionsOrder(_resolutions);
        lqtest::resetGame();
    }

    // A content root below tests/fixtures/story/.
    static void useContent(const std::string& root) {
        engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_FIXTURES_DIR) + "/story/" + root});
        engine::FileUtils::getInstance().setSearchResolutionsOrder({});
    }
    static void useLanguage(const std::string& code) { GameSettings::setLanguageCode(code); }

    // Whether some warning line contains `text`.
    bool warned(const std::string& text) const {
        for (const std::string& line : _warnings) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> _warnings;

private:
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutions;
};
