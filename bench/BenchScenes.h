// Generated story scenes and texts of a known size and mix, for the data, parser and resume
// benchmarks and for the whole-process comparisons.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// A scene file ("SceneNo", "InitBg", "Events") of `eventCount` events: 70 % talk lines with
// Japanese text and inline effects, the rest stage, flow and character commands, two choices,
// and a "save" event near the end. The same count always gives the same text.
std::string makeSceneJson(int eventCount, int sceneNo = 901);

// The same mix, with as many events as it takes to reach at least `bytes` bytes.
std::string makeSceneJsonOfSize(std::size_t bytes);

// A message of `letters` Japanese letters carrying `commands` inline effects spread evenly
// ([w time=0.1], [shake], [c no=1], ...).
std::string makeScriptText(int letters, int commands);

// `letters` Japanese letters and punctuation, no commands: one message line. Lines of different
// offsets differ.
std::string makeJapaneseLine(int letters, int offset = 0);

}  // namespace bench
