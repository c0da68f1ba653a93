// The story commands the player hands to the story scene: items, the evidence button, debates,
// lives, framed pictures and tutorials.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/story/EventData.h"
#include "game/story/NovelManager.h"
#include "game/story_scene/NovelScene.h"

using OrvaneNovel::EventData;

// Compared in this order; the first name that matches runs. true: the story goes on at once.
const NovelScene::CommandEntry NovelScene::COMMANDS[] = {
    {"item_get", &NovelScene::execItemGet},
    {"item_lost", &NovelScene::execItemLost},
    {"item_reset", &NovelScene::execItemReset},
    {"evidence_button", &NovelScene::execEvidenceButton},
    {"argument_start", &NovelScene::execArgumentStart},
    {"argument_show", &NovelScene::execArgumentShow},
    {"argument_label", &NovelScene::execArgumentLabel},
    {"argument_hide", &NovelScene::execArgumentHide},
    {"argument_end", &NovelScene::execArgumentEnd},
    {"criminal_show", &NovelScene::execCriminalShow},
    {"life_damage", &NovelScene::execLifeDamage},
    {"life_recover", &NovelScene::execLifeRecover},
    {"life_apply", &NovelScene::execLifeApply},
    {"life_check", &NovelScene::execLifeCheck},
    {"frame_view", &NovelScene::execFrameView},
    {"frame_open", &NovelScene::execFrameView},
    {"frame_close", &NovelScene::execFrameClose},
    {"tutorial", &NovelScene::execTutorialCommand},
};

namespace {

// An integer argument; "" gives the default, anything else reads as decimal (a non-number is 0).
int intArg(const EventData* event, int n, int fallback) {
    const std::string text = event->getArgs(n);
    return text.empty() ? fallback : Converter::toInt(text);
}

// An omitted argument differs from a false one: each caller picks the fallback, so evidence_button
// without an argument hides the button, while life_apply without one passes true.
bool boolArg(const EventData* event, int n, bool fallback) {
    const std::string text = event->getArgs(n);
    return text.empty() ? fallback : Converter::stringToBool(text);
}

// The culprit selection's title and the four name plates, and its four chimes 0.15 s apart.
void prepareCriminal(engine::Node* layer) {
    // pickCriminal looks the layer up under PanelMain by this name, so without it a tap on a
    // suspect would find no layer and do nothing.
    layer->setName(NovelScene::CRIMINAL_NAME);
    GameManager* game = GameManager::getInstance();
    if (auto* title = dynamic_cast<engine::Sprite*>(layer->findDescendant("SpriteTitle"))) {
        game->setImageLanguage(title, "novel_criminal_title", engine::ui::TextureResType::LOCAL);
    }
    // Numbers start at 1 and tie everything together: ButtonChar1 holds NodeChar1, and the same
    // number is what pickCriminal later compares with the story's correct answer.
    for (int no = 1; no <= NovelScene::CRIMINAL_CHARACTERS; ++no) {
        const std::string n = std::to_string(no);
        if (engine::Node* button = layer->findDescendant("ButtonChar" + n)) {
            game->setCharNameImage(button->getChildByName("NodeChar" + n), no);
        }
    }
    AudioManager* audio = AudioManager::getInstance();
    std::vector<engine::Action*> sounds;
    // Each chime is followed by its own wait, so four of them start at 0, 0.15, 0.30 and 0.45 s.
    // The sequence runs on the layer and does not hold back its opening animation.
    for (int k = 0; k < NovelScene::CRIMINAL_CHARACTERS; ++k) {
        sounds.push_back(engine::CallFunc::create([audio] { audio->playSe("get_evidence", false); }));
        sounds.push_back(engine::Wait::create(NovelScene::CRIMINAL_SOUND_GAP));
    }
    layer->runAction(engine::Sequence::create(sounds));
}

}  // namespace

// The handler's result is passed straight back. A handler that returns false has either moved the
// story on itself or left that to a callback or a tap, so returning false without arranging a
// later stepNextEvent would stall the story. A null event counts as done.
bool NovelScene::execOtherNovelEvent(EventData* event) {
    if (!event) return true;
    const std::string& command = event->getCommand();
    for (const CommandEntry& entry : COMMANDS) {
        if (command == entry.name) return (this->*entry.handler)(event);
    }
    return true;  // the player has already reported a command nobody handles
}

// Reads the same table as execOtherNovelEvent, so a new entry in COMMANDS becomes both known and
// runnable without a second list to keep in step.
bool NovelScene::hasNovelCommand(const std::string& command) const {
    return std::any_of(std::begin(COMMANDS), std::end(COMMANDS),
                       [&command](const CommandEntry& entry) { return command == entry.name; });
}

// --- items

bool NovelScene::execItemGet(EventData* event) {
    // Group 0 unless the story names one; only a negative group means the current character.
    ItemManager::getInstance()->addPlayerItem(intArg(event, 1, 0), intArg(event, 2, 0), false);
    return true;
}

bool NovelScene::execItemLost(EventData* event) {
    const int item = intArg(event, 1, 0);
    ItemManager::getInstance()->removePlayerItem(item, intArg(event, 2, 0));
    GameManager* game = GameManager::getInstance();
    // The selection is cleared when it is the item just removed; another selected item stays
    // selected. Losing item 5 while 5 is selected sets the number to 0, while losing 5 with 7
    // selected leaves 7.
    if (game->getSelectedItemNo() == item) game->setSelectedItemNo(0);
    return true;
}

bool NovelScene::execItemReset(EventData* event) {
    (void)event;
    ItemManager::getInstance()->resetPlayerItem(true, -1);
    // Unlike item_lost, this clears the selection without comparing numbers, because the reset is
    // not about one particular item.
    GameManager::getInstance()->setSelectedItemNo(0);
    return true;
}

bool NovelScene::execEvidenceButton(EventData* event) {
    // Only the button: an evidence file already open stays open.
    if (engine::Node* button = getNode("PanelMenu/ButtonEvidence")) button->setVisible(boolArg(event, 1, false));
    return true;
}

// --- lives

bool NovelScene::execLifeDamage(EventData* event) {
    GameManager* game = GameManager::getInstance();
    // The loss defaults to 1 and the result stops at zero: life 2 with a damage of 3 gives max(0,
    // -1) = 0. This handler does not test for game over; life_check and argument_show do that when
    // the story reaches them.
    game->setPlayerLife(std::max(0, game->getPlayerLife() - intArg(event, 1, 1)));
    saveCommon();
    return true;
}

bool NovelScene::execLifeRecover(EventData* event) {
    recoverPlayerLife(intArg(event, 1, 1));
    return true;
}

bool NovelScene::execLifeApply(EventData* event) {
    renderLifeGage(boolArg(event, 1, true));
    return true;
}

bool NovelScene::execLifeCheck(EventData* event) {
    (void)event;
    // Zero is the floor that life_damage leaves, so "less than 1" means no life remains.
    if (GameManager::getInstance()->getPlayerLife() < 1) viewGameOver();
    return true;
}

// --- the debate

bool NovelScene::execArgumentStart(EventData* event) { return startArgument(event); }

bool NovelScene::execArgumentShow(EventData* event) {
    // A new round starts with an empty statement history, which the argument_label commands then
    // fill. The evidence and the correct answer set by argument_start are kept, so argument_start
    // has to come first.
    _argumentLabels.clear();
    _argumentPreLabel.clear();
    // The fade time may have a fraction, hence atof and not intArg: "0.5" fades in over half a
    // second, and an omitted argument gives 0.
    viewArgumentLayer(true, event->getArgs(1).empty() ? 0.0f : static_cast<float>(std::atof(event->getArgs(1).c_str())));
    _isViewArgument = true;
    if (_argumentNode) {
        if (engine::Node* submit = _argumentNode->getChildByName("PanelSubmit")) {
            // A repeated argument_show would otherwise stack a second looping timeline on the same
            // panel. The loop runs even while the panel is hidden; pickUpItem makes it visible
            // once a piece of evidence is held.
            submit->stopAllActions();
            if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(ARGUMENT_FILE)) {
                submit->runAction(timeline);
                timeline->gotoFrameAndPlay(0, true);
            }
        }
    }
    // The debate can be shown again after life has run out, so the check is made here too and does
    // not depend on a life_check in the story.
    if (GameManager::getInstance()->getPlayerLife() < 1) viewGameOver();
    return true;
}

bool NovelScene::execArgumentLabel(EventData* event) {
    // The current event number is stored as the statement's row, which is where the back button
    // returns to. The second argument is the label to go to when the wrong evidence is submitted
    // on this statement.
    registerArgumentLabel(event->getArgs(1), NovelManager::getInstance()->getEventNum(), event->getArgs(2));
    return true;
}

bool NovelScene::execArgumentHide(EventData* event) {
    (void)event;
    // Hiding keeps the argument node and its evidence cells, so a later argument_show can bring
    // the same debate back. Tearing it down is left to argument_end.
    viewArgumentLayer(false, 0.0f);
    _isViewArgument = false;
    return true;
}

bool NovelScene::execArgumentEnd(EventData* event) {
    (void)event;
    if (engine::Node* panel = getNode("PanelMain/PanelArgument")) {
        panel->setVisible(false);
        // This takes the argument node and any banner still on the panel together. The members
        // below are then released too, so that later null tests on _argumentNode see that no
        // debate is built.
        panel->removeAllChildren();
    }
    setArgumentNode(nullptr);
    _itemWidgetList.clear();
    _isViewArgument = false;
    return true;
}

bool NovelScene::execCriminalShow(EventData* event) {
    NovelManager* player = NovelManager::getInstance();
    const int correct = intArg(event, 1, 1);
    const std::string label = event->getArgs(2);
    if (player->getIsLoadSkip()) {
        // Replaying to a saved position: the choice was made before, and made right.
        player->stepNextEvent(label);
        return false;
    }
    // Skipping is turned off and its button disabled before the choice appears, because the story
    // has to wait here for the player's answer.
    player->setIsSkip(false);
    player->setEnableMenu(true);
    player->setEnableSkipButton(false, true);
    player->setIsTouchEnable(false);
    // Set before playArgumentLayer, since that may call the finishing callback at once when the
    // layout or its timeline is missing; setting it afterwards would leave the scene busy for
    // good.
    _isArgumentBusy = true;
    engine::Node* main = getNode("PanelMain");
    // playArgumentLayer anchors the layer at its middle, so half the panel's size centres it: a
    // 1000 by 600 panel gives (500, 300). With no panel the origin is not used, because nothing is
    // loaded.
    const engine::Vec2 centre = main ? engine::Vec2(main->getContentSize().width / 2, main->getContentSize().height / 2)
                                     : engine::Vec2();
    playArgumentLayer(CRIMINAL_FILE, main, centre, [](engine::Node* layer) { prepareCriminal(layer); },
                      [this, correct, label](engine::Node* layer) {
                          // Cleared before the buttons get their listeners, as pickCriminal
                          // refuses a choice while the flag is set.
                          _isArgumentBusy = false;
                          NovelManager* novel = NovelManager::getInstance();
                          novel->setIsTouchEnable(true);
                          if (!layer) {
                              // Without its layout there is nothing to pick: the story goes on.
                              novel->stepNextEvent();
                              return;
                          }
                          for (int no = 1; no <= CRIMINAL_CHARACTERS; ++no) {
                              auto* button = dynamic_cast<engine::ui::Widget*>(
                                  layer->findDescendant("ButtonChar" + std::to_string(no)));
                              if (!button) continue;
                              // The listeners are attached after the animation, so taps during it
                              // choose nobody. Number, answer and label are captured by value
                              // because this callback has returned long before a tap arrives.
                              button->addTouchEventListener(
                                  [this, no, correct, label](engine::Ref*, engine::ui::TouchEventType type) {
                                      if (type == engine::ui::TouchEventType::ENDED) pickCriminal(no, correct, label);
                                  });
                          }
                      });
    return false;
}

// --- picture popups

bool NovelScene::execFrameView(EventData* event) {
    viewDetail(event->getArgs(1), true);
    return true;
}

bool NovelScene::execFrameClose(EventData* event) {
    (void)event;
    // Nothing to close when no popup is open.
    if (_detailNode) closeDetail(_detailNode.get());
    // Letting go of the reference after closing makes a second frame_close skip closeDetail.
    setDetailNode(nullptr);
    return true;
}

// --- tutorials

bool NovelScene::execTutorialCommand(EventData* event) {
    NovelManager* player = NovelManager::getInstance();
    // A saved position being replayed passes a tutorial that the player has seen before.
    if (player->getIsLoadSkip()) return true;
    // The tutorial needs the player's attention, so skipping stops first. The story waits on the
    // false below, and the callback given to execTutorial moves it on.
    player->setIsSkip(false);
    player->setEnableMenu(true);
    execTutorial(intArg(event, 1, 0), [] { NovelManager::getInstance()->stepNextEvent(); });
    return false;
}
