// The effects of story scripts ([w], [shake], [se], [flash], [tint], [move], [zoom], [rotate],
// [jump]) made into timed engine actions on the nodes of the story layout.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/story/ScriptCommand.h"

// Every effect but the pause is an instant call-back: when it runs it starts the real animation
// on a node found when the action was built, and finishes at once. A list of effects run as a
// sequence therefore starts its animations one after another; only [w] takes time in it.
//
// Targets lie below the root the caller gives (the story player's target node):
//   screen               "PanelMain"
//   character n          "PanelMain"/"PanelCharacter"/"CharMain_n" (0 centre, 1 right, 2 left)
//   background picture   "PanelMain"/"PanelBg"/"NovelBgSprite"
//   flash overlay        "PanelMain"/"PanelFlashScreen"/"SpriteFlash"   (made when missing)
//   background veil      "PanelMain"/"PanelBg"/"SpriteTint"             (made when missing)
class ScriptActions {
public:
    using ActionList = std::vector<engine::RefPtr<engine::Action>>;

    static ScriptActions* getInstance();
    static void deleteInstance();
    ~ScriptActions() = default;
    ScriptActions(const ScriptActions&) = delete;
    ScriptActions& operator=(const ScriptActions&) = delete;

    // One command as one action (autoreleased, never null). With skip a pause lasts 0 s, moves,
    // zooms, rotations and jumps are immediate, shakes, sounds and flashes do nothing, and a tint
    // keeps its full time. A name that is no effect, or an effect whose node is missing, gives a
    // call-back that does nothing.
    engine::Action* getActionFromCommand(const ScriptCommand* command, engine::Node* root, bool skip);
    // The effects of a script text in the order they stand (text outside brackets is ignored);
    // empty when the text has none. Replaces the script parser's command index.
    ActionList getActionListFromScript(const std::string& script, engine::Node* root, bool skip);

    // The colour a flash gives its target before it fades in and out.
    const engine::Color3B& getFlashColor() const { return _flashColor; }

    // The overlays, made as a transparent white picture of their panel's size when missing;
    // null when the panel is missing. Making the flash overlay empties "PanelFlashScreen" first.
    static engine::Node* getFlashOverlay(engine::Node* root);
    static engine::Node* getTintOverlay(engine::Node* root);

private:
    using Builder = engine::Action* (ScriptActions::*)(const ScriptCommand& command, engine::Node* root, bool skip);
    struct Effect {
        const char* name;
        Builder build;
    };
    static const Effect EFFECTS[];

    ScriptActions() = default;

    engine::Action* getActionWait(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionShake(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionSe(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionFlash(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionTint(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionMove(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionZoom(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionRotate(const ScriptCommand& command, engine::Node* root, bool skip);
    engine::Action* getActionJump(const ScriptCommand& command, engine::Node* root, bool skip);

    static ScriptActions* _instance;
    const engine::Color3B _flashColor{168, 168, 168};
};
