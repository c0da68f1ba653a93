// Exchanging items between two inventories: a screen lists the other side's items, the player
// chooses one and exchanges (the story goes on at a label) or cancels (the story goes on with
// its next event). The choice and the swap are PuzzleRules'.
#include <cstdlib>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"
#include "game/escape/PuzzleRules.h"
#include "game/story/NovelManager.h"

namespace {

using engine::ui::TouchEventType;

// Runs the story commands that trade items: each turns its arguments into item numbers, opens a
// screen from a layout file and returns while the story waits. The screen's buttons decide how the
// story resumes, cancel with the next event and exchange at the label the command named. Story
// touches are off from the opening on, so each way out has to turn them on again. The chosen
// number and the list's row widgets are members reset for each screen, and both buttons go through
// one claim, so a screen gives a single answer.
const char* const EXCHANGE_FILE = "layers/ItemExchangeLayer.csb";
const char* const EXCHANGE2_FILE = "layers/ItemExchange2Layer.csb";
constexpr float FADE_TIME = 0.2f;     // seconds, the screen in and out
constexpr float MACHINE_FADE = 0.5f;  // seconds, the exchange's cover
constexpr float MACHINE_TIME = 1.5f;  // seconds, the exchange's sound before the swap

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

}  // namespace

// Argument 1 is the mode, 2 the candidate items, 3 the counter that receives the choice and 4 the
// label the story resumes at. The candidates are narrowed to one number before the screen opens,
// so the later swap works with the item picked here.
bool GameScene::execExchangeCommand(OrvaneNovel::EventData* event) {
    const int mode = event->getArgs(1).empty() ? 2 : Converter::toInt(event->getArgs(1));
    const int item = PuzzleRules::firstHeldItem(event->getArgs(2), mode == 1 ? 1 : -1);
    execExchange(mode, item, event->getArgs(3), event->getArgs(4));
    return false;  // the screen steps the story on
}

// Differs from execExchangeCommand in argument 2, which packs two lists into one string. Each list
// is reduced to one item, and exchangeToHeroSwap later settles the trade from both of them, the
// hero item and the player's choice.
bool GameScene::execExchange2Command(OrvaneNovel::EventData* event) {
    const int hero = event->getArgs(1).empty() ? 0 : Converter::toInt(event->getArgs(1));
    std::string listA, listB;
    PuzzleRules::splitExchangeLists(event->getArgs(2), listA, listB);
    execExchangeToHero(hero, PuzzleRules::firstHeldItem(listA, -1), PuzzleRules::firstHeldItem(listB, -1),
                       event->getArgs(3), event->getArgs(4));
    return false;
}

// Builds what both screens share: the list of listedGroup's items, the cancel button and the fade
// in. The exchange button stays without a handler until wireExchangeButton is called. A null
// return means the story has already been stepped on, so the caller must just leave and not step
// it again.
engine::Node* GameScene::openExchangeScreen(const char* file, int listedGroup) {
    NovelManager::getInstance()->setIsTouchEnable(false);
    engine::Node* screen = engine::LayoutReader::createNode(file);
    if (!screen) {
        // Without its screen the story would wait for ever: it goes on as after a cancel.
        engine::warn("escape scene: \"%s\" is missing or broken; the exchange is skipped", file);
        NovelManager::getInstance()->setIsTouchEnable(true);
        NovelManager::getInstance()->stepNextEvent();
        return nullptr;
    }
    screen->setName(EXCHANGE_NAME);
    screen->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size design = engine::Director::getInstance().getWinSize();
    screen->setPosition(design.width / 2, design.height / 2);
    screen->setOpacity(0);
    // Lets the children follow the screen's opacity, so the list, buttons and pictures fade in and
    // out with it.
    screen->setCascadeOpacityEnabled(true);
    _mainNode->addChild(screen, 900);

    GameManager* game = GameManager::getInstance();
    if (auto* other = dynamic_cast<engine::Sprite*>(screen->findDescendant("SpriteOtherText"))) {
        game->setImageLanguage(other, "game_exchange_other", engine::ui::TextureResType::LOCAL);
    }
    if (auto* display = dynamic_cast<engine::Sprite*>(screen->findDescendant("SpriteDisplay"))) {
        game->setImageLanguage(display, "game_exchange_display", engine::ui::TextureResType::LOCAL);
    }
    if (engine::Node* ext = getNode("PanelExt")) ext->setVisible(false);

    // Zero means nothing is chosen. Without this reset, the choice made on an earlier screen would
    // count as an answer here.
    _exchangeItemNo = 0;
    _exchangeItemWidgetList.clear();
    if (auto* list = dynamic_cast<engine::ui::ListView*>(screen->findDescendant("ListViewItem"))) {
        list->setScrollBarEnabled(false);
        for (const auto& item : ItemManager::getInstance()->getItemList(listedGroup)) {
            engine::ui::Widget* row = createItemRow(*item);
            // Stops at the first row that cannot be built. The list and _exchangeItemWidgetList
            // are filled together, so an index in one is the same item in the other.
            if (!row) break;
            list->pushBackCustomItem(row);
            _exchangeItemWidgetList.emplace_back(row);
        }
        list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
            selectedExchangeItemEvent(sender, type);
        });
    }
    // Both screens take their animation from the first one's timeline.
    if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(EXCHANGE_FILE)) {
        screen->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    screen->runAction(engine::FadeIn::create(FADE_TIME));

    if (auto* cancel = dynamic_cast<engine::ui::Button*>(screen->findDescendant("ButtonCancel"))) {
        // The screen owns its buttons, so their handlers hold it by a plain pointer (a counted one
        // would keep the screen alive for ever); the fade holds it while it runs.
        cancel->addTouchEventListener([this, screen](engine::Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED || !claimExchangeButtons(screen)) return;
            playSe("ui_error");
            engine::RefPtr<engine::Node> keep(screen);
            keep->runAction(
                engine::Sequence::create({engine::FadeOut::create(FADE_TIME), engine::CallFunc::create([this, keep]() {
                                              keep->removeFromParent();
                                              // Undoes the hiding done when the screen opened;
                                              // exchangeItemEvent does the same on the other way
                                              // out.
                                              if (engine::Node* ext = getNode("PanelExt")) ext->setVisible(true);
                                              NovelManager::getInstance()->setIsTouchEnable(true);
                                              NovelManager::getInstance()->stepNextEvent();
                                          })}));
        });
    }
    return screen;
}

// Returns true for the first answer and disables both buttons; a second press, on either of them,
// finds a disabled button and gets false. This matters because the screen stays up during the fade
// or the machine sound. A button the layout lacks does not block the claim.
bool GameScene::claimExchangeButtons(engine::Node* screen) {
    auto* exchange = dynamic_cast<engine::ui::Button*>(screen->findDescendant("ButtonExchange"));
    auto* cancel = dynamic_cast<engine::ui::Button*>(screen->findDescendant("ButtonCancel"));
    if ((exchange && !exchange->isEnabled()) || (cancel && !cancel->isEnabled())) return false;
    if (exchange) exchange->setEnabled(false);  // one answer per screen
    if (cancel) cancel->setEnabled(false);
    return true;
}

// The two kinds of exchange differ in the swap they pass here, which gets the chosen item number
// and runs after the claim. If the layout has no exchange button, nothing is wired and cancel
// remains the way out.
void GameScene::wireExchangeButton(engine::Node* screen, std::function<void(int chosen)> swap) {
    auto* exchange = dynamic_cast<engine::ui::Button*>(screen->findDescendant("ButtonExchange"));
    if (!exchange) return;
    exchange->addTouchEventListener([this, screen, swap](engine::Ref*, TouchEventType type) {
        if (type != TouchEventType::ENDED) return;
        if (_exchangeItemNo == 0) {
            playSe("ui_error");  // nothing chosen yet: the screen stays
            return;
        }
        if (!claimExchangeButtons(screen)) return;
        playSe("ui_decision");
        swap(_exchangeItemNo);
    });
}

// Mode 1 uses the second layout and gets no request marker; any other mode uses the first layout
// and marks the requested item. The handler copies its arguments because this method has returned
// long before the player presses.
void GameScene::execExchange(int mode, int item, const std::string& counter, const std::string& label) {
    engine::Node* screen =
        openExchangeScreen(mode == 1 ? EXCHANGE2_FILE : EXCHANGE_FILE, PuzzleRules::exchangeListedGroup(mode));
    if (!screen) return;
    if (auto* request = dynamic_cast<engine::Sprite*>(screen->findDescendant("SpriteRequestText"))) {
        GameManager::getInstance()->setImageLanguage(request, "game_exchange_request",
                                                     engine::ui::TextureResType::LOCAL);
    }
    if (mode != 1) placeRequestMarker(screen, item);
    wireExchangeButton(screen, [this, screen, mode, item, counter, label](int chosen) {
        // The choice is stored at the press, before the machine's wait, so it is in place when the
        // story resumes at the label.
        GameManager::getInstance()->setVerts(counter, chosen);
        const PuzzleRules::ExchangeSwap swap = PuzzleRules::exchangeSwap(mode, item, chosen);
        exchangeItemEvent(screen, swap.group, swap.given, swap.received, label);
    });
}

void GameScene::execExchangeToHero(int heroItem, int itemA, int itemB, const std::string& counter,
                                   const std::string& label) {
    engine::Node* screen = openExchangeScreen(EXCHANGE2_FILE, 1);
    if (!screen) return;
    wireExchangeButton(screen, [this, screen, heroItem, itemA, itemB, counter, label](int chosen) {
        GameManager::getInstance()->setVerts(counter, chosen);
        const PuzzleRules::ExchangeSwap swap = PuzzleRules::exchangeToHeroSwap(heroItem, itemA, itemB, chosen);
        exchangeItemEvent(screen, swap.group, swap.given, swap.received, label);
    });
}

// Moves the frame and arrow along to the requested item's place, counted by its index in the
// room's item list. If the item is not in that list, both are hidden and the text stays where the
// layout put it.
void GameScene::placeRequestMarker(engine::Node* screen, int item) {
    engine::Node* frame = screen->findDescendant("SpriteRequestFrame");
    engine::Node* arrow = screen->findDescendant("SpriteRequestArrow");
    engine::Node* text = screen->findDescendant("SpriteRequestText");
    std::size_t index = 0;
    while (index < _itemWidgetList.size() && std::atoi(_itemWidgetList[index]->getName().c_str()) != item) ++index;
    // Item 0 is refused separately, since atoi also gives 0 for a row whose name is not a number.
    const bool found = item != 0 && index < _itemWidgetList.size();
    for (engine::Node* marker : {frame, arrow}) {
        if (marker) marker->setVisible(found);  // nothing to point at for item 0
    }
    if (!found) return;
    const float width = _itemWidgetList[index]->getContentSize().width;
    auto* list = dynamic_cast<engine::ui::ListView*>(screen->findDescendant("ListViewItem"));
    // The distance is index times row width plus margin: at index 2, with rows 100 wide and a
    // margin of 10, the markers move 220 to the right. Index 0 leaves them at the layout's place.
    const float step = static_cast<float>(index) * (width + (list ? list->getItemsMargin() : 0.0f));
    // The 4:3 layout (768 × 1024) sets the markers lower.
    const engine::Size design = engine::Director::getInstance().getWinSize();
    // 1024 / 768 is about 1.33, below 1.5, so the markers move by -56; at 640 × 1136 the ratio is
    // about 1.78 and they stay. The width is tested first to keep the division off zero.
    const float down = design.width > 0 && design.height / design.width < 1.5f ? -56.0f : 0.0f;
    for (engine::Node* marker : {frame, arrow, text}) {
        if (!marker) continue;
        // The offset is added to the current position, so this must run once per screen. The text
        // shifts down with the others but not sideways.
        marker->setPosition(marker->getPosition() + engine::Vec2(marker == text ? 0.0f : step, down));
    }
    if (arrow) {
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(0.2f, engine::Vec2(0, 10)), engine::MoveBy::create(0.2f, engine::Vec2(0, -10))})));
    }
}

// Turns the selected row into an item number: the row's index finds the widget, and the widget's
// name holds the number. Choosing again before the exchange simply replaces the earlier choice.
void GameScene::selectedExchangeItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type) {
    if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
    auto* list = dynamic_cast<engine::ui::ListView*>(sender);
    const int index = list ? list->getCurSelectedIndex() : -1;
    if (index < 0 || index >= static_cast<int>(_exchangeItemWidgetList.size())) return;
    playSe("ui_ok");
    _exchangeItemNo = std::atoi(_exchangeItemWidgetList[static_cast<std::size_t>(index)]->getName().c_str());
    // Goes over every row, so the mark on a previously chosen row is cleared in the same pass that
    // sets the new one.
    for (const auto& row : _exchangeItemWidgetList) {
        if (engine::Node* mark = engine::findNodeByPath(row.get(), "ItemNode/PanelBgSelect")) {
            mark->setVisible(std::atoi(row->getName().c_str()) == _exchangeItemNo);
        }
    }
}

// Plays the machine and then performs the trade. The cover is opaque after 0.5 seconds and the
// swap comes at 1.5, so the change happens behind it; a layout without the cover still swaps,
// because the wait runs on the screen itself.
void GameScene::exchangeItemEvent(engine::Node* screen, int group, int given, int received, const std::string& label) {
    engine::Node* fade = screen->findDescendant("PanelFade");
    if (fade) {
        fade->setOpacity(0);
        fade->setVisible(true);
        fade->runAction(engine::FadeIn::create(MACHINE_FADE));
    }
    playSe("exchange_machine");
    engine::RefPtr<engine::Node> keep(screen);
    screen->runAction(engine::Sequence::create({engine::Wait::create(MACHINE_TIME), engine::CallFunc::create([=]() {
                                                    // The swap, the item view and the screen's removal come before the
                                                    // story goes on at the label, so the events after it see the new
                                                    // inventories.
                                                    PuzzleRules::exchangeItems(group, given, received);
                                                    createItemListLayer();
                                                    if (engine::Node* ext = getNode("PanelExt")) ext->setVisible(true);
                                                    openItemView(received, false);
                                                    // The same call startStoryList makes when a story
                                                    // takes over the room. The story is still running
                                                    // here, and onStoryListEnd gives the room back.
                                                    setEscapeEventEnable(false, true, true);
                                                    keep->removeFromParent();
                                                    NovelManager::getInstance()->setIsTouchEnable(true);
                                                    NovelManager::getInstance()->stepNextEvent(label);
                                                })}));
}
