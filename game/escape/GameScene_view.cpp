// Building a view on screen from its file, the four transitions between views, the move arrows,
// the input lock and the music of each view.
#include <algorithm>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/GameScene.h"

using engine::ui::TouchEventType;
using OrvaneEscape::EventData;
using OrvaneEscape::ViewData;

namespace {

// Buttons report other touch phases as well; acting on the end alone gives one action for a tap.
bool isEnd(TouchEventType type) { return type == TouchEventType::ENDED; }

// Matches anywhere in the name, not only at its start.
bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// A menu or a widget follows `enable`; other nodes are left alone.
void setNodeEnabled(engine::Node* node, bool enable) {
    if (auto* menu = dynamic_cast<engine::ui::Menu*>(node)) {
        menu->setEnabled(enable);
    } else if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        widget->setEnabled(enable);
    }
}

void setTouchEnabled(engine::Node* node, bool enable) {
    // A null node fails the cast like any node that is not a widget, so callers pass lookups on
    // without testing them.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setTouchEnabled(enable);
}

// Every direct child whose name holds one of the parts follows `enable`.
void setChildrenEnabled(engine::Node* parent, std::initializer_list<const char*> parts, bool enable) {
    if (!parent) return;
    for (engine::Node* child : parent->getChildren()) {
        for (const char* part : parts) {
            if (contains(child->getName(), part)) {
                setNodeEnabled(child, enable);
                // A child that matches two of the parts is set once.
                break;
            }
        }
    }
}

// A view layer when its layout is missing: the two panels the scene fills, the size of `size`.
engine::Node* makeBareViewLayer(const engine::Size& size) {
    // Only these two panels are made, so a bare view has a background and events but no detail,
    // item or memo overlay; code that looks for those gets null.
    engine::Node* layer = engine::Node::create();
    layer->setContentSize(size);
    for (const char* name : {"PanelBg", "PanelEvents"}) {
        engine::Node* panel = engine::Node::create();
        panel->setName(name);
        panel->setContentSize(size);
        layer->addChild(panel);
    }
    return layer;
}

void playSe(const std::string& name) { AudioManager::getInstance()->playSe(name, false); }

}  // namespace

// --- building a view

void GameScene::changeGameView(LayerChangeType type, const engine::Rect& rect) {
    // Builds the view whose number is already in the game manager, so callers set that number
    // first. The file is read before anything on screen is touched, which is what lets a failed
    // read leave the present view whole.
    GameManager* game = GameManager::getInstance();
    ViewData* data = ViewData::create(game->getGameViewNo());
    if (!data) {
        // The room stays as it is: a view that cannot be read is no way out of it.
        engine::warn("escape scene: view %d is missing or does not read; staying in view %d", game->getGameViewNo(),
                     _viewData ? _viewData->getViewNo() : 0);
        // The stored number goes back to the view on screen: a failed move from view 3 to view 9
        // leaves it at 3, so a later rebuild or save does not use 9.
        if (_viewData) game->setGameViewNo(_shownViewNo);
        if (_sceneMode == SCENE_PLAY && _transitionEnd) setEscapeEventEnable(true, true, true);
        return;
    }

    // Layers still leaving from earlier changes go at once, so no stale hot spot stays live.
    for (const auto& layer : _oldViewLayers) {
        layer->stopAllActions();
        layer->removeFromParentAndCleanup(true);
    }
    _oldViewLayers.clear();
    // This reference keeps the outgoing layer alive after setViewLayer replaces it, as the
    // transition still has to animate it.
    engine::RefPtr<engine::Node> old = _viewLayer;
    if (old) {
        // The old layer stays on screen through the transition, so its hot spots are switched off
        // first.
        setChildrenEnabled(engine::findNodeByPath(old.get(), "PanelEvents"), {"event_"}, false);
        _oldViewLayers.push_back(old);
    }
    // The puzzle's touches belong to the outgoing panel, and the overlay state below is reset with
    // them because the new layer starts with its overlays hidden.
    setPuzzleTouchListener(nullptr);
    _detailViewType = 0;
    _openDetailName.clear();
    _openItemNo = 0;
    // The two false flags leave the item list and the arrows as they are; they do not switch them
    // off.
    if (_sceneMode == SCENE_PLAY) setEscapeEventEnable(false, false, false);

    engine::Node* bgPanel = getNode("PanelMain/PanelBg");
    const engine::Size panelSize = bgPanel ? bgPanel->getContentSize() : getContentSize();
    engine::Node* layer = engine::LayoutReader::createNode(VIEW_LAYER_FILE);
    if (!layer) layer = makeBareViewLayer(panelSize);
    // Lets a fade of the layer reach the background and the pictures inside it.
    layer->setCascadeOpacityEnabled(true);
    if (bgPanel) {
        bgPanel->addChild(layer);
    } else {
        addChild(layer);
    }
    setViewLayer(layer);
    setViewData(data);
    // Recorded only once the new layer and data are in place, as this is the number a failed
    // change returns to.
    _shownViewNo = game->getGameViewNo();

    // While the scene itself is still coming in, the music is not started from here.
    if (_transitionEnd && _sceneMode == SCENE_PLAY) playBgm();

    if (engine::Node* panel = getViewNode("PanelBg")) {
        engine::Sprite* bg = engine::Sprite::create(game->getFilePathNovelBg(data->getBackgroundImg()));
        bg->setName("NovelBgSprite");
        bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        bg->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
        panel->addChild(bg);
    }

    engine::Node* events = getViewNode("PanelEvents");
    const struct {
        const char* name;
        int z;
        const char* textKey;
    } overlays[] = {{"PanelDetailAll", 101, nullptr},
                    {"PanelItemAll", 111, "game_item_title"},
                    {"PanelMemoAll", 121, "game_memo_title"}};
    for (const auto& overlay : overlays) {
        engine::Node* node = events ? events->getChildByName(overlay.name) : nullptr;
        if (!node) continue;
        // Events are added at the default order of 0, so these values keep the overlays above
        // them, with the memo over the item and the item over the detail.
        node->setLocalZOrder(overlay.z);
        node->setVisible(false);
        if (overlay.textKey) {
            if (auto* title = dynamic_cast<engine::ui::Text*>(node->getChildByName("TextTitle"))) {
                game->setTextLanguage(title, overlay.textKey, "");
            }
        }
    }

    if (events) {
        for (const auto& event : data->events()) {
            // An AUTO event of the function type is called inside this loop, when the events after
            // it in the list are not yet on the panel.
            if (EscapeRules::isPlacedOnView(*event)) placeEvent(event.get(), events);
        }
    }
    setMoveButton();

    // The transition, then the end step: the old layer goes and the room takes taps again.
    const auto endStep = [this]() {
        for (const auto& leaving : _oldViewLayers) {
            leaving->stopAllActions();
            leaving->removeFromParentAndCleanup(true);
        }
        _oldViewLayers.clear();
        // The mode is tested again at this moment, because a story may have started during the
        // transition and the room must then stay locked.
        if (_sceneMode == SCENE_PLAY && _transitionEnd) setEscapeEventEnable(true, false, false);
    };
    // Read before the cases below move the layer, since it is where the slide and the zoom have to
    // end.
    const engine::Vec2 home = layer->getPosition();
    switch (type) {
        case SLIDE_FROM_RIGHT:
        case SLIDE_FROM_LEFT: {
            const float width = bgPanel ? bgPanel->getContentSize().width : panelSize.width;
            // With a panel 640 wide, a slide from the right starts at 640 and one from the left at
            // -640, just outside the panel.
            const float startX = (bgPanel ? 0.0f : home.x) + (type == SLIDE_FROM_RIGHT ? width : -width);
            layer->setOpacity(0);
            layer->setPositionX(startX);
            // The wait after the movement puts the end step at twice MOVE_TIME. Until then the
            // layer has a running action, so isViewAnimating holds back the arrows.
            layer->runAction(engine::Sequence::create(
                {engine::Parallel::create({engine::FadeIn::create(MOVE_TIME), engine::MoveTo::create(MOVE_TIME, home)}),
                 engine::Wait::create(MOVE_TIME), engine::CallFunc::create(endStep)}));
            break;
        }
        case ZOOM_OUT:
            layer->setOpacity(0);
            layer->runAction(
                engine::Sequence::create({engine::FadeIn::create(MOVE_TIME), engine::Wait::create(MOVE_TIME),
                                          engine::CallFunc::create(endStep)}));
            if (old) {
                const engine::Size size = old->getContentSize();
                // The anchor moves to the centre so that the old layer shrinks to a tenth about
                // its middle and not into a corner.
                old->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                old->setPosition(size.width / 2, size.height / 2);
                old->runAction(engine::ScaleTo::create(MOVE_TIME, 0.1f));
            }
            break;
        case ZOOM_IN: {
            const engine::Size size = layer->getContentSize();
            const engine::Vec2 origin = events ? events->getPosition() : engine::Vec2();
            layer->setOpacity(0);
            // The rectangle is measured inside PanelEvents, so the panel's own position is added
            // to get the layer's start.
            layer->setPosition(origin.x + rect.origin.x, origin.y + rect.origin.y);
            // The new view starts at the size of the tapped area: a rectangle 160 wide on a layer
            // 640 wide gives a scale of 0.25. A layer without size keeps scale 1, which avoids a
            // division by zero.
            layer->setScale(size.width > 0 ? rect.size.width / size.width : 1.0f,
                            size.height > 0 ? rect.size.height / size.height : 1.0f);
            layer->runAction(engine::Sequence::create(
                {engine::Parallel::create({engine::FadeIn::create(MOVE_TIME), engine::MoveTo::create(MOVE_TIME, home),
                                           engine::ScaleTo::create(MOVE_TIME, 1.0f)}),
                 engine::Wait::create(MOVE_TIME), engine::CallFunc::create(endStep)}));
            break;
        }
        default:
            layer->runAction(engine::CallFunc::create(endStep));
            break;
    }

    if (_sceneMode == SCENE_NOVEL) {
        // A story is running, so the new layer, the item list and the arrows are all locked.
        setEscapeEventEnable(false, true, true);
    } else {
        // An event that placeEvent reserved starts here, once the whole view is built and its
        // transition has been set going.
        execReservedEvent();
    }
}

void GameScene::placeEvent(EventData* event, engine::Node* panel) {
    // An event that does something when tapped becomes a menu around its picture; any other is a
    // bare picture. turnablePart and getNodeFromEventName rely on these two forms.
    GameManager* game = GameManager::getInstance();
    const engine::Rect& rect = event->getRectangle();
    engine::Sprite* sprite = nullptr;
    if (event->getImage().empty()) {
        // Without an image, a fully transparent white sprite the size of the rectangle gives the
        // event an area to tap.
        sprite = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                                   engine::Rect(0, 0, rect.size.width, rect.size.height));
        sprite->setOpacity(0);
    } else {
        sprite = engine::Sprite::create(game->getFilePathNovelEvents(event->getImage()));
    }
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setName(event->getName());
    if (!event->getSuccessSound().empty()) AudioManager::getInstance()->preloadSe(event->getSuccessSound());

    if (event->getExecType() != EventData::NONE) {
        // The tap callback owns a reference, so the event lives as long as its menu item even
        // after the scene's view data is replaced.
        engine::RefPtr<EventData> keep(event);
        auto* item =
            engine::ui::MenuItemSprite::create(sprite, nullptr, [this, keep](engine::Ref*) { execEvent(keep.get()); });
        item->setAnchorPoint(engine::Vec2(0, 0));
        item->setPosition(0, 0);
        engine::ui::Menu* menu = engine::ui::Menu::createWithItem(item);
        // The "event_" prefix is what the input lock searches for; a menu without it would stay
        // live during stories and transitions.
        menu->setName("event_" + event->getName());
        // The tappable size is the sprite's, so for an event with an image the rectangle supplies
        // only the position.
        menu->setContentSize(sprite->getContentSize());
        menu->setPosition(rect.origin);
        panel->addChild(menu);
    } else {
        sprite->setPosition(rect.origin);
        panel->addChild(sprite);
    }

    if (event->getEventTrigger() == EventData::AUTO) {
        // A function is called at once, while other types wait for execReservedEvent. Nothing is
        // reserved while a reserved event is playing.
        if (event->getExecType() == EventData::FUNCTION) {
            callEventFunction(event);
        } else if (!_reserveEventPlaying) {
            setReserveEvent(event);  // a later AUTO event of the view replaces an earlier one
        }
    }
}

// --- arrows

void GameScene::setMoveButton() {
    const auto arrow = [this](const char* name) {
        return dynamic_cast<engine::ui::Button*>(getNode(std::string("PanelMain/PanelMove/") + name));
    };
    engine::ui::Button* left = arrow("ButtonLeft");
    engine::ui::Button* back = arrow("ButtonBack");
    engine::ui::Button* right = arrow("ButtonRight");
    // The pointer to a member function lets the three arrows share one way of attaching their
    // handlers.
    const auto wire = [this](engine::ui::Button* button, void (GameScene::*handler)(engine::Ref*, TouchEventType)) {
        button->addTouchEventListener(
            [this, handler](engine::Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
    };
    // With an overlay open the side arrows hide and the back arrow takes the close picture, so
    // this has to run again whenever _detailViewType changes.
    const bool overlay = _detailViewType != 0;
    const ViewData* view = _viewData.get();
    if (left) {
        // A view number below 1 means there is no neighbour on that side; moveTo refuses the same
        // numbers.
        left->setVisible(!overlay && view && view->getMoveLeftViewNo() >= 1);
        wire(left, &GameScene::onTouchMoveLeft);
    }
    if (right) {
        right->setVisible(!overlay && view && view->getMoveRightViewNo() >= 1);
        wire(right, &GameScene::onTouchMoveRight);
    }
    if (back) {
        const char* frame = overlay ? MOVE_CLOSE_FRAME : MOVE_BACK_FRAME;
        back->loadTextures(frame, frame, frame, engine::ui::TextureResType::PLIST);
        // The front view is only a target of the back arrow; it shows no arrow of its own.
        back->setVisible(overlay || (view && view->getMoveBackViewNo() >= 1));
        wire(back, &GameScene::onTouchMoveBack);
    }
}

// Asks the layer and its three overlays for running actions. The arrows and resetView use it to
// refuse a change while one is still under way.
bool GameScene::isViewAnimating() const {
    if (!_viewLayer) return false;
    if (_viewLayer->getNumberOfRunningActions() > 0) return true;
    for (const char* overlay : {"PanelEvents/PanelDetailAll", "PanelEvents/PanelItemAll", "PanelEvents/PanelMemoAll"}) {
        engine::Node* node = getViewNode(overlay);
        if (node && node->getNumberOfRunningActions() > 0) return true;
    }
    return false;
}

void GameScene::moveTo(int viewNo, LayerChangeType type, const engine::Rect& rect) {
    if (viewNo <= 0) return;
    // The number is stored first because changeGameView takes its target from the game manager and
    // not from an argument.
    GameManager::getInstance()->setGameViewNo(viewNo);
    playSe("ui_move");
    changeGameView(type, rect);
}

void GameScene::onTouchMoveLeft(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    // The state is tested again at the tap, so an arrow does nothing during a story, an animation
    // or an open overlay even if it can still be touched.
    if (!isEnd(type) || isViewAnimating() || _sceneMode == SCENE_NOVEL || !_viewData || _detailViewType != 0) return;
    moveTo(_viewData->getMoveLeftViewNo(), SLIDE_FROM_LEFT, engine::Rect());
}

void GameScene::onTouchMoveRight(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!isEnd(type) || isViewAnimating() || _sceneMode == SCENE_NOVEL || !_viewData || _detailViewType != 0) return;
    moveTo(_viewData->getMoveRightViewNo(), SLIDE_FROM_RIGHT, engine::Rect());
}

// Unlike the side arrows, this one accepts a tap while an overlay is open, because it is then the
// overlay's close button.
void GameScene::onTouchMoveBack(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!isEnd(type) || isViewAnimating() || _sceneMode == SCENE_NOVEL || !_viewData) return;
    // A true result means the tap was spent on closing an overlay, so the view does not change as
    // well.
    if (closeDetailView(DETAIL_TIME / 2, true)) return;
    moveTo(EscapeRules::backTarget(*_viewData), ZOOM_OUT, engine::Rect());
}

// --- the input lock

void GameScene::setEscapeEventEnable(bool enable, bool itemList, bool moveButtons) {
    // `enable` is the state to set, while the other two flags choose whether the item list and the
    // arrows take part. So (true, false, false) opens the hot spots and overlays and leaves the
    // list and arrows alone, and (false, true, true) locks everything.
    if (_viewLayer) {
        engine::Node* events = getViewNode("PanelEvents");
        setChildrenEnabled(events, {"event_"}, enable);
        engine::Node* detailAll = events ? events->getChildByName("PanelDetailAll") : nullptr;
        engine::Node* detail = detailAll ? detailAll->getChildByName("PanelDetail") : nullptr;
        setTouchEnabled(detailAll, enable);
        setTouchEnabled(detail, enable);
        // Inside the close-up the puzzle's dial digits are locked together with its hot spots.
        setChildrenEnabled(detail, {"event_", "dial_num_"}, enable);
        engine::Node* itemAll = events ? events->getChildByName("PanelItemAll") : nullptr;
        engine::Node* item = itemAll ? itemAll->getChildByName("PanelItem") : nullptr;
        setTouchEnabled(itemAll, enable);
        setTouchEnabled(item, enable);
        setChildrenEnabled(item, {"item_"}, enable);
    }
    if (itemList) setTouchEnabled(getNode("PanelItems/ListViewItem"), enable);
    if (moveButtons) {
        if (engine::Node* move = getNode("PanelMain/PanelMove")) {
            // The arrows are hidden as well as disabled, so a locked room shows none.
            move->setVisible(enable);
            setTouchEnabled(move, enable);
            for (engine::Node* child : move->getChildren()) setNodeEnabled(child, enable);
        }
    }
    // The hint and memo buttons follow every call, whatever the two flags say.
    setNodeEnabled(getNode("PanelExt/ButtonHint"), enable);
    setNodeEnabled(getNode("PanelExt/ButtonMemo"), enable);
    setTouchEnableDetail(enable);
}

// Searches the direct children only and accepts both forms that placeEvent makes: the bare name of
// a picture and the "event_" name of a menu. The first match wins; with no view or no match the
// result is null.
engine::Node* GameScene::getNodeFromEventName(const std::string& name) const {
    engine::Node* events = getViewNode("PanelEvents");
    if (!events) return nullptr;
    for (engine::Node* child : events->getChildren()) {
        if (child->getName() == name || child->getName() == "event_" + name) return child;
    }
    return nullptr;
}

// --- music and resets

void GameScene::playBgm() {
    AudioManager* audio = AudioManager::getInstance();
    if (!_viewData || _viewData->getBgmName().empty()) {
        // A view without music fades out what the previous one was playing.
        audio->stopBgm(BGM_FADE, true);
        return;
    }
    // The view's share of the player's music volume, not stored as the player's setting.
    const float volume = GameManager::getInstance()->getConfigBgmVolume() * _viewData->getBgmVolume() / 100.0f;
    // With a player's volume of 80 and a view's share of 50, the result is 80 * 50 / 100 = 40.
    audio->setBgmVolume(volume, false);
    audio->playBgm(_viewData->getBgmName(), BGM_FADE, true, volume);
}

// Builds the current view again without a transition, so the pictures follow the present switches
// and counters. It does nothing while an animation runs.
void GameScene::resetView() {
    if (isViewAnimating()) return;
    _detailViewType = 0;
    changeGameView(NONE, engine::Rect());
    // Called after the rebuild, since changeGameView has just replaced the layer.
    viewCountdown();
}
