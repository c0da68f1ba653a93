// Overlays over the room: close-ups (which may hold further hot spots), the item view and their
// layering in DetailViewType; the overlays' controls under the input lock.
#include <cstdlib>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"

using OrvaneEscape::EventData;

namespace {

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// Matches the part anywhere in the name, not just at its start.
bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Scale in from nothing over the detail time, with the opening sound.
void popIn(engine::Node* node) {
    node->setScale(0.0f);
    // Stopping the old actions also drops a closing sequence that is still under way, together
    // with the callback at its end, which would otherwise close the panel just opened.
    node->stopAllActions();
    playSe("ui_open");
    node->runAction(engine::ScaleTo::create(GameScene::DETAIL_TIME, 1.0f));
}

}  // namespace

// Opens the close-up that belongs to an event. The panels are looked up before any state changes,
// so a layout without them leaves _detailViewType and _openDetailName as they were.
void GameScene::openDetailView(EventData* event, bool animate) {
    if (!event) return;
    engine::Node* all = getViewNode("PanelEvents/PanelDetailAll");
    engine::Node* detail = all ? all->getChildByName("PanelDetail") : nullptr;
    if (!detail) {
        engine::warn("escape scene: \"%s\" has no PanelEvents/PanelDetailAll/PanelDetail", VIEW_LAYER_FILE);
        return;
    }
    _detailViewType = 1;
    _openDetailName = event->getName();
    all->setVisible(true);
    setMoveButton();

    engine::Sprite* picture =
        engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(event->getImage()));
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(0, 0);
    // The picture goes in before the controls, so whatever the function or addTouchArea adds comes
    // after it among the children.
    detail->addChild(picture);

    // A function event builds its own controls, such as a lock. Any other event gets one tap area
    // that runs the event.
    if (event->getEventTrigger() == EventData::DETAIL_FUNCTION) {
        callEventFunction(event);
    } else {
        addTouchArea(event, detail, picture->getContentSize());
    }
    if (animate) popIn(all);
}

void GameScene::addTouchArea(EventData* event, engine::Node* panel, const engine::Size& picture) {
    engine::Rect rect = event->getRectangle();
    // All four values must be 0 for the picture's size to be used: with a 640 x 480 picture the
    // area becomes 640 x 480 at (0, 0). A rectangle at (10, 10) with no size stays as it is.
    if (rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == 0 && rect.size.height == 0) {
        rect.size = picture;  // a close-up without a rectangle is tappable all over
    }
    engine::Sprite* area = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                                             engine::Rect(0, 0, rect.size.width, rect.size.height));
    area->setOpacity(0);
    area->setAnchorPoint(engine::Vec2(0, 0));
    area->setName(event->getName());
    // The callback holds its own reference, so the event stays alive for as long as the menu item
    // can still be tapped.
    engine::RefPtr<EventData> keep(event);
    auto* item =
        engine::ui::MenuItemSprite::create(area, nullptr, [this, keep](engine::Ref*) { execEvent(keep.get()); });
    item->setAnchorPoint(engine::Vec2(0, 0));
    engine::ui::Menu* menu = engine::ui::Menu::createWithItem(item);
    menu->setName("event_" + event->getName());
    menu->setContentSize(rect.size);
    menu->setPosition(rect.origin);
    panel->addChild(menu);
}

// Opens a picture that belongs to no event: the open name is cleared and no tap area is added.
void GameScene::openDetailView(const std::string& picture, bool animate) {
    engine::Node* all = getViewNode("PanelEvents/PanelDetailAll");
    engine::Node* detail = all ? all->getChildByName("PanelDetail") : nullptr;
    if (!detail) return;
    _detailViewType = 1;
    _openDetailName.clear();
    all->setVisible(true);
    setMoveButton();
    engine::Sprite* sprite = engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(picture));
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 0);
    detail->addChild(sprite);
    if (animate) popIn(all);
}

// Starts closing the topmost overlay and returns true at once, before the scaling ends. It returns
// false when the type is outside 1 to 7, which includes 0, where no overlay is open.
bool GameScene::closeDetailView(float duration, bool sound) {
    const DetailViewType type = _detailViewType;
    if (type < 1 || type > 7) return false;
    if (sound) playSe("ui_close");
    if (type == 1) {
        // The type drops to 0 before the animation starts, so a second call during the scaling
        // finds nothing to close and returns false.
        _detailViewType = 0;
        _openDetailName.clear();
        // The listener is registered with the dispatcher, so it is removed explicitly here instead
        // of being left to go with the panel's nodes.
        setPuzzleTouchListener(nullptr);
        engine::Node* all = getViewNode("PanelEvents/PanelDetailAll");
        if (!all) {
            changeGameView(NONE, engine::Rect());
            return true;
        }
        // Everything placed in the close-up goes with the old layer; the room's events come back
        // with fresh conditions.
        all->runAction(
            engine::Sequence::create({engine::ScaleTo::create(duration, 0.0f),
                                      engine::CallFunc::create([this]() { changeGameView(NONE, engine::Rect()); })}));
        return true;
    }
    const char* panelPath = type <= 3 ? "PanelEvents/PanelItemAll" : "PanelEvents/PanelMemoAll";
    const char* contentName = type <= 3 ? "PanelItem" : "PageMemo";
    engine::Node* all = getViewNode(panelPath);
    // The type encodes the stack: 1 is the close-up, 2 an item over the room, 3 an item over the
    // close-up, and 4 to 7 a memo over types 0 to 3. Closing 3 therefore gives 1, and closing 6
    // gives 6 - 4 = 2, the item that was under the memo.
    const DetailViewType under = type <= 3 ? (type == 3 ? 1 : 0) : type - 4;
    // Runs after the scaling, or directly when the panel is absent, so the type is set to the
    // layer below in either case.
    const auto done = [this, all, contentName, under, type]() {
        if (all) {
            engine::Node* content = all->getChildByName(contentName);
            if (auto* pages = dynamic_cast<engine::ui::PageView*>(content)) {
                pages->removeAllPages();  // its scroll bars are its own children and stay
            } else if (content) {
                content->removeAllChildrenWithCleanup(true);
            }
            all->setVisible(false);
            // The animation leaves the scale at 0. It is restored once the panel is hidden,
            // because an opening without animation does not set the scale and would show nothing.
            all->setScale(1.0f);
        }
        _detailViewType = under;
        // A memo can lie over an open item (types 6 and 7), so closing a memo must keep the item's
        // number.
        if (type <= 3) _openItemNo = 0;
        // Back in the room the view is set up anew; with another overlay beneath, its content is
        // still in place and just the move buttons need refreshing.
        if (under == 0) {
            changeGameView(NONE, engine::Rect());
        } else {
            setMoveButton();
        }
    };
    if (all) {
        all->runAction(
            engine::Sequence::create({engine::ScaleTo::create(duration, 0.0f), engine::CallFunc::create(done)}));
    } else {
        done();
    }
    return true;
}

void GameScene::openItemView(int no, bool animate) {
    ItemData* item = ItemManager::getInstance()->getItemObject(no);
    if (!item) return;  // a number the catalogue lacks opens nothing
    engine::Node* all = getViewNode("PanelEvents/PanelItemAll");
    engine::Node* panel = all ? all->getChildByName("PanelItem") : nullptr;
    if (!panel) return;
    // An item opened from the room gives type 2 and one opened over a close-up gives 3. With other
    // types the value stays, so picking another item in an open item view merely swaps the
    // picture.
    if (_detailViewType == 0) {
        _detailViewType = 2;
    } else if (_detailViewType == 1) {
        _detailViewType = 3;
    }
    all->setVisible(true);
    panel->removeAllChildrenWithCleanup(true);
    _openItemNo = no;
    setMoveButton();

    engine::Sprite* picture =
        engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(item->getImageDetail()));
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setName("ItemPicture");
    // The callback keeps the number, not the item pointer; runItemStory looks the item up again
    // when the picture is tapped.
    auto* button = engine::ui::MenuItemSprite::create(picture, nullptr, [this, no](engine::Ref*) { runItemStory(no); });
    button->setAnchorPoint(engine::Vec2(0, 0));
    engine::ui::Menu* menu = engine::ui::Menu::createWithItem(button);
    menu->setName("item_" + std::to_string(no));
    menu->setContentSize(picture->getContentSize());
    menu->setPosition(0, 0);
    panel->addChild(menu);
    if (animate) popIn(all);
}

void GameScene::runItemStory(int no) {
    ItemData* item = ItemManager::getInstance()->getItemObject(no);
    OrvaneNovel::SceneData* story = item ? item->getNovelEvent() : nullptr;
    if (!story || story->getEventCount() == 0) return;  // an item without a story does nothing
    startStoryList(story, nullptr);
}

// Goes through the direct children of PanelDetailAll and picks controls by name, so a control
// placed there needs "menu_", "button_" or "input_" in its name to be switched. Nodes deeper down,
// inside PanelDetail, are not reached. The casts skip nodes whose name fits but whose type does
// not.
void GameScene::setTouchEnableDetail(bool enable) {
    if (!_viewLayer) return;
    if (engine::Node* all = getViewNode("PanelEvents/PanelDetailAll")) {
        for (engine::Node* child : all->getChildren()) {
            const std::string& name = child->getName();
            if (contains(name, "menu_")) {
                if (auto* menu = dynamic_cast<engine::ui::Menu*>(child)) menu->setEnabled(enable);
            } else if (contains(name, "button_") || contains(name, "input_")) {
                if (auto* widget = dynamic_cast<engine::ui::Widget*>(child)) widget->setEnabled(enable);
            }
        }
    }
    if (auto* memo = dynamic_cast<engine::ui::Widget*>(getViewNode("PanelEvents/PanelMemoAll"))) {
        memo->setEnabled(enable);
        if (auto* page = dynamic_cast<engine::ui::Widget*>(memo->getChildByName("PageMemo"))) page->setEnabled(enable);
    }
}

// Replaces the puzzle's listener. The old one is taken off the dispatcher while the pointer still
// refers to it; passing nullptr just removes it. The new listener is stored here but not
// registered.
void GameScene::setPuzzleTouchListener(engine::EventListener* listener) {
    if (_puzzleTouchListener) {
        engine::Director::getInstance().getEventDispatcher()->removeEventListener(_puzzleTouchListener.get());
    }
    _puzzleTouchListener.reset(listener);
}

// Adds a picture to the close-up if a switch is on. The arguments are switch number, picture, x
// and y: "12", a picture, "100", "50" centres the picture at (100, 50) when switch 12 is set.
void GameScene::execDetailPicture(const FunctionArgs& args) {
    // A missing argument reads as an empty string, which atoi and atof turn into 0, so absent
    // coordinates centre the picture on the panel's lower-left corner.
    const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail || !GameManager::getInstance()->getSW(std::atoi(arg(0).c_str()))) return;
    engine::Sprite* picture = engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(arg(1)));
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    picture->setPosition(static_cast<float>(std::atof(arg(2).c_str())), static_cast<float>(std::atof(arg(3).c_str())));
    detail->addChild(picture);
}
