// What the checker knows of story commands: for each command, who handles it and what kind of
// text each of its arguments must be. One table, grown as commands are built.
#pragma once

#include <string>
#include <vector>

namespace checker {

// Who runs a command: the story player itself, or one of the two scenes it hands commands to.
enum Host : unsigned {
    HOST_PLAYER = 1u,
    HOST_NOVEL_SCENE = 2u,  // story scenes ("scenes/")
    HOST_GAME_SCENE = 4u,   // the event lists inside escape views, items and hints
};

enum class ArgKind {
    ANY,     // read as it stands; compared between languages
    TEXT,    // shown to the player: inline commands allowed; may differ between languages
    NAME,    // a speaker name, usually a character reference; may differ between languages
    CHOICE,  // "text:label:number"
    SCRIPT,  // inline effect commands run in order
    INT,
    REAL,
    BOOL,
    COLOR,            // 0xAARRGGBB
    LABEL,            // a jump target: a "label" event of the same list
    LABEL_NAME,       // the name a "label" event defines
    SCENE,            // a story scene number with a file
    VIEW,             // an escape view number with a file
    ITEM,             // an item number of the catalogue
    ITEM_LIST,        // item numbers separated by ","
    CHARACTER,        // a character number
    SOUND,            // a sound-effect key of the audio list
    VOICE,            // a letter sound: "" for the speaker's own, "-" for none, else a sound key
    MUSIC,            // a music key of the audio list
    BACKGROUND,       // a picture under "bg/"
    PICTURE,          // a picture under "pictures/"
    EVENT_PICTURE,    // a picture under "events/"
    PARTICLE,         // a particle file under "images/effects/"
    LAYER_ANIMATION,  // a layout "layers/<name>.csb"
    EMOTION,          // an emotion bubble "characters/emotion/emo_<name>.csb"
    PARTICLE_LAYER,   // 0 to 3
    OPERATOR,         // =, ==, >, <, >=, <=, != or %n
    POINT,            // x, or x,y (reals)
    POINT_XY,         // x,y (both reals)
    PICTURE_PLACE,    // x,y,scale (reals)
    STAGE_SPOT,       // position, optionally ",flipped"
    CHARACTER_FACE,   // character number, optionally ",face": a character layout
    CHARACTER_LOOK,   // loop,x,y,scale
    POSITIONS,        // stage positions separated by ","
    END_TARGET,       // chapter,part,key (integers)
    DIALOG_SIZE,      // width, or width,height
    PROGRAM,          // name, optionally followed by ",parameters"
    EXCHANGE_LISTS,   // item numbers "a,b:c,d"
    OVERLAY_PLACE,    // close flag,x,y,rotation
};

struct ArgRule {
    ArgKind kind = ArgKind::ANY;
    bool required = false;
};

// Where the story goes after a command, for the checks that walk its paths.
enum class Flow {
    STEP,     // on to the next event
    JUMP,     // only to its label argument ("goto")
    BRANCH,   // on to the next event, or to its label argument (the tests, the culprit selection)
    CHOICES,  // to the label of each choice ("select")
    LEAVE,    // the story scene is left ("end", "goto_scene")
};

struct CommandRule {
    const char* name;
    unsigned hosts;             // Host bits
    std::vector<ArgRule> args;  // argument 1 first
    bool anyCount = false;      // takes any arguments, none checked
    Flow flow = Flow::STEP;
};

// The entry of `name` for a host, or null when that host does not handle it.
const CommandRule* findCommand(const std::string& name, Host host);
// Any host's entry, to tell "not here" from "nowhere".
const CommandRule* findCommandAnywhere(const std::string& name);
const char* hostName(Host host);
// The argument (1-based) a JUMP or BRANCH goes to: the rule's last LABEL argument; 0 for none.
int jumpArgument(const CommandRule& rule);

// Argument kinds whose text is the translator's: they may differ between languages.
bool isTranslatable(ArgKind kind);

// Inline commands a message, name or choice may hold, and those an effect script may run.
bool isMessageInlineCommand(const std::string& name);
bool isScriptInlineCommand(const std::string& name);

}  // namespace checker
