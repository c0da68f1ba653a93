// The escape puzzles' answers and the view events run when a puzzle is solved: fixed in the build.
#pragma once

class EscapeSettings {
public:
    static constexpr int MYSTERY3_ANSWER[7] = {1, 6, 5, 5, 4, 4, 8};  // piano keys, in order
    // The button lock's eight buttons (0 to 7), on or off, that open it.
    static constexpr bool EX_BUTTON_ANSWER[8] = {true, true, false, true, true, false, false, true};
    static constexpr const char* MYSTERY3_CLEAR_EVENT = "詳細_ピアノクリア";
    static constexpr const char* MYSTERY4_CLEAR_EVENT = "詳細_ダーツクリア";
    static constexpr const char* MYSTERY5_CLEAR_EVENT = "詳細_レンガ正解イベント";
    static constexpr const char* MYSTERY7_CLEAR_EVENT = "詳細_ロッククリア";
};
