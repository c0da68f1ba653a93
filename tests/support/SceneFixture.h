// The stage the scene tests share: the demo's layouts and pictures under a temporary content root
// of the test's own (searched first), a temporary writable directory, the content warnings
// collected, a headless stage, and the game put back as a fresh process has it after each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "tests/support/GameReset.h"
#include "tests/support/KeptFileSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestStage.h"

namespace lqtest {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({_content.path(), LQ_CONTENT_DIR});
        files.setSearchResolutionsOrder({"images/16-9"});
        files.setWritablePath(_data.path());
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
        _stage = std::make_unique<TestStage>();
    }
    void TearDown() override {
        _stage.reset();  // the scene goes first: it lets go of the story player's target
        resetGame();
        engine::setWarningSink(nullptr);
    }

    bool warned(const std::string& text) const {
        for (const std::string& line : _warnings) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    KeptFileSettings _kept;  // first made, last gone: put back after everything else
    TempDir _content;
    TempDir _data;
    std::unique_ptr<TestStage> _stage;
    std::vector<std::string> _warnings;
};

}  // namespace lqtest
