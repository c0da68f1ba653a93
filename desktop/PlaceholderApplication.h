// Stands in for the game's application object until the title scene exists: a first scene
// shown through the 1.5 s fade.
#pragma once

#include "engine/scene/Application.h"

namespace desktop {

class PlaceholderApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace desktop
