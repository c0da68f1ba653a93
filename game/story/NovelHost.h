// What the story player calls up to the scene it plays on. The player finds its host as the
// parent of its target node and tells the two hosts apart by that node's name.
#pragma once

#include <string>

#include "game/story/EventData.h"

class NovelHost {
public:
    virtual ~NovelHost() = default;

    // A story command the player does not handle, when the target node is named "GameScene".
    // true: the player steps on now; false: the host (or what it started) steps the story later.
    virtual bool execGameNovelEvent(OrvaneNovel::EventData* event) {
        (void)event;
        return false;
    }
    // The same when the target node is named "NovelScene".
    virtual bool execOtherNovelEvent(OrvaneNovel::EventData* event) {
        (void)event;
        return true;
    }
    // Whether the host has a handler for the command at all. A command that neither the player
    // nor its host knows is a content fault: the player reports it (--warnings).
    virtual bool hasNovelCommand(const std::string& command) const = 0;

    // The message window's hide button hid the window (false) or a tap brought it back (true);
    // only a "NovelScene" host is told.
    virtual void onTouchButtonMessageHide(bool visible) { (void)visible; }
};
