// The application object: the one object the host creates and calls at launch, when the app
// goes to the background and when it comes back.
#pragma once

namespace engine {

// The device family the game runs as: it picks the resolution and the sound formats.
enum class TargetPlatform { ANDROID, IPHONE, IPAD, DESKTOP };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();  // the one made last, or null

    virtual bool applicationDidFinishLaunching() = 0;  // true when the first scene is started
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Set by the host before launch (the desktop's --platform).
    static TargetPlatform getTargetPlatform() { return _targetPlatform; }
    static void setTargetPlatform(TargetPlatform platform) { _targetPlatform = platform; }

private:
    static Application* _instance;
    static TargetPlatform _targetPlatform;
};

}  // namespace engine
