// The story commands, their hosts and argument kinds.
#include "tools/checker/CommandTable.h"

#include <algorithm>
#include <iterator>

namespace checker {

namespace {

using K = ArgKind;
// Short names for the host bits, to keep the table's rows narrow. Being separate bits they can be
// joined, as in P | N for a command that both handle alike.
constexpr unsigned P = HOST_PLAYER;
constexpr unsigned N = HOST_NOVEL_SCENE;
constexpr unsigned G = HOST_GAME_SCENE;

// The braces follow the field order of ArgRule, kind and then required. Swapping or inserting
// fields there would change what these two helpers build.
ArgRule req(ArgKind kind) { return {kind, true}; }
ArgRule opt(ArgKind kind) { return {kind, false}; }

// Commands of the same name may differ by host ("item_get" takes a group in both, but an empty
// group means group 0 in a story scene and the current character in an escape room), so an
// entry names its hosts and the first entry that covers a host wins.
const std::vector<CommandRule>& table() {
    // A row gives name, hosts, arguments, anyCount and flow, in the order of CommandRule's fields.
    // A row that sets a flow must therefore write out the false for anyCount before it, as "goto"
    // does; a row that stops after its arguments is checked against them and has Flow::STEP.
    // Arguments are matched by place, so a new one in the middle of a row shifts the numbers of
    // those after it.
    static const std::vector<CommandRule> commands = {
        // --- the story player: message window
        {"talk", P, {opt(K::NAME), req(K::TEXT), opt(K::VOICE), opt(K::REAL), opt(K::BOOL)}},
        {"talkwin", P, {req(K::BOOL), opt(K::INT), opt(K::INT), opt(K::BOOL)}},
        {"comment", P, {}, true},
        // --- flow and state
        {"label", P, {req(K::LABEL_NAME)}},
        {"goto", P, {req(K::LABEL)}, false, Flow::JUMP},
        {"if_chapter_cleared", P, {req(K::INT), req(K::LABEL)}, false, Flow::BRANCH},
        {"if_chapter_allend", P, {req(K::INT), req(K::LABEL)}, false, Flow::BRANCH},
        {"if_selected", P, {req(K::INT), req(K::LABEL)}, false, Flow::BRANCH},
        {"if_chapter", P, {req(K::OPERATOR), req(K::INT), req(K::LABEL)}, false, Flow::BRANCH},
        {"if_verts", P, {req(K::ANY), req(K::OPERATOR), req(K::INT), req(K::LABEL)}, false, Flow::BRANCH},
        {"if_sw", P, {req(K::INT), req(K::OPERATOR), req(K::BOOL), req(K::LABEL)}, false, Flow::BRANCH},
        {"verts_set", P, {req(K::ANY), req(K::INT)}},
        {"verts_plus", P, {req(K::ANY), req(K::INT)}},
        {"sw_set", P, {req(K::INT), req(K::BOOL)}},
        {"chapter_state", P, {req(K::INT), req(K::INT)}},
        {"save_selected", P, {req(K::INT), opt(K::BOOL), opt(K::BOOL)}},
        {"save", P, {req(K::ANY), opt(K::ANY), opt(K::BOOL)}},
        {"debug", P, {req(K::ANY)}},
        {"save_clear", P, {}},
        {"goto_scene", P, {req(K::SCENE), opt(K::INT), opt(K::REAL), opt(K::COLOR)}, false, Flow::LEAVE},
        {"end", P, {req(K::ANY), opt(K::END_TARGET), opt(K::REAL)}, false, Flow::LEAVE},
        {"reset_escape", P, {req(K::INT)}},
        {"analytics", P, {opt(K::TEXT), opt(K::TEXT), opt(K::TEXT), opt(K::ANY)}},
        {"bonus_view", P, {req(K::TEXT), opt(K::TEXT), opt(K::TEXT)}},
        {"ok_view", P, {req(K::TEXT), opt(K::TEXT), opt(K::DIALOG_SIZE), opt(K::SOUND)}},
        {"review_view", P, {req(K::INT), opt(K::SOUND)}},
        {"store_jump", P, {req(K::INT)}},
        {"award_get", P, {}, true},
        {"menu_enabled", P, {opt(K::BOOL)}},
        {"skip_enabled", P, {opt(K::BOOL)}},
        {"pause", P, {}},
        {"resume", P, {}},
        {"input_name", P, {}, true},
        // --- stage
        {"wait", P, {req(K::REAL)}},
        {"bgset", P, {req(K::BACKGROUND)}},
        {"bgeffect_set", P, {req(K::PARTICLE), opt(K::POINT), opt(K::PARTICLE_LAYER)}},
        {"bgeffect_move", P, {opt(K::PARTICLE_LAYER), req(K::POINT_XY), opt(K::REAL)}},
        {"bgeffect_end", P, {opt(K::PARTICLE_LAYER)}},
        {"bgscreen_set", P, {opt(K::REAL), opt(K::COLOR), opt(K::COLOR), opt(K::BOOL)}},
        {"bgscreen_end", P, {opt(K::REAL), opt(K::COLOR), opt(K::BOOL)}},
        {"picset", P, {req(K::ANY), req(K::PICTURE), opt(K::REAL), opt(K::PICTURE_PLACE), opt(K::INT)}},
        {"pictint", P, {req(K::ANY), opt(K::COLOR), opt(K::REAL)}},
        {"picmove", P, {req(K::ANY), req(K::POINT_XY), opt(K::REAL)}},
        {"picend", P, {req(K::ANY), opt(K::REAL)}},
        {"fadeout", P, {opt(K::REAL), opt(K::COLOR), opt(K::COLOR), opt(K::BOOL)}},
        {"screenset", P, {opt(K::REAL), opt(K::COLOR), opt(K::COLOR), opt(K::BOOL)}},
        {"fadein", P, {opt(K::REAL), opt(K::COLOR), opt(K::BOOL)}},
        {"screenend", P, {opt(K::REAL), opt(K::COLOR), opt(K::BOOL)}},
        {"layer_animation", P, {req(K::LAYER_ANIMATION), opt(K::ANY), opt(K::BOOL), opt(K::ANY)}},
        {"script", P, {req(K::SCRIPT), opt(K::BOOL)}},
        {"playse", P, {req(K::SOUND), opt(K::REAL)}},
        {"playbgm", P, {req(K::MUSIC), opt(K::REAL), opt(K::BOOL)}},
        {"stopbgm", P, {opt(K::REAL)}},
        {"evidence_get", P, {req(K::ITEM), opt(K::REAL)}},
        // --- characters on stage
        {"charset",
         P,
         {req(K::STAGE_SPOT), req(K::CHARACTER_FACE), opt(K::REAL), opt(K::CHARACTER_LOOK), opt(K::SCRIPT)}},
        {"charchange", P, {opt(K::POSITIONS), opt(K::BOOL), opt(K::BOOL)}},
        {"charmove", P, {opt(K::INT), req(K::POINT), opt(K::REAL), opt(K::ANY), opt(K::SCRIPT)}},
        {"charzoom", P, {opt(K::INT), req(K::POINT), opt(K::REAL), opt(K::ANY), opt(K::SCRIPT)}},
        {"charrotate", P, {opt(K::INT), opt(K::REAL), opt(K::REAL), opt(K::BOOL), opt(K::SCRIPT)}},
        {"charstop", P, {opt(K::INT)}},
        {"charend", P, {opt(K::INT), opt(K::REAL), opt(K::ANY), opt(K::ANY), opt(K::SCRIPT)}},
        {"charend_all", P, {opt(K::REAL), opt(K::ANY), opt(K::ANY), opt(K::ANY), opt(K::SCRIPT)}},
        {"emotion", P, {opt(K::INT), req(K::EMOTION), opt(K::POINT)}},
        // --- choices and overlays
        {"select", P, {opt(K::CHOICE), opt(K::CHOICE), opt(K::CHOICE), opt(K::CHOICE)}, false, Flow::CHOICES},
        {"select_type", P, {opt(K::INT)}},
        {"ending", P, {}},

        // --- the story scene
        {"item_get", N, {req(K::ITEM), opt(K::INT)}},
        {"item_lost", N, {req(K::ITEM), opt(K::INT)}},
        {"item_reset", N, {}},
        {"evidence_button", N, {req(K::BOOL)}},
        {"argument_start", N, {req(K::ITEM_LIST), req(K::ANY), opt(K::ITEM), req(K::LABEL), opt(K::BOOL)}},
        {"argument_show", N, {opt(K::REAL)}},
        {"argument_label", N, {req(K::ANY), req(K::LABEL)}},
        {"argument_hide", N, {}},
        {"argument_end", N, {}},
        {"criminal_show", N, {opt(K::CHARACTER), req(K::LABEL)}, false, Flow::BRANCH},
        {"life_damage", N, {opt(K::INT)}},
        {"life_recover", N, {opt(K::INT)}},
        {"life_apply", N, {opt(K::BOOL)}},
        {"life_check", N, {}},
        {"frame_view", N, {req(K::EVENT_PICTURE)}},
        {"frame_open", N, {req(K::EVENT_PICTURE)}},
        {"frame_close", N, {}},
        {"tutorial", N, {req(K::INT)}},

        // --- the escape scene
        {"item_get", G, {req(K::ITEM), opt(K::INT)}},
        {"item_lost", G, {req(K::ITEM), opt(K::INT)}},
        {"memo_get", G, {req(K::ITEM), opt(K::BOOL)}},
        {"memo_lost", G, {req(K::ITEM)}},
        {"detail_open", G, {req(K::ANY), opt(K::BOOL)}},
        {"frame_view", G, {req(K::EVENT_PICTURE), opt(K::BOOL)}},
        {"frame_open", G, {req(K::EVENT_PICTURE), opt(K::BOOL)}},
        {"detail_image", G, {req(K::EVENT_PICTURE)}},
        {"detail_memo", G, {req(K::ITEM), req(K::INT)}},
        {"detail_close", G, {opt(K::BOOL)}},
        {"frame_close", G, {opt(K::BOOL)}},
        {"view_reset", G, {}},
        {"if_program", G, {req(K::PROGRAM), req(K::OPERATOR), req(K::INT), req(K::LABEL)}, false, Flow::BRANCH},
        {"if_item_equip", G, {req(K::ITEM), req(K::LABEL)}, false, Flow::BRANCH},
        {"if_item_have", G, {req(K::ITEM), req(K::LABEL), opt(K::INT)}, false, Flow::BRANCH},
        {"item_open", G, {req(K::ITEM), opt(K::BOOL)}},
        {"item_equip", G, {req(K::ITEM)}},
        {"image_set_view", G, {req(K::EVENT_PICTURE), opt(K::SOUND), opt(K::ANY), opt(K::OVERLAY_PLACE), opt(K::ANY)}},
        {"image_remove_view", G, {}},
        {"bgset_escape", G, {req(K::BACKGROUND), opt(K::REAL)}},
        {"save_escape", G, {}},
        {"goto_esc_view", G, {req(K::VIEW)}},
        {"tutorial", G, {req(K::INT)}},
        {"exec_exchange", G, {opt(K::INT), req(K::ITEM_LIST), req(K::ANY), req(K::LABEL)}},
        {"exec_exchange2", G, {opt(K::INT), req(K::EXCHANGE_LISTS), req(K::ANY), req(K::LABEL)}},
        {"esctime", G, {req(K::INT)}},
    };
    // The list is built on the first call and not changed afterwards, so pointers to its entries,
    // which the two find functions hand out, stay valid while the program runs normally.
    return commands;
}

// The nine effects in the last row are the whole of SCRIPT_INLINE, written out again. A new effect
// that both messages and scripts may use has to be added to both lists.
const char* const MESSAGE_INLINE[] = {
    "c", "cn",    "cf",                                                     // name references
    "l", "abort", "f",  "us",    "ue",                                      // the message display's own
    "w", "shake", "se", "flash", "tint", "move", "zoom", "rotate", "jump",  // effects
};
// The name references and the message display's own commands are left out, so "shake" is accepted
// in a script while "c" and "l" are not.
const char* const SCRIPT_INLINE[] = {"w", "shake", "se", "flash", "tint", "move", "zoom", "rotate", "jump"};

// Count is deduced from the array, so a list can grow without a size to update. It needs a real
// array: a plain pointer would not compile.
template <std::size_t Count>
bool listed(const char* const (&names)[Count], const std::string& name) {
    // name is a std::string, so == compares the characters and not the addresses. The whole name
    // must match, including case.
    return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return name == n; }) !=
           std::end(names);
}

}  // namespace

// Walks the table from the top and returns the first row that has both the host's bit and the
// name. For "item_get" in an escape room, the story scene's row is passed over because 2 & 4 is 0,
// and the later row with bit 4 is returned.
const CommandRule* findCommand(const std::string& name, Host host) {
    for (const CommandRule& rule : table()) {
        if ((rule.hosts & host) != 0 && name == rule.name) return &rule;
    }
    // Null covers two cases, a name found nowhere and a name that only another host handles;
    // findCommandAnywhere tells them apart.
    return nullptr;
}

// Shows only that some host knows the name. For a name with several rows it gives the first, so
// "item_get" yields the story scene's row, whose arguments must not be taken as the rule for
// escape rooms.
const CommandRule* findCommandAnywhere(const std::string& name) {
    for (const CommandRule& rule : table()) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

const char* hostName(Host host) {
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when a host is added.
    switch (host) {
        case HOST_PLAYER:
            return "the story player";
        case HOST_NOVEL_SCENE:
            return "story scenes";
        case HOST_GAME_SCENE:
            return "escape rooms";
    }
    // Reached when the value is no single host, such as joined bits cast to Host: 1 | 2 is 3,
    // which matches no case.
    return "";
}

// The search runs from the last argument back. "if_item_have" takes an item, a label and a count:
// place 3 is an INT, place 2 is the LABEL, so the result is 2. A result above 0 does not by itself
// mean the story jumps: "argument_start" gives 4 though its flow is STEP, so the rule's flow has
// to be read as well.
int jumpArgument(const CommandRule& rule) {
    // n is the 1-based place and the index is n - 1. Counting this way lets the unsigned value
    // stop at 0; a test for >= 0 would always hold.
    for (std::size_t n = rule.args.size(); n > 0; --n) {
        // LABEL_NAME does not match, because it defines a label and does not lead to one; "label"
        // therefore gives 0.
        if (rule.args[n - 1].kind == ArgKind::LABEL) return static_cast<int>(n);
    }
    // Also the answer for "select", whose labels sit inside its CHOICE arguments and have to be
    // taken from there.
    return 0;
}

// CHOICE gives false although it opens with text: the answer is for a whole argument, and a choice
// also carries a label and a number.
bool isTranslatable(ArgKind kind) { return kind == ArgKind::TEXT || kind == ArgKind::NAME; }

// Expects the bare command name without its arguments; a name that is not in the list gives false.
bool isMessageInlineCommand(const std::string& name) { return listed(MESSAGE_INLINE, name); }
bool isScriptInlineCommand(const std::string& name) { return listed(SCRIPT_INLINE, name); }

}  // namespace checker
