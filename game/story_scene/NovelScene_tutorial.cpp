// The tutorial dialog (help from the game menu, the debate tutorial, story tutorials) and the
// rule pages of the evidence file.
#include <cstdio>
#include <string>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"
#include "game/story_scene/NovelScene.h"

using engine::ui::TouchEventType;

namespace {

// Opens two kinds of pop-up over the story scene: a tutorial dialog with pages, and a single rule
// picture. Both are built from a layout file, filled with the pictures of the current language,
// and closed through a touch listener on the layout's close button. The tutorial goes through one
// method for help and for story use, and the number passed in decides between them: help appears
// and closes at once, while the others fade, save the switches and run the caller's callback after
// closing. A rule page opened by the story becomes the scene's detail node, replacing the one
// before it.
void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// The switches go into the slot save at once, so that a tutorial seen is remembered even when the
// player leaves before the next save point.
void saveSwitches() {
    SaveManager* saves = SaveManager::getInstance();
    // The slot data takes the switches before the write, so a switch set just before this call is
    // part of what is written. A failed write is reported and the tutorial carries on.
    saves->storeSlotData(SaveManager::SLOT_SWITCHES);
    if (!saves->writeSaveData()) saves->tellWriteFailed();
}

}  // namespace

// Replaces a tutorial that is still open under the same name, then wires the close button to end
// this one. For help the callback is never run, neither on closing nor when the layout fails to
// load.
void NovelScene::execTutorial(int no, const std::function<void()>& callback) {
    engine::Node* old = getChildByName(TUTORIAL_NAME);
    if (old) old->removeFromParent();
    engine::Node* tutorial = engine::LayoutReader::createNode(TUTORIAL_FILE);
    if (!tutorial) {
        // Without its layout there is nothing to read: the story must not wait for it.
        if (no != TUTORIAL_HELP && callback) callback();
        return;
    }
    if (no != TUTORIAL_HELP) playSe("door_close01");
    tutorial->setName(TUTORIAL_NAME);
    tutorial->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tutorial->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // The fade-in also holds back the close button, whose listener ignores taps while the dialog
    // has running actions. Help gets no fade, so it can be closed straight away.
    if (no != TUTORIAL_HELP) {
        tutorial->setOpacity(0);
        tutorial->runAction(engine::FadeIn::create(TUTORIAL_FADE_IN));
    }
    addChild(tutorial);
    _tutorialNo = no;

    GameManager* game = GameManager::getInstance();
    engine::Node* panel = tutorial->getChildByName("PanelDialog");
    if (!panel) panel = tutorial->findDescendant("PanelDialog");
    if (auto* title = panel ? dynamic_cast<engine::ui::Text*>(panel->findDescendant("TextTitle")) : nullptr) {
        game->setTextLanguage(title, "tutorial_novel_title", "");
    }
    // A missing node or one of another type gives null here, which leaves the page count at 0 and
    // skips the loop below.
    auto* pages = panel ? dynamic_cast<engine::ui::PageView*>(panel->findDescendant("PageViewHelp")) : nullptr;
    // Every page's pictures take their language's writing, the first page's as well as the
    // debate pages that help opens on.
    const int pageCount = pages ? pages->getPageCount() : 0;
    // Pages count from 1 in node names and picture keys alike: with three pages the loop looks for
    // PanelPage1 to PanelPage3, and page 2 takes "tutorial_novel_bgpage2" and
    // "tutorial_novel_page2".
    for (int page = 1; page <= pageCount; ++page) {
        engine::Node* panelPage = pages->findDescendant("PanelPage" + std::to_string(page));
        if (!panelPage) continue;
        if (auto* base = dynamic_cast<engine::Sprite*>(panelPage->getChildByName("SpriteBase"))) {
            game->setImageLanguage(base, "tutorial_novel_bgpage" + std::to_string(page), engine::ui::TextureResType::LOCAL);
        }
        if (auto* text = dynamic_cast<engine::Sprite*>(panelPage->getChildByName("SpriteText"))) {
            game->setImageLanguage(text, "tutorial_novel_page" + std::to_string(page), engine::ui::TextureResType::LOCAL);
        }
    }
    if (no == TUTORIAL_HELP || no == TUTORIAL_DEBATE) {
        // The page view keeps the index within the pages the layout has.
        if (pages) pages->setCurrentPageIndex(GameSettings::HELP_NOVEL_INDEX);
    }
    // Must come before saveSwitches, or the debate tutorial's switch would be left out of that
    // write.
    if (no == TUTORIAL_DEBATE) game->setSW(TUTORIAL_DEBATE_SW, true);
    if (no != TUTORIAL_HELP) saveSwitches();

    auto* close = panel ? dynamic_cast<engine::ui::Widget*>(panel->findDescendant("ButtonClose")) : nullptr;
    if (!close) return;
    // The callback is captured by copy, since the parameter is a reference that may be gone by the
    // time the player taps.
    close->addTouchEventListener([this, tutorial, no, callback](engine::Ref*, TouchEventType type) {
        // Ignored while the dialog fades, so the callback runs once.
        if (type != TouchEventType::ENDED || tutorial->getNumberOfRunningActions() > 0) return;
        _tutorialNo = -1;
        // Without its name, a dialog that is fading out is not found by the next execTutorial,
        // which would otherwise remove it before its sequence reaches the callback.
        tutorial->setName("");
        if (no == TUTORIAL_HELP) {
            playSe("ui_cancel");
            tutorial->removeFromParent();
            return;
        }
        // The callback comes last, after the dialog has left the scene, so whatever it starts does
        // not find this dialog there.
        tutorial->runAction(engine::Sequence::create({engine::FadeOut::create(TUTORIAL_FADE_OUT),
                                                      engine::CallFunc::create([this, tutorial, callback] {
                                                          tutorial->removeFromParent();
                                                          if (callback) callback();
                                                      })}));
    });
}

// Shows the picture of rule number no, with its words in the current language. The page is
// complete before the pop-up animation starts, and a missing picture still leaves a page that can
// be closed.
void NovelScene::viewRule(int no, bool fromStory) {
    if (!_mainNode) return;
    engine::Node* page = engine::LayoutReader::createNode(RULE_FILE);
    if (!page) return;   // the reader has said why
    page->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size design = designSize();
    page->setPosition(design.width / 2, design.height / 2);
    _mainNode->addChild(page);

    char base[64];
    char text[64];
    // Room for any 32-bit number: the key has 19 letters before it, at most 11 characters follow,
    // and the closing zero makes 31 of 32.
    char key[32];
    std::snprintf(base, sizeof base, "parts/argument/argument_rule%d_base.jpg", no);
    std::snprintf(text, sizeof text, "parts/argument/argument_rule%d_text.png", no);
    std::snprintf(key, sizeof key, "novel_evidence_rule%d", no);
    engine::Node* events = page->getChildByName("PanelEvents");
    if (events) {
        if (engine::Sprite* picture = engine::Sprite::create(base)) {
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            picture->setPosition(events->getContentSize().width / 2, events->getContentSize().height / 2);
            events->addChild(picture, -1);   // under the close button
            if (engine::Sprite* words = engine::Sprite::create(text)) {
                GameManager::getInstance()->setImageLanguage(words, key, engine::ui::TextureResType::LOCAL);
                words->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                words->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
                // The words hang on the picture and are centred in its own size, so they move and
                // scale with it.
                picture->addChild(words);
            }
        }
    }
    auto* close = events ? dynamic_cast<engine::ui::Widget*>(events->getChildByName("ButtonClose")) : nullptr;
    if (close) {
        close->addTouchEventListener([this, page](engine::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) closeDetail(page);
        });
    }
    if (fromStory) {
        // The former detail has to be closed before setDetailNode takes the new page, or this call
        // would close the page just opened.
        if (_detailNode) closeDetail(_detailNode.get());
        // With the story in control the background panel is made clear and takes no touches, and
        // the close button is hidden, so the player does not dismiss the page with it.
        if (auto* shade = dynamic_cast<engine::ui::Widget*>(page->getChildByName("PanelBg"))) {
            shade->setOpacity(0);
            shade->setTouchEnabled(false);
        }
        if (close) close->setVisible(false);
        setDetailNode(page);
    }
    if (!events) return;
    const bool skipping = NovelManager::getInstance()->getIsSkip();
    // Only the panel grows from nothing to full size; the page around it keeps its scale. While
    // the story is being skipped the duration is 0 and the opening sound is left out.
    events->setScale(0.0f);
    events->stopAllActions();
    events->runAction(engine::ScaleTo::create(skipping ? 0.0f : POPUP_TIME, 1.0f));
    if (!skipping) playSe("ui_open");
}
