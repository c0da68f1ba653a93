// Screen capture.
#include "engine/render/ScreenCapture.h"

#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"

namespace engine {
namespace utils {

// Turns a relative name into a path under the writable directory and passes the request to the
// renderer, which reports through the callback.
void captureScreen(const CaptureCallback& afterCaptured, const std::string& filename) {
    const std::string fullPath =
        FileUtils::isAbsolutePath(filename) ? filename : FileUtils::getInstance().getWritablePath() + filename;
    Renderer* renderer = Director::getInstance().getRenderer();
    // Tests filename, since fullPath may still hold the directory.
    if (filename.empty() || !renderer) {
        if (afterCaptured) afterCaptured(false, fullPath);
        return;
    }
    renderer->requestCapture(fullPath, afterCaptured);
}

}  // namespace utils
}  // namespace engine
