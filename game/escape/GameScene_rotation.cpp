// The puzzles in which the player turns things: the rotation control (two arrows that turn a
// picture in steps, then run a check), the turning picture, the handle-and-gear puzzle and the
// dart board. Their state is in counters and switches (PuzzleRules), so it survives view
// changes and saves; the pictures are turned back to it whenever they are built.
#include <cstdlib>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/GameScene.h"
#include "game/escape/PuzzleRules.h"

namespace {

using engine::ui::TouchEventType;

const char* const ROTATE_LEFT_FRAME = "images/parts/game/game_rotate_left.png";
const char* const ROTATE_RIGHT_FRAME = "images/parts/game/game_rotate_right.png";
constexpr float ROTATE_TIME = 0.1f;  // seconds, one step of the rotation control
constexpr float HANDLE_TIME = 0.2f;  // seconds, a handle's or a dial face's turn

// The handle-and-gear puzzle's parts, in the order the builder turns them back.
const char* const HANDLE_PARTS[] = {"右ハンドル", "左ハンドル", "文字盤1", "文字盤2", "文字盤3", "文字盤4"};

// A node turns about its centre: its anchor moves there and its position with it, so it stays
// where it was drawn.
void anchorAtCentre(engine::Node* node) {
    // The shift is the distance from the old anchor to the centre, in scaled size: a node 100
    // wide, anchored at x 0 and scaled by 2, moves right by 0.5 * 100 * 2 = 100.
    const engine::Vec2 anchor = node->getAnchorPoint();
    // Callers look a part up again for each turn; this return keeps a node that is already centred
    // where it is.
    if (anchor.x == 0.5f && anchor.y == 0.5f) return;
    const engine::Size size = node->getContentSize();
    node->setPosition(node->getPosition() + engine::Vec2((0.5f - anchor.x) * size.width * node->getScaleX(),
                                                         (0.5f - anchor.y) * size.height * node->getScaleY()));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

}  // namespace

// Returns the picture of an event, ready to turn, or null when the view has not placed it. Callers
// test for null, so a puzzle skips the parts that are absent.
engine::Node* GameScene::turnablePart(const std::string& eventName) const {
    engine::Node* placed = getNodeFromEventName(eventName);
    if (!placed) return nullptr;
    // A tappable event is a menu holding the event's picture; the picture is what turns.
    engine::Node* picture = placed->getName() == eventName ? placed : placed->findDescendant(eventName);
    if (!picture) return nullptr;
    anchorAtCentre(picture);
    return picture;
}

// --- the rotation control

void GameScene::setDetailRotateImage(engine::Node* sprite, engine::Node* panel, const FunctionArgs& list) {
    // The list holds the step in degrees, then the name of the check, then that check's own
    // arguments. The sprite must already have a parent, since the arrows are laid out from the
    // parent's size.
    if (!sprite || !sprite->getParent() || list.empty()) return;
    engine::Node* parent = sprite->getParent();
    if (!panel) {
        engine::Node* grand = parent->getParent();
        if (!grand) return;
        engine::ui::Layout* layout = engine::ui::Layout::create();
        layout->setContentSize(parent->getContentSize());
        layout->setAnchorPoint(parent->getAnchorPoint());
        layout->setPosition(parent->getPosition());
        // With no panel given, a layout of the same size and place goes one level above the
        // picture's parent, so the arrows are drawn over the picture and do not turn with it.
        grand->addChild(layout, parent->getLocalZOrder() + 1);
        panel = layout;
    }
    const float step = static_cast<float>(Converter::toDouble(list[0]));
    const engine::Size size = parent->getContentSize();
    // The arrows' callbacks hold this reference, so the picture outlives its removal from the
    // scene; they then test getParent() to see whether it is still shown.
    engine::RefPtr<engine::Node> keep(sprite);
    // The callbacks run long after this call returns, so they need a copy and not the caller's
    // reference.
    const FunctionArgs args = list;
    for (int side : {-1, 1}) {
        const char* frame = side < 0 ? ROTATE_LEFT_FRAME : ROTATE_RIGHT_FRAME;
        engine::ui::Button* button = engine::ui::Button::create(frame, frame, frame, engine::ui::TextureResType::PLIST);
        button->setName(side < 0 ? "rotate_left" : "rotate_right");
        // Just inside the picture's left and right edges: a close-up as wide as the screen
        // leaves no room beside it.
        const float inset = button->getContentSize().width / 2;
        // With an arrow 60 wide and a picture 640 wide, the centres come to 30 and 610.
        button->setPosition(side < 0 ? inset : size.width - inset, size.height / 2);
        button->addTouchEventListener([this, keep, args, step, side](engine::Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED || _sceneMode == SCENE_NOVEL) return;
            engine::Node* picture = keep.get();
            // Dropping a tap during a turn also keeps the steps whole, as the next one starts from
            // a finished angle.
            if (!picture->getParent() || picture->getNumberOfRunningActions() > 0) return;  // still turning
            AudioManager::getInstance()->playSe("object_move01", false);
            picture->runAction(engine::Sequence::create(
                {engine::RotateBy::create(ROTATE_TIME, static_cast<float>(side) * step),
                 engine::CallFunc::create([this, keep, args]() {
                     // This runs after the turn, so the check reads the final angle. It needs a
                     // name and at least one argument; a shorter list gives a picture that turns
                     // without a check.
                     if (args.size() < 3 || !keep->getParent()) return;
                     callDetailRotateFunction(keep.get(), args[1], FunctionArgs(args.begin() + 2, args.end()));
                 })}));
        });
        panel->addChild(button);
    }
}

// Maps the name from the event data to a method; an unknown name does nothing.
void GameScene::callDetailRotateFunction(engine::Node* sprite, const std::string& name, const FunctionArgs& args) {
    if (name == "mystery01") checkMystery01(sprite, args);
    if (name == "stage4_darts") checkDartsMystery(sprite, args);
}

// The arguments are the target for the angle, the picture to show when it is reached, the memo
// number and the switch number. A missing one reads as an empty string.
void GameScene::checkMystery01(engine::Node* sprite, const FunctionArgs& args) {
    const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    engine::Node* parent = sprite->getParent();
    if (!parent) return;
    const int memoNo = Converter::toInt(arg(2));
    const int switchNo = Converter::toInt(arg(3));
    if (PuzzleRules::turningPictureAtTarget(sprite->getRotation(), Converter::toInt(arg(0)))) {
        // The name marks the picture as already there, so reaching the target again does not stack
        // a second one.
        if (!parent->getChildByName("correctBg")) {
            engine::Sprite* correct =
                engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(arg(1)));
            correct->setName("correctBg");
            correct->setAnchorPoint(engine::Vec2(0, 0));
            correct->setPosition(0, 0);
            parent->addChild(correct, 0);
        }
        // Once the switch is on, the camera button is not asked for again.
        if (!GameManager::getInstance()->getSW(switchNo)) setDetailCameraButton(memoNo, true, switchNo);
    } else {
        // Turning past the target undoes both effects, so the picture and the button last only
        // while the angle is right.
        parent->removeChildByName("correctBg", true);
        setDetailCameraButton(memoNo, false, switchNo);
    }
}

// --- the handle-and-gear puzzle

void GameScene::createMystery02(const FunctionArgs&) {
    GameManager* game = GameManager::getInstance();
    for (const char* part : HANDLE_PARTS) {
        if (engine::Node* node = turnablePart(part)) {
            // The angle is set outright and not added, so building the view again gives the same
            // picture.
            node->setRotation(static_cast<float>(game->getVerts(PuzzleRules::handlePartCounter(part))));
        }
    }
}

void GameScene::rotateMystery02(const FunctionArgs& args) {
    const std::string part = args.empty() ? std::string() : args[0];
    const bool right = part == "右ハンドル";
    // Any other name, an empty one included, leaves the puzzle untouched.
    if (!right && part != "左ハンドル") return;
    engine::Node* handle = turnablePart(part);
    // Refused before turnHandle is called, so a tap during a turn changes neither the stored state
    // nor the picture.
    if (!handle || handle->getNumberOfRunningActions() > 0) return;
    handle->runAction(engine::RotateBy::create(HANDLE_TIME, 60.0f));
    // The rules decide the result here, and the animations below only show it: which faces turn,
    // how far, and whether the lower left gear moves too.
    const PuzzleRules::HandleTurn turn =
        PuzzleRules::turnHandle(right ? PuzzleRules::Handle::RIGHT : PuzzleRules::Handle::LEFT);
    animateGear(right ? "歯車右上" : "歯車左下右", right ? "event212" : "event213");
    if (turn.lowerLeftGear) animateGear("歯車左下左", "event214");
    // The two lists run in parallel: faceSteps[i] is the turn in degrees of the face named in
    // turnedFaces[i].
    for (std::size_t i = 0; i < turn.turnedFaces.size(); ++i) {
        if (engine::Node* face = turnablePart(turn.turnedFaces[i])) {
            face->runAction(engine::RotateBy::create(HANDLE_TIME, static_cast<float>(turn.faceSteps[i])));
        }
    }
}

// Flickers a gear between two frames. A gear that is absent or is not a sprite is skipped, which
// leaves the handle's turn as it was.
void GameScene::animateGear(const std::string& eventName, const std::string& frames) {
    auto* gear = dynamic_cast<engine::Sprite*>(turnablePart(eventName));
    if (!gear) return;
    GameManager* game = GameManager::getInstance();
    engine::Animation* animation = engine::Animation::create();
    // Two frames of 0.05 seconds, three times over, last 0.3 seconds, a little longer than the
    // handle's own turn of 0.2.
    animation->addSpriteFrameWithFile(game->getFilePathNovelEvents(frames + "_2.png"));
    animation->addSpriteFrameWithFile(game->getFilePathNovelEvents(frames + "_1.png"));
    animation->setDelayPerUnit(0.05f);
    animation->setLoops(3);
    animation->setRestoreOriginalFrame(true);  // the gear's own picture again at the end
    gear->runAction(engine::Animate::create(animation));
}

bool GameScene::checkMystery02() { return PuzzleRules::gearPuzzleSolved(); }

// --- the dart board

void GameScene::createDartRing(const FunctionArgs& args) {
    // The arguments are the picture, its x and y offset from the panel's centre, two numbers
    // handed on to the check, and the counter that holds the ring's angle.
    const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return;
    engine::Sprite* ring = engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(arg(0)));
    ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = detail->getContentSize();
    // In a panel of 600 by 400, offsets of 10 and -20 put the ring's centre at 310, 180.
    ring->setPosition(size.width / 2 + static_cast<float>(Converter::toDouble(arg(1))),
                      size.height / 2 + static_cast<float>(Converter::toDouble(arg(2))));
    ring->setRotation(static_cast<float>(GameManager::getInstance()->getVerts(arg(5))));
    ring->setName("dart_ring_" + arg(5));
    // Added before setDetailRotateImage, which returns without making arrows for a sprite that has
    // no parent.
    detail->addChild(ring);
    // A step of 36 degrees gives ten positions to a full turn. With no panel passed, each ring
    // gets its own layout and pair of arrows.
    setDetailRotateImage(ring, nullptr, {"36.000000", "stage4_darts", arg(3), arg(4), arg(5)});
}

// Stores the ring's new angle before asking whether the board is solved, since that answer is
// taken from the stored state and not from the sprite.
void GameScene::checkDartsMystery(engine::Node* sprite, const FunctionArgs& args) {
    if (args.size() < 3) return;
    PuzzleRules::setDartRing(sprite->getRotation(), Converter::toInt(args[0]), Converter::toInt(args[1]), args[2]);
    execCorrectDartsMystery();
}

// Returns whether the board is solved, not whether an event ran: it is still true when the view
// has no clear event.
bool GameScene::execCorrectDartsMystery() {
    if (!PuzzleRules::dartsSolved()) return false;
    OrvaneEscape::EventData* clear =
        _viewData ? _viewData->getEventData(EscapeSettings::MYSTERY4_CLEAR_EVENT) : nullptr;
    if (!clear) return true;
    if (_sceneMode == SCENE_NOVEL) {
        setReserveEvent(clear);  // runs when the story that is playing ends
    } else {
        execEvent(clear);
    }
    return true;
}
