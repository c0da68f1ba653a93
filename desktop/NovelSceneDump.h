// The story scene's part of the state dump: the evidence file, the debate, the hearts, the
// game-over dialog, the culprit selection, the tutorial and the picture popup.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace desktop {

// Writes the member "novelScene" when a story scene is running; nothing otherwise.
void writeNovelScene(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w);

}  // namespace desktop
