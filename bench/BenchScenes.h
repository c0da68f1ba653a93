// Generated story scenes and texts of a known size and mix, for the data, parser and resume
// benchmarks and for the whole-process comparisons.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// A scene file ("SceneNo", "InitBg", "Events") of `eventCount` events: 70 % talk lines with
// Japanese text and inline effects, the rest stage, flow and character commands, two choices,
// and a "save" event near the end. The same count always gives the same text.
std::string makeSceneJson(int eventCount, int sceneNo = 901);

// The save point of that scene ("save" with SCENE_SAVE_POINT) and its index among the events.
constexpr const char* SCENE_SAVE_POINT = "P_bench";
constexpr int RESUME_SCENE_NO = 901;   // the number the resume benchmarks give it
int savePointIndex(int eventCount);
// The answers a play up to the save point gave at the scene's two choices, in order (each choice
// is followed by the labels of its two answers).
std::vector<std::string> sceneChoices(int eventCount);

// A scene for the skip: `lines` talk lines of the same mix (30 to 60 letters, up to three inline
// effects, a character reference) one after the other, then a choice, which ends a skip.
std::string makeSkipSceneJson(int lines, int sceneNo);

// `lines` talk lines as a careful author writes them: 30 to 60 letters broken into lines that fit
// the message window, effects that the demo has everything for, a character reference. For the
// content checker, which should find nothing wrong in them.
std::string makeFittingSceneJson(int lines, int sceneNo);

// The same mix, with as many events as it takes to reach at least `bytes` bytes.
std::string makeSceneJsonOfSize(std::size_t bytes);

// A message of `letters` Japanese letters carrying `commands` inline effects spread evenly
// ([w time=0.1], [shake], [c no=1], ...).
std::string makeScriptText(int letters, int commands);

// `letters` Japanese letters and punctuation, no commands: one message line. Lines of different
// offsets differ.
std::string makeJapaneseLine(int letters, int offset = 0);

}  // namespace bench
