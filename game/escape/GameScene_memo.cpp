// The memo: pages (item records) photographed from close-ups, browsed page by page over
// whatever is open.
#include <cstdio>

#include "engine/actions/Composites.h"
#include "engine/actions/Ease.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"

namespace {

using engine::ui::TouchEventType;

const char* const PHOTO_PARTICLE = "images/effects/PhotoStockParticle.plist";

std::string pageCounter(int page, int pages) {
    // Two ints of at most 11 characters, the separator and the terminator need 26 bytes, so 32
    // cannot truncate.
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", page, pages);
    return text;
}

}  // namespace

void GameScene::getPlayerMemo(int no, bool animate) {
    GameManager* game = GameManager::getInstance();
    game->addPlayerMemo(no);  // nothing for an unknown page or one held already
    engine::Node* button = getNode("PanelExt/ButtonMemo");
    // Tested against the list after the add, so a rejected page still shows the button when other
    // pages are held.
    if (button && !game->getMemoList().empty()) button->setVisible(true);
    if (!animate || !button) return;
    engine::ParticleSystem* photo = engine::ParticleSystem::create(PHOTO_PARTICLE);
    if (!photo) return;  // the reader has said why
    photo->setAutoRemoveOnFinish(true);
    photo->setColor(engine::Color3B(255, 255, 255));
    photo->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size design = engine::Director::getInstance().getWinSize();
    photo->setPosition(design.width / 2, design.height / 2);
    // The photo hangs on the scene itself and removes itself when its particles finish, so nothing
    // here keeps or cleans it up.
    addChild(photo, 500);
    const engine::Size size = button->getContentSize();
    // The button lives in another branch of the node tree, so its centre goes through world space
    // into the scene's own coordinates, where the photo moves. For an 80 by 60 button the starting
    // point is (40, 30).
    const engine::Vec2 target =
        convertToNodeSpace(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    photo->runAction(engine::Parallel::create({engine::EaseIn::create(engine::ScaleTo::create(0.5f, 0.1f), 2.0f),
                                               engine::EaseIn::create(engine::MoveTo::create(0.5f, target), 2.0f)}));
}

void GameScene::removePlayerMemo(int no) {
    GameManager* game = GameManager::getInstance();
    game->removePlayerMemo(no);
    if (engine::Node* button = getNode("PanelExt/ButtonMemo")) {
        if (game->getMemoList().empty()) button->setVisible(false);
    }
}

// Opens the memo over whatever is showing. Taps are dropped during a transition, under a story,
// while the view layer animates, or when the memo is already open.
void GameScene::onTouchMemo(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !_transitionEnd || _sceneMode == SCENE_NOVEL || _detailViewType > 3) return;
    if (_viewLayer && _viewLayer->getNumberOfRunningActions() > 0) return;
    AudioManager::getInstance()->playSe("ui_ok", false);
    // Adding 4 marks the memo as open and keeps the state below it readable: over a close-up, 1
    // becomes 5. The guard above stops a second tap from adding 4 again.
    _detailViewType += 4;
    setMoveButton();
    engine::Node* all = getViewNode("PanelEvents/PanelMemoAll");
    auto* pages = dynamic_cast<engine::ui::PageView*>(getViewNode("PanelEvents/PanelMemoAll/PageMemo"));
    if (!all || !pages) {
        engine::warn("escape scene: \"%s\" has no PanelEvents/PanelMemoAll/PageMemo", VIEW_LAYER_FILE);
        return;
    }
    all->setVisible(true);
    pages->removeAllPages();
    GameManager* game = GameManager::getInstance();
    GameHooks* hooks = game->getHooks();
    for (const auto& memo : game->getMemoList()) {
        // The memo list holds records, and the hooks turn a record into its item number. An entry
        // that leads to no item gets no page, so the counter uses the view's page count and not
        // the size of the list.
        ItemData* item = hooks && memo ? ItemManager::getInstance()->getItemObject(hooks->getItemNo(*memo)) : nullptr;
        if (!item) continue;
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(pages->getContentSize());
        engine::Sprite* picture = engine::Sprite::create(game->getFilePathNovelEvents(item->getImageDetail()));
        picture->setAnchorPoint(engine::Vec2(0, 0));
        picture->setPosition(0, 0);
        page->addChild(picture);
        pages->addPage(page);
    }
    pages->setCurrentPageIndex(0);
    pages->addEventListener(
        [this](engine::Ref* sender, engine::ui::PageView::EventType) { memoPageViewEvent(sender); });
    if (auto* counter = dynamic_cast<engine::ui::Text*>(all->findDescendant("TextPage"))) {
        counter->setString(pageCounter(1, pages->getPageCount()));
    }
}

// Runs on page turns. The counter must be a direct child of the page view's parent here, while
// onTouchMemo finds it at any depth. The index counts from 0: index 1 of 3 pages reads "2 / 3".
void GameScene::memoPageViewEvent(engine::Ref* sender) {
    auto* pages = dynamic_cast<engine::ui::PageView*>(sender);
    if (!pages || !pages->getParent()) return;
    if (auto* counter = dynamic_cast<engine::ui::Text*>(pages->getParent()->getChildByName("TextPage"))) {
        counter->setString(pageCounter(pages->getCurrentPageIndex() + 1, pages->getPageCount()));
    }
}

// Counts from 1, so that 0 is free to mean that no memo is open.
int GameScene::getMemoPageShown() const {
    auto* pages = dynamic_cast<engine::ui::PageView*>(getViewNode("PanelEvents/PanelMemoAll/PageMemo"));
    return pages && _detailViewType >= 4 ? pages->getCurrentPageIndex() + 1 : 0;
}
