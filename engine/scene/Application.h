// The application object: the one object the host creates and calls at launch, when the app
// goes to the background and when it comes back.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();   // the one made last, or null

    virtual bool applicationDidFinishLaunching() = 0;   // true when the first scene is started
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application* _instance;
};

}  // namespace engine
