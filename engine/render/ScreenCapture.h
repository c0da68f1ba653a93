// Screen capture to a picture file.
#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {
namespace utils {

// Writes the next frame the director draws to filename: PNG, or JPEG for ".jpg"/".jpeg". A relative
// name lands in the writable directory. afterCaptured gets whether it was written and the full
// path; without a renderer that can capture it is called at once with false.
void captureScreen(const CaptureCallback& afterCaptured, const std::string& filename);

}  // namespace utils
}  // namespace engine
