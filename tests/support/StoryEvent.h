// One story event made in code, as a scene file would hold it (autoreleased).
#pragma once

#include <string>
#include <vector>

#include "game/story/EventData.h"

namespace lqtest {

inline OrvaneNovel::EventData* storyEvent(const std::string& command, const std::vector<std::string>& args = {}) {
    OrvaneNovel::EventData* event = OrvaneNovel::EventData::create();
    event->setCommand(command);
    event->setArgList(args);
    return event;
}

}  // namespace lqtest
