// The desktop game's command line.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Application.h"

namespace desktop {

struct Options {
    std::vector<std::string> contentRoots;  // earlier roots are searched first
    std::string dataDir;                    // the writable directory
    std::string languageCode;               // "" until given: taken from the environment
    bool languageGiven = false;
    engine::TargetPlatform platform = engine::TargetPlatform::ANDROID;
    engine::Size frameSize;  // 0 × 0: the platform's default
    std::string remoteConfigFile;
    bool headless = false;
    double frameTime = 1.0 / 60.0;  // seconds per frame when headless
    std::string inputFile;
    std::string recordFile;  // --record: the input received, written as a script
    bool warnings = false;
    bool help = false;
    bool version = false;
};

// Parses argv into options; false with a message naming the bad option.
bool parseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

std::string usageText();

// The language codes --lang takes: Japanese and the two Chinese scripts ("zh" is Simplified).
const std::vector<std::string>& knownLanguageCodes();

// Content roots that exist; a root that does not is a usage error. Roots that are empty, or a set
// of roots without the title's layout, play nothing: those are told in `warnings`.
bool checkContentRoots(const std::vector<std::string>& roots, std::string& error,
                       std::vector<std::string>& warnings);

// True when a window can open: an X or Wayland display, or a video driver chosen by hand.
bool hasDisplay();

// A fresh folder for a headless run that was given no --data-dir; "" when none can be made.
std::string makeTemporaryDataDir();

// Seconds as people write them in messages: "10 s", "0.5 s".
std::string formatSeconds(double seconds);

// The writable directory when --data-dir is not given: $XDG_DATA_HOME/lanternquill, else
// ~/.local/share/lanternquill.
std::string defaultDataDir();

}  // namespace desktop
