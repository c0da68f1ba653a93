// The application object.
#include "engine/scene/Application.h"

namespace engine {

// Keeps the process-wide pointer to the application object made last.
Application* Application::_instance = nullptr;
TargetPlatform Application::_targetPlatform = TargetPlatform::ANDROID;

Application::Application() { _instance = this; }

Application::~Application() {
    // An older object going away must not unregister a newer one.
    if (_instance == this) _instance = nullptr;
}

Application* Application::getInstance() { return _instance; }

}  // namespace engine
