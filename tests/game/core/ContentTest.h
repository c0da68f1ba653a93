// A test fixture over a small content root of tests/fixtures/core/ and a device language, both
// put back afterwards, with fresh game state and settings for every test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "tests/support/GameReset.h"

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        _searchPaths = files.getSearchPaths();
        _resolutions = files.getSearchResolutionsOrder();
    }
    void TearDown() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths(_searchPaths);
        files.setSearchResolutionsOrder(_resolutions);
        lqtest::resetGame();
    }

    // "translated" (Japanese files and a zh-Hant translation) or "untranslated" (no lang/ at all).
    static void useContent(const std::string& root) {
        engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_FIXTURES_DIR) + "/core/" + root});
        engine::FileUtils::getInstance().setSearchResolutionsOrder({});
    }
    static void useLanguage(const std::string& code) { GameSettings::setLanguageCode(code); }
    static GameManager* manager() { return GameManager::getInstance(); }

private:
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutions;
};
