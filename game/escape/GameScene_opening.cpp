// The chapter's animated title card before play starts, and the escape tutorials: the general
// help from the menu and the four topics that stories show once each.
#include <cstdio>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/GameScene.h"

using engine::ui::TouchEventType;

namespace {

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// The title card's pictures of a chapter; "" for a card the chapter does not have.
struct AvantCards {
    // An empty third name hides its sprite; viewAvantTitle checks each card for this.
    std::string card[3];
};

// Fills in the names for a chapter. Chapter 4 gives avant04_1.png, the shared avant02_2.png and
// avant04_3.png. For a chapter without a card it returns false and leaves out untouched.
bool avantCards(int chapter, AvantCards& out) {
    char buffer[3][32];
    const auto name = [&buffer](int i, const char* format, int no) {
        std::snprintf(buffer[i], sizeof buffer[i], format, no);
        return std::string(buffer[i]);
    };
    switch (chapter) {
        case 0:
            // Chapter 0 uses the first two pictures of chapter 9, avant09_1.png and avant09_2.png.
            out = {{name(0, "avant%02d_1.png", 9), name(1, "avant%02d_2.png", 9), "avant02_3.png"}};
            return true;
        case 1:
            out = {{"avant01_1.png", "avant01_2.png", ""}};
            return true;
        case 2:
        case 3:
        case 4:
        case 5:
            out = {{name(0, "avant%02d_1.png", chapter), "avant02_2.png", name(2, "avant%02d_3.png", chapter)}};
            return true;
        case 7:
        case 9:
            out = {{name(0, "avant%02d_1.png", chapter), name(1, "avant%02d_2.png", chapter), "avant02_3.png"}};
            return true;
        default:
            return false;
    }
}

// A card's picture: a translated language's own, in its image directory, when it has one (every
// card carries writing, the third too), otherwise the Japanese one.
std::string avantCardPath(const std::string& card) {
    const std::string languageDir = GameManager::getInstance()->getImageLanguageDir();
    // The directory and the name are joined without a separator, so the directory must already end
    // in one.
    if (!languageDir.empty() && engine::FileUtils::getInstance().isFileExist(languageDir + card)) {
        return languageDir + card;
    }
    return "parts/avant/" + card;
}

// Tutorial number → its first and last page (EscapeRules::tutorialSwitch marks it shown).
struct TutorialPages {
    int first;
    int last;
};
// Indexed by tutorial number, so the order is fixed and the range check in execTutorial must
// change with the table. Both ends count: tutorial 2 shows pages 2 and 3, tutorial 0 all five.
const TutorialPages TUTORIALS[] = {{1, 5}, {1, 1}, {2, 3}, {4, 4}, {5, 5}};

}  // namespace

// --- the title card

void GameScene::viewAvantTitle() {
    GameManager* game = GameManager::getInstance();
    // Both ways out share this step: the end of the card's animation and the case without a card.
    // Play then starts directly or, when an opening tutorial is due, as that tutorial's end step.
    const auto endStep = [this]() {
        removeChildByName(AVANT_NAME, true);
        if (_mainNode) _mainNode->removeChildByName(AVANT_NAME, true);
        const auto startPlay = [this]() {
            // Input is opened before the reserved event runs, so a lock set by that event is not
            // undone here.
            _transitionEnd = true;
            setEscapeEventEnable(true, true, true);
            // A first view that moves on only by its reserved event must not wait for a move.
            execReservedEvent();
        };
        if (const int tutorial = EscapeRules::openingTutorial(GameManager::getInstance()->getChapterNo())) {
            execTutorial(tutorial, startPlay);
        } else {
            startPlay();
        }
    };

    AvantCards cards;
    engine::Node* title =
        avantCards(game->getChapterNo(), cards) ? engine::LayoutReader::createNode(AVANT_FILE) : nullptr;
    engine::Timeline* timeline = title ? engine::LayoutReader::createTimeline(AVANT_FILE) : nullptr;
    // A chapter without a card, a layout that fails to load and a missing main node all take this
    // way out.
    if (!title || !timeline || !_mainNode) {
        // No card for this chapter: play starts at once.
        playBgm();
        endStep();
        return;
    }
    const engine::Size win = engine::Director::getInstance().getWinSize();
    title->setName(AVANT_NAME);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(win.width / 2, win.height / 2);
    _mainNode->addChild(title, 500);

    for (int i = 0; i < 3; ++i) {
        auto* sprite = dynamic_cast<engine::Sprite*>(
            engine::findNodeByPath(title, "PanelEffect/SpriteCard" + std::to_string(i + 1)));
        if (!sprite) continue;
        if (cards.card[i].empty()) {
            sprite->setVisible(false);
            continue;
        }
        sprite->setTexture(avantCardPath(cards.card[i]));
    }

    if (timeline->isAnimationInfoExists("animation_0")) {
        // The end step must hang on one of the two callbacks before the timeline starts; without
        // it the card would stay up and play would never begin.
        timeline->setAnimationEndCallFunc("animation_0", endStep);
    } else {
        engine::warn("escape scene: \"%s\" has no animation \"animation_0\"", AVANT_FILE);
        timeline->setLastFrameCallFunc(endStep);
    }
    title->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    playSe("argument_start");
    // These times are fixed and do not follow the timeline: music at 0.3 s, slide_open at 1.5 s,
    // slide_close at 6.0 s. A change to the animation's length needs them adjusted. They run on
    // the scene, so removing the card does not cut them off.
    runAction(engine::Sequence::create(
        {engine::Wait::create(0.3), engine::CallFunc::create([this]() { playBgm(); }), engine::Wait::create(1.2),
         engine::CallFunc::create([]() { playSe("slide_open"); }), engine::Wait::create(4.5),
         engine::CallFunc::create([]() { playSe("slide_close"); })}));
}

// Goes by the node's name alone, so it holds from the moment the card is added until endStep
// removes it.
bool GameScene::isTitleCardOpen() const { return _mainNode && _mainNode->getChildByName(AVANT_NAME); }

// --- tutorials

void GameScene::execTutorial(int no, std::function<void()> end) {
    // Number 0 opens without sound or fade and closes at once, without calling end. The other
    // numbers fade in and out and call end after closing.
    if (no != 0) playSe("door_close01");
    engine::Node* tutorial = engine::LayoutReader::createNode(TUTORIAL_FILE);
    if (!tutorial) {
        // The reader has said why; what waits for the tutorial must not wait for ever.
        if (const int switchNo = EscapeRules::tutorialSwitch(no)) GameManager::getInstance()->setSW(switchNo, true);
        if (end) end();
        return;
    }
    // Keeps a single tutorial on the scene, which setTutorialArea relies on when it looks the root
    // up by name. An open one goes only after the new layout has loaded.
    removeChildByName(TUTORIAL_NAME, true);
    tutorial->setName(TUTORIAL_NAME);
    engine::Node* panel = tutorial->findDescendant("PanelDialog");
    if (auto* title = dynamic_cast<engine::ui::Text*>(panel ? panel->findDescendant("TextTitle") : nullptr)) {
        GameManager::getInstance()->setTextLanguage(title, "menu_help_game", "");
    }
    _tutorialNo = no;
    if (auto* close = dynamic_cast<engine::ui::Button*>(panel ? panel->findDescendant("ButtonClose") : nullptr)) {
        // A plain pointer: the button lives inside the tutorial, and a reference here would keep
        // the tutorial alive for ever.
        engine::Node* keep = tutorial;
        close->addTouchEventListener([this, keep, no, end](engine::Ref*, TouchEventType type) {
            // Ignores taps during either fade, so a second tap cannot start another closing
            // sequence and call end twice.
            if (type != TouchEventType::ENDED || keep->getNumberOfRunningActions() > 0) return;
            if (no == 0) {
                playSe("ui_cancel");
                keep->removeFromParentAndCleanup(true);
                _tutorialNo = -1;
                return;
            }
            keep->runAction(
                engine::Sequence::create({engine::FadeOut::create(0.3), engine::CallFunc::create([this, keep, end]() {
                                              keep->removeFromParentAndCleanup(true);
                                              _tutorialNo = -1;
                                              // Comes last, so that an end step which opens
                                              // another tutorial does not have its _tutorialNo
                                              // overwritten with -1.
                                              if (end) end();
                                          })}));
        });
    }
    tutorial->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tutorial->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    tutorial->setCascadeOpacityEnabled(true);
    if (no != 0) {
        // The fade starts from nothing, and the children follow it only because opacity cascades
        // from the root.
        tutorial->setOpacity(0);
        tutorial->runAction(engine::FadeIn::create(0.6));
    }
    addChild(tutorial, 1100);

    if (no < 0 || no > 4 || !panel) return;  // the panel alone, without a page
    const TutorialPages& pages = TUTORIALS[no];
    // The tutorial must already be on the scene here: the page buttons find it by name to tell
    // whether it is fading.
    setTutorialArea(panel, pages.first, pages.first, pages.last);
    if (const int switchNo = EscapeRules::tutorialSwitch(no)) {
        // Marked and saved when shown, not when closed, so leaving the game in the middle still
        // counts as shown.
        GameManager::getInstance()->setSW(switchNo, true);
        saveGameStatus(true, false);
    }
}

// Shows one page and sets up both buttons for it. The listeners capture the page number, so each
// turn calls this method again with the next or previous page and the same limits.
void GameScene::setTutorialArea(engine::Node* panel, int page, int first, int last) {
    if (!panel) return;
    GameManager* game = GameManager::getInstance();
    _tutorialPage = page;
    auto* next = dynamic_cast<engine::ui::Button*>(panel->findDescendant("ButtonNext"));
    auto* back = dynamic_cast<engine::ui::Button*>(panel->findDescendant("ButtonBack"));
    if (next) game->setTextLanguage(next, "tutorial_page_next", "");
    if (back) game->setTextLanguage(back, "tutorial_page_back", "");

    auto* pageView = dynamic_cast<engine::ui::PageView*>(panel->findDescendant("PageViewHelp"));
    int pageCount = 0;
    if (pageView) {
        pageCount = static_cast<int>(pageView->getPages().size());
        // Pages count from 1 and the view's index from 0: page 4 is index 3.
        pageView->setCurrentPageIndex(page - 1);
        // The page number also builds the node and picture names: page 3 uses PanelPage3,
        // tutorial_game_bgpage3 and tutorial_game_page3.
        if (engine::Node* shown = pageView->findDescendant("PanelPage" + std::to_string(page))) {
            if (auto* base = dynamic_cast<engine::Sprite*>(shown->getChildByName("SpriteBase"))) {
                game->setImageLanguage(base, "tutorial_game_bgpage" + std::to_string(page),
                                       engine::ui::TextureResType::LOCAL);
            }
            if (auto* text = dynamic_cast<engine::Sprite*>(shown->getChildByName("SpriteText"))) {
                game->setImageLanguage(text, "tutorial_game_page" + std::to_string(page),
                                       engine::ui::TextureResType::LOCAL);
            }
        }
    }
    engine::Node* root = getChildByName(TUTORIAL_NAME);
    const auto busy = [root]() { return root && root->getNumberOfRunningActions() > 0; };
    if (next) {
        // The first test keeps the player inside the topic, the second inside the pages the layout
        // has. Without a page view the count stays 0 and the button is hidden.
        next->setVisible(page < last && page < pageCount);
        next->addTouchEventListener([this, panel, page, first, last, busy](engine::Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED || busy()) return;
            playSe("ui_ok");
            setTutorialArea(panel, page + 1, first, last);
        });
    }
    if (back) {
        // On the topic's first page there is no way back, even when the layout has earlier pages:
        // tutorial 2 stops at page 2.
        back->setVisible(first < page);
        back->addTouchEventListener([this, panel, page, first, last, busy](engine::Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED || busy()) return;
            playSe("ui_ok");
            setTutorialArea(panel, page - 1, first, last);
        });
    }
}
