// Debates: the evidence strip, the statements the story registers, the back step, dragging
// evidence onto the submit area and the judgement; the choice form; the culprit selection.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/story/EventData.h"
#include "game/story/NovelManager.h"
#include "game/story_scene/NovelScene.h"

using engine::ui::TouchEventType;

namespace {

// A null root, a path that leads nowhere and a node of another type all give null, so callers need
// a single test before using the result.
template <class T = engine::Node>
T* find(engine::Node* root, const std::string& path) {
    return root ? dynamic_cast<T*>(engine::findNodeByPath(root, path)) : nullptr;
}

engine::ui::ListView* evidenceList(engine::Node* argument) {
    return find<engine::ui::ListView>(argument, "ImageItemList/ListViewItem");
}

// The plate is shown even without an item; its text is then blank, which also clears the name of
// an earlier selection.
void showItemName(engine::Node* argument, const ItemData* item) {
    if (engine::Node* plate = find(argument, "ImageItemName")) plate->setVisible(true);
    if (auto* name = find<engine::ui::Text>(argument, "ImageItemName/TextItemName")) {
        name->setFontName(GameSettings::getInstance()->getFontPath());
        name->setString(item ? item->getName() : std::string());
    }
}

void startBlinking(engine::Node* banner) {
    // Runs as a separate action beside the banner's movement. It changes opacity while the other
    // changes position, so neither disturbs the other.
    banner->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::Wait::create(NovelScene::BANNER_BLINK_WAIT), engine::FadeOut::create(NovelScene::BANNER_BLINK),
         engine::FadeIn::create(NovelScene::BANNER_BLINK)})));
}

}  // namespace

// --- starting and building

bool NovelScene::startArgument(OrvaneNovel::EventData* event) {
    NovelManager* player = NovelManager::getInstance();
    ItemManager* items = ItemManager::getInstance();
    // Arguments in order: the evidence numbers separated by commas, the statement that is wrong,
    // the item that disproves it, the label to go to on success, and whether the opening animation
    // plays (yes when omitted). The list is rebuilt on each start so evidence from an earlier
    // debate does not remain.
    _argumentItemList.clear();
    for (const std::string& piece : Converter::split(event->getArgs(1), ',')) {
        if (piece.empty()) continue;
        if (ItemData* item = items->getItemObject(Converter::toInt(piece))) {
            _argumentItemList.emplace_back(item);
        } else {
            engine::warn("story: argument_start in scene %d, event %d: item %s is not in the catalogue; it is left out",
                         player->getSceneNo(), player->getEventNum(), piece.c_str());
        }
    }
    _argumentCorrectLabel = event->getArgs(2);
    if (!event->getArgs(3).empty()) _argumentCorrectItem = Converter::toInt(event->getArgs(3));
    _argumentCorrectGotoLabel = event->getArgs(4);
    const bool opening = event->getArgs(5).empty() || Converter::stringToBool(event->getArgs(5));

    if (player->getIsLoadSkip()) {
        // Replaying to a saved position: the debate was won before.
        player->stepNextEvent(_argumentCorrectGotoLabel);
        return false;
    }
    if (_argumentItemList.empty()) {
        // No evidence can be dropped: waiting for one would hold the story for ever.
        engine::warn("story: argument_start in scene %d, event %d offers no evidence; the story goes on at \"%s\"",
                     player->getSceneNo(), player->getEventNum(), _argumentCorrectGotoLabel.c_str());
        player->stepNextEvent(_argumentCorrectGotoLabel);
        return false;
    }
    player->setIsSkip(false);
    player->setEnableMenu(true);
    player->setEnableSkipButton(false, true);
    // Without the opening this is the choice form: it is built at once and true lets the story run
    // on. With the opening, false holds the story until the animation's callback steps it.
    if (!opening) {
        setupArgument(true);
        return true;
    }
    player->setIsTouchEnable(false);
    _isArgumentBusy = true;
    const engine::Size design = designSize();
    playArgumentLayer(
        ARGUMENT_START_FILE, _mainNode.get(), engine::Vec2(design.width / 2, design.height / 2),
        [](engine::Node* layer) {
            if (auto* title = find<engine::Sprite>(layer, "PanelEffect/SpriteTitle")) {
                GameManager::getInstance()->setImageLanguage(title, "argument_start", engine::ui::TextureResType::LOCAL);
            }
        },
        [this](engine::Node* layer) {
            // The debate is built before the opening layer goes, and the story is stepped last,
            // because the next command may be argument_show, which needs _argumentNode, and the
            // touch setting must already be restored. A null layer still gets a working debate.
            setupArgument(false);
            if (layer) layer->removeFromParent();
            _isArgumentBusy = false;
            NovelManager::getInstance()->setIsTouchEnable(true);
            NovelManager::getInstance()->stepNextEvent();
        });
    return false;
}

void NovelScene::playArgumentLayer(const char* file, engine::Node* parent, const engine::Vec2& at,
                                   const std::function<void(engine::Node*)>& prepare,
                                   const std::function<void(engine::Node*)>& finished) {
    // The finishing callback runs on every path: at once with null when there is no parent or
    // layout, at once with the layer when there is no timeline, otherwise at the animation's end.
    // Callers must therefore set their flags before calling and accept a null layer.
    engine::Node* layer = parent ? engine::LayoutReader::createNode(file) : nullptr;
    if (!layer) {
        engine::warn("story scene: \"%s\" does not load; its animation is passed", file);
        finished(nullptr);
        return;
    }
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layer->setPosition(at);
    parent->addChild(layer);
    // Names, textures and plates are put in place before the timeline starts, so the first frame
    // already shows them.
    if (prepare) prepare(layer);
    engine::Timeline* timeline = engine::LayoutReader::createTimeline(file);
    if (!timeline) {
        finished(layer);
        return;
    }
    // The callback is copied because the reference passed in does not outlive this call, while the
    // animation does. The layer is not removed here: the opening and submit callbacks remove it,
    // whereas the culprit selection keeps it for its buttons.
    const auto done = [layer, finished] { finished(layer); };
    if (timeline->isAnimationInfoExists(ARGUMENT_ANIMATION)) {
        timeline->setAnimationEndCallFunc(ARGUMENT_ANIMATION, done);
    } else {
        // Waiting for an animation the layout lacks would never end: its timeline's end stands in.
        engine::warn("story scene: \"%s\" has no animation \"%s\"", file, ARGUMENT_ANIMATION);
        timeline->setLastFrameCallFunc(done);
    }
    layer->runAction(timeline);
    // Played once without looping, so that the end that finishes the wait is reached.
    timeline->gotoFrameAndPlay(0, false);
}

void NovelScene::setupArgument(bool single) {
    engine::Node* panel = getNode("PanelMain/PanelArgument");
    if (!panel) return;
    // An argument node from an earlier setup is taken off first, otherwise two evidence strips
    // would lie on top of each other.
    if (_argumentNode) _argumentNode->removeFromParent();
    engine::Node* argument = engine::LayoutReader::createNode(ARGUMENT_FILE);
    // An empty node stands in so that _argumentNode is set; lookups below it find nothing and the
    // strip, buttons and submit area are skipped.
    if (!argument) argument = engine::Node::create();   // the reader has said why
    argument->setAnchorPoint(engine::Vec2(0, 0));
    argument->setPosition(0, 0);
    panel->addChild(argument);
    setArgumentNode(argument);
    _itemWidgetList.clear();
    // Remembered for later steps: it picks the banner picture in viewArgumentLayer and decides in
    // dropItem whether a missed drop gives touch back to the story.
    _isSingleArgument = single;

    if (engine::ui::ListView* list = evidenceList(argument)) {
        list->removeAllItems();
        list->setScrollBarEnabled(false);
        for (const auto& item : _argumentItemList) {
            engine::ui::Widget* cell = createItemCell(item.get());
            cell->setTouchEnabled(true);
            // The cell reacts to the finger without swallowing the touch, so the same touch can
            // also reach the scene's handlers that move the held picture.
            cell->setSwallowTouches(false);
            list->pushBackCustomItem(cell);
            // Kept beside the list so setSelectedItemRender can update the cells when the
            // selection changes.
            _itemWidgetList.emplace_back(cell);
        }
        list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
            selectedItemEvent(sender, static_cast<int>(type));
        });
    }
    // The first piece is selected in advance, because the detail button opens whatever number is
    // selected and must have one before the player touches the strip.
    if (!_argumentItemList.empty()) {
        ItemData* first = _argumentItemList.front().get();
        GameManager::getInstance()->setSelectedItemNo(first->getNo());
        showItemName(argument, first);
        setSelectedItemRender(_itemWidgetList, first->getNo());
    }
    if (auto* detail = find<engine::ui::Button>(argument, "ImageItemName/ButtonDetail")) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(detail->getChildByName("Text"))) {
            GameManager::getInstance()->setTextLanguage(text, "novel_evidence_detail", "");
        }
        detail->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
            // Details stay shut while an animation runs or a piece is being dragged, so the
            // evidence view cannot open in the middle of a submission.
            if (type == TouchEventType::ENDED && !_isArgumentBusy && !_itemHoldSprite) {
                viewEvidence(GameManager::getInstance()->getSelectedItemNo());
            }
        });
    }
    if (auto* back = find<engine::ui::Widget>(argument, "ButtonBack")) {
        // Hidden until registerArgumentLabel has two statements, since the first one has nothing
        // to go back to.
        back->setVisible(false);
        back->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) stepArgumentBack();
        });
    }
    if (engine::Node* submit = argument->getChildByName("PanelSubmit")) submit->setVisible(false);
}

// --- on screen

void NovelScene::viewArgumentLayer(bool visible, float fadeSeconds) {
    engine::Node* panel = getNode("PanelMain/PanelArgument");
    if (!panel) return;
    // A fade-out still running would end in Hide and make a panel that has just been shown
    // disappear again.
    panel->stopAllActions();
    if (visible) {
        // Opacity drops to zero before the panel becomes visible, so it does not flash at full
        // strength ahead of the fade.
        panel->setOpacity(0);
        panel->setVisible(true);
        panel->runAction(engine::FadeIn::create(fadeSeconds));
    } else {
        panel->runAction(engine::Sequence::create({engine::FadeOut::create(fadeSeconds), engine::Hide::create()}));
        // The banners go at once while the panel fades. The next show creates them again, with the
        // picture that fits the form and language of that moment.
        panel->removeChildByName("argument_chance1");
        panel->removeChildByName("argument_chance2");
        return;
    }

    GameManager* game = GameManager::getInstance();
    const bool japanese = GameSettings::getLanguageType() == GameSettings::LANGUAGE_JAPANESE;
    const std::string dir = japanese ? std::string("parts/argument/") : game->getImageLanguageDir();
    const std::string picture = dir + (_isSingleArgument ? "argument_choice.png" : "argument_chance.png");
    // The banner is anchored at its top left corner, so this is the height of its upper edge:
    // BANNER_RISE above the panel's top.
    const float y = panel->getContentSize().height + BANNER_RISE;
    float width = 0.0f;
    // Looking for the name first keeps a second show without a hide between from adding another
    // pair of banners.
    if (!panel->getChildByName("argument_chance1")) {
        if (engine::Sprite* banner = engine::Sprite::create(picture)) {
            banner->setName("argument_chance1");
            banner->setAnchorPoint(engine::Vec2(0, 1));
            banner->setPosition(BANNER_X, y);
            panel->addChild(banner);
            width = banner->getContentSize().width;
            // With a width of 1000 and BANNER_X at 0, this copy first runs from 0 to -1000, then
            // repeatedly jumps to 1000 and runs to -1000. The repeated run covers two widths, so
            // both copies keep the same speed when BANNER_FIRST_RUN is half of BANNER_RUN.
            const float w = width;
            // The first copy starts on screen; from then on both run one whole width in BANNER_RUN.
            banner->runAction(engine::Sequence::create(
                {engine::MoveTo::create(BANNER_FIRST_RUN, engine::Vec2(BANNER_X - w, y)),
                 engine::CallFunc::create([banner, w, y] {
                     banner->runAction(engine::RepeatForever::create(engine::Sequence::create(
                         {engine::Place::create(engine::Vec2(w + BANNER_X, y)),
                          engine::MoveTo::create(BANNER_RUN, engine::Vec2(BANNER_X - w, y))})));
                 })}));
            startBlinking(banner);
        }
    }
    if (!panel->getChildByName("argument_chance2")) {
        if (engine::Sprite* banner = engine::Sprite::create(picture)) {
            banner->setName("argument_chance2");
            banner->setAnchorPoint(engine::Vec2(0, 1));
            banner->setPosition(width + BANNER_X, y);
            panel->addChild(banner);
            const float w2 = banner->getContentSize().width;
            // This copy already stands one width to the right, the start of the long run, so it
            // moves first and is placed back afterwards; the first copy's loop has these steps the
            // other way round.
            banner->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveTo::create(BANNER_RUN, engine::Vec2(BANNER_X - w2, y)),
                 engine::Place::create(engine::Vec2(w2 + BANNER_X, y))})));
            startBlinking(banner);
        }
    }
}

// --- statements

int NovelScene::getArgumentRowNum(const std::string& label) const {
    // Returns -1 for a label not registered. Labels occur once in the list, because
    // registerArgumentLabel does not add one that is already there, so the first match is the
    // right one.
    for (const ArgumentLabel& record : _argumentLabels) {
        if (record.label == label) return record.row;
    }
    return -1;
}

void NovelScene::registerArgumentLabel(const std::string& label, int row, const std::string& gotoLabel) {
    // The list is the path of statements read so far, with the one on screen last. After A, B, C,
    // meeting B again drops C and leaves A, B. The record found keeps the row and goto label it
    // was first given.
    const auto found = std::find_if(_argumentLabels.begin(), _argumentLabels.end(),
                                    [&label](const ArgumentLabel& record) { return record.label == label; });
    if (found == _argumentLabels.end()) {
        _argumentLabels.push_back({label, row, gotoLabel});
    } else {
        // The story came back to a statement: it is the one on screen again, at its first row.
        _argumentLabels.erase(found + 1, _argumentLabels.end());
    }
    const bool second = _argumentLabels.size() >= 2;
    // The previous statement is the last but one: with A, B it is A. With a single record it is
    // empty and the back button is hidden.
    _argumentPreLabel = second ? _argumentLabels[_argumentLabels.size() - 2].label : std::string();
    if (engine::Node* back = _argumentNode ? _argumentNode->getChildByName("ButtonBack") : nullptr) {
        back->setVisible(second);
    }
}

void NovelScene::stepArgumentBack() {
    if (_isArgumentBusy || _itemHoldSprite || _argumentLabels.size() < 2) return;
    // The row is read before the list is cut, because the cut removes the record that holds it.
    // With A at row 10 and B at row 14, the row is 10, the list becomes empty and the story steps
    // to row 10, where A is registered anew.
    const int row = getArgumentRowNum(_argumentPreLabel);
    if (row < 0) return;
    // The previous statement registers itself again when the story reaches it.
    _argumentLabels.resize(_argumentLabels.size() - 2);
    NovelManager::getInstance()->stepNextEvent(row);
}

std::string NovelScene::judgeArgument(int item) const {
    if (_argumentLabels.empty()) return std::string();
    const ArgumentLabel& shown = _argumentLabels.back();
    // Both parts must match. If item 7 is right on statement B, then 7 shown on A leads to A's own
    // goto label, and item 3 shown on B leads to B's.
    if (item == _argumentCorrectItem && shown.label == _argumentCorrectLabel) return _argumentCorrectGotoLabel;
    return shown.gotoLabel;
}

// --- picking up and dropping

void NovelScene::selectedItemEvent(engine::Ref* sender, int eventType) {
    // Evidence is taken up when the finger goes down on a cell, not when it is lifted, so that the
    // same touch can go on as the drag.
    if (eventType != static_cast<int>(engine::ui::ListView::EventType::ON_SELECTED_ITEM_START)) return;
    if (_isArgumentBusy || _itemHoldSprite) return;   // one piece of evidence at a time
    auto* list = dynamic_cast<engine::ui::ListView*>(sender);
    engine::ui::Widget* cell = list ? list->getItem(list->getCurSelectedIndex()) : nullptr;
    if (!cell) return;
    // The cell's name carries the item number. It is looked up among the evidence of this debate,
    // so a number that was not offered picks up nothing.
    const int no = Converter::toInt(cell->getName());
    for (const auto& item : _argumentItemList) {
        if (item->getNo() == no) {
            pickUpItem(item.get(), cell);
            return;
        }
    }
}

void NovelScene::pickUpItem(ItemData* item, engine::ui::Widget* cell) {
    // The story stops taking touches for the length of the drag, otherwise the same finger could
    // also advance the text. dropItem or the submission's callback gives them back.
    NovelManager::getInstance()->setIsTouchEnable(false);
    engine::ui::ListView* list = evidenceList(_argumentNode.get());
    // The touch goes on to this layer, which follows the drag.
    if (list) list->setSwallowTouches(false);
    if (_itemHoldSprite) _itemHoldSprite->removeFromParent();
    _itemHoldSprite = nullptr;

    engine::Sprite* held = engine::Sprite::create(GameManager::getInstance()->getFilePathItems(item->getImage()));
    // A picture that does not load is replaced by an empty sprite, because _itemHoldSprite being
    // set is what marks a piece as held; the drag and the drop then still work.
    if (!held) held = engine::Sprite::create();
    // dropItem reads the item number back from this name.
    held->setName(std::to_string(item->getNo()));
    held->setUserObject(item);
    const engine::Size size = cell->getContentSize();
    // The cell sits inside the list, so its centre goes through world coordinates into _mainNode's
    // space; the picture then starts exactly over the cell.
    held->setPosition(_mainNode->convertToNodeSpace(cell->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
    _mainNode->addChild(held);
    _itemHoldSprite = held;

    if (engine::Node* submit = _argumentNode->getChildByName("PanelSubmit")) submit->setVisible(true);
    GameManager::getInstance()->setSelectedItemNo(item->getNo());
    setSelectedItemRender(_itemWidgetList, item->getNo());
    showItemName(_argumentNode.get(), item);
}

void NovelScene::dropItem(const engine::Vec2* location) {
    // A held sprite is required, which the touch handlers check. The number is read before the
    // sprite is removed, and the member is cleared before anything else so that no piece counts as
    // held from here on.
    const int no = Converter::toInt(_itemHoldSprite->getName());
    _itemHoldSprite->removeFromParent();
    _itemHoldSprite = nullptr;
    engine::Node* submit = _argumentNode ? _argumentNode->getChildByName("PanelSubmit") : nullptr;
    bool inside = false;
    if (submit) {
        const engine::Size size = submit->getContentSize();
        // Half the size is subtracted because the panel's position is its middle. An unscaled
        // panel of 200 by 100 at world (400, 300) gives a corner at (300, 250) and an area
        // reaching (500, 350). A null location, from a cancelled touch, counts as outside.
        engine::Vec2 corner = submit->getParent()->convertToWorldSpace(submit->getPosition());
        corner.x -= size.width / 2;
        corner.y -= size.height / 2;
        const engine::Rect box = submit->getBoundingBox();
        const engine::Rect area(corner.x, corner.y, box.size.width, box.size.height);
        inside = location && area.containsPoint(*location);
        submit->setVisible(false);
    }
    // Undoes what pickUpItem changed on the list for the drag.
    if (engine::ui::ListView* list = evidenceList(_argumentNode.get())) list->setSwallowTouches(true);

    NovelManager* player = NovelManager::getInstance();
    // Before any statement there is nothing to object to: a drop there is a drop outside.
    const std::string target = inside ? judgeArgument(no) : std::string();
    // A miss costs nothing: no sound, no animation and no step in the story, and the piece can be
    // picked up again.
    if (!inside || _argumentLabels.empty() || _isArgumentBusy) {
        // The choice form waits for an answer; the debate reads on.
        if (!_isSingleArgument) player->setIsTouchEnable(true);
        return;
    }
    // The target was judged above and is captured by value, so it stays the same whatever happens
    // during the animation. The flag blocks another pick-up, the back button and the detail view
    // until the callback clears it.
    _isArgumentBusy = true;
    AudioManager::getInstance()->playSe("argument_submit", false);
    const engine::Size design = designSize();
    playArgumentLayer(ARGUMENT_SUBMIT_FILE, _mainNode.get(), engine::Vec2(design.width / 2, design.height / 2), nullptr,
                      [this, target](engine::Node* layer) {
                          if (layer) layer->removeFromParent();
                          // The flag and touch are restored before the step, because the event
                          // reached next may start its own animation and set them again.
                          _isArgumentBusy = false;
                          NovelManager* novel = NovelManager::getInstance();
                          novel->setIsTouchEnable(true);
                          novel->stepNextEvent(target);
                      });
}

void NovelScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    (void)event;
    if (!_itemHoldSprite || !touch) return;
    // The picture changes size with the first movement, so a plain tap on a cell leaves it at its
    // normal scale.
    _itemHoldSprite->setScale(HOLD_SCALE);
    engine::Vec2 at = touch->getLocation();
    // The lift moves the picture away from the finger but does not count for the drop: with a lift
    // of 60 and the finger at height 300, the picture is at 360 and dropItem still tests 300.
    at.y += HOLD_LIFT;
    _itemHoldSprite->setPosition(_mainNode->convertToNodeSpace(at));
    NovelManager::getInstance()->setIsTouchEnable(false);
}

void NovelScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    (void)event;
    // Touches that hold no evidence pass through here without effect, so ordinary taps do not
    // reach the submit test.
    if (!_itemHoldSprite) return;
    const engine::Vec2 at = touch ? touch->getLocation() : engine::Vec2();
    dropItem(touch ? &at : nullptr);
}

void NovelScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    // A lifted finger leaves nothing behind: the same as a drop outside.
    if (_itemHoldSprite) dropItem(nullptr);
}

// --- the culprit

void NovelScene::pickCriminal(int no, int correct, const std::string& label) {
    engine::Node* layer = getNode(std::string("PanelMain/") + CRIMINAL_NAME);
    // Removing the layer below means a second tap finds no layer, so one choice is taken per
    // selection.
    if (!layer || _isArgumentBusy) return;
    NovelManager* player = NovelManager::getInstance();
    player->setIsTouchEnable(true);
    layer->removeFromParent();
    // With 3 as the answer, button 3 jumps to the label, while 1, 2 or 4 let the story continue at
    // the next event, where it can deal with the wrong choice.
    if (no == correct) {
        player->stepNextEvent(label);
    } else {
        player->stepNextEvent();
    }
}
