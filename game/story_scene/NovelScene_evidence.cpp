// The evidence file: one tab per item group, the group's items, the selected item's picture, name
// and description; and the picture popups of the file's zoom button and of the story.
#include <algorithm>
#include <string>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/story/NovelManager.h"
#include "game/story_scene/NovelScene.h"

using engine::ui::TouchEventType;

namespace {

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// Listeners act on the release alone, so one press triggers its action once and not at touch-down
// as well.
bool isEnd(TouchEventType type) { return type == TouchEventType::ENDED; }

bool isExtraChapter() { return GameManager::getInstance()->getChapterNo() == GameSettings::EX_CHAPTER_NO; }

template <class T = engine::Node>
T* find(engine::Node* root, const std::string& path) {
    // The cast gives null for a missing node as well as for one of another type, so callers need
    // just one check. A null root is allowed too, which lets lookups be chained.
    return root ? dynamic_cast<T*>(engine::findNodeByPath(root, path)) : nullptr;
}

// The held item itself, else the first held item of its group, else 0.
int shownItem(int item) {
    // The number asked for may belong to an item the player does not hold. The result then stays
    // within that item's group, so with 12 and 14 held in the group a request for 13 gives 12.
    ItemManager* items = ItemManager::getInstance();
    const ItemManager::ItemList held = items->getItemList(ItemManager::getGroupIndex(item));
    for (const auto& data : held) {
        if (data && data->getNo() == item) return item;
    }
    return held.empty() || !held.front() ? 0 : held.front()->getNo();
}

// Zero while the story skips. Both the opening and the closing of a popup read it, and both take
// zero as the sign to leave out their sound.
float popupTime() { return NovelManager::getInstance()->getIsSkip() ? 0.0f : NovelScene::POPUP_TIME; }

// The picture popup's opening: from nothing to full size (at once while the story skips).
void scaleIn(engine::Node* events) {
    if (!events) return;
    const float time = popupTime();
    // The scale is set to zero before the action starts, so the panel is not seen at full size
    // first. Actions still running are stopped because two scalings at once would work against
    // each other.
    events->setScale(0.0f);
    events->stopAllActions();
    events->runAction(engine::ScaleTo::create(time, 1.0f));
    if (time > 0.0f) playSe("ui_open");
}

// The game font, unless its file is missing: then the laid-out font still shows the text.
void setGameFont(engine::ui::Text* text) {
    const std::string font = GameSettings::getInstance()->getFontPath();
    if (text && engine::FileUtils::getInstance().isFileExist(font)) text->setFontName(font);
}

void setLabel(engine::Node* node, const std::string& key) {
    // A null node or one that is not a button falls through the cast, so a layout without the
    // button is left unlabelled and nothing else happens.
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) GameManager::getInstance()->setTextLanguage(button, key, "");
}

}  // namespace

engine::ui::Widget* NovelScene::createItemCell(ItemData* item) {
    auto* cell = engine::ui::Widget::create();
    // The cell's name carries the item number as text. The list's listener and
    // setSelectedItemRender both turn it back into a number, so changing this format breaks
    // selection and highlighting.
    cell->setName(std::to_string(item->getNo()));
    engine::Node* node = engine::LayoutReader::createNode(ITEM_NODE_FILE);
    // Without its layout the item still gets a cell with its number, but no picture, no size from
    // the panel and no touch.
    if (!node) return cell;
    node->setName("ItemNode");
    cell->addChild(node);
    if (auto* bg = find<engine::ui::Layout>(node, "PanelBgItem")) {
        bg->setBackGroundImage(GameManager::getInstance()->getFilePathItems(item->getImage()));
        // The size comes from the picture panel, since the cell is a bare widget wrapped around
        // the layout.
        cell->setContentSize(bg->getContentSize());
    }
    cell->setTouchEnabled(true);
    return cell;
}

// --- the file

bool NovelScene::isEvidenceOpen() const { return _evidenceNode != nullptr; }

// Opens the file with the given item selected, or with the first held item of its group if that
// one is not held. A call while a file is open changes nothing, not even the selection.
void NovelScene::viewEvidence(int item) {
    if (_evidenceNode || !_mainNode) return;   // one file at a time
    engine::Node* file = engine::LayoutReader::createNode(EVIDENCE_FILE);
    if (!file) return;   // the reader has said why
    playSe("slide_open");
    file->setName(EVIDENCE_NAME);
    engine::Node* bg = file->getChildByName("PanelBg");
    const engine::Size size = bg ? bg->getContentSize() : file->getContentSize();
    const engine::Size design = designSize();
    // Half of the spare room goes on each side: a design width of 960 and a panel of 900 give x =
    // 30. A panel larger than the design gives a negative offset and stays centred.
    file->setPosition((design.width - size.width) / 2, (design.height - size.height) / 2);
    _mainNode->addChild(file);
    // Must be set before renderEvidenceList runs below, because viewEvidenceDetail looks up the
    // zoom button through this field.
    _evidenceNode = file;

    GameManager* game = GameManager::getInstance();
    engine::Node* events = file->getChildByName("PanelEvents");
    if (auto* heading = find<engine::Sprite>(events, "SpriteText")) {
        game->setImageLanguage(heading, "novel_evidence_title", engine::ui::TextureResType::LOCAL);
    }
    setLabel(find(events, "ButtonZoom"), "novel_evidence_zoom");
    setLabel(find(events, "ButtonEscape"), "novel_evidence_esc");
    setLabel(find(events, "ButtonDetective"), "novel_evidence_detective");

    if (auto* close = find<engine::ui::Widget>(events, "ButtonClose")) {
        close->addTouchEventListener([this, file](engine::Ref*, TouchEventType type) {
            if (isEnd(type)) closeEvidenceNode(file);
        });
    }
    const struct {
        const char* button;
        int rule;
    } rules[] = {{"ButtonEscape", 1}, {"ButtonDetective", 2}};
    for (const auto& rule : rules) {
        auto* button = find<engine::ui::Widget>(events, rule.button);
        if (!button) continue;
        // The extra chapter hides both rule buttons. Their listeners are still attached, as
        // visibility is all that differs.
        button->setVisible(!isExtraChapter());
        // Copied into a local so that the listener captures the number by value; the rules array
        // is gone once this method returns.
        const int no = rule.rule;
        button->addTouchEventListener([this, no](engine::Ref*, TouchEventType type) {
            if (isEnd(type)) viewRule(no, false);
        });
    }

    if (events) {
        const engine::Vec2 at = events->getPosition();
        // The panel starts one width to the right, overshoots to the left and swings back. With a
        // resting x of 0, a width of 600 and a bounce of 20 it goes 600, -20, 0. The two moves are
        // relative, so their sum must cancel this offset or the panel comes to rest in the wrong
        // place.
        events->setPosition(at.x + size.width, at.y);
        events->runAction(engine::Sequence::create(
            {engine::MoveBy::create(SLIDE_IN_TIME, engine::Vec2(-size.width - SLIDE_BOUNCE, 0)),
             engine::MoveBy::create(SLIDE_BOUNCE_TIME, engine::Vec2(SLIDE_BOUNCE, 0))}));
    }
    renderEvidenceList(events, item);
}

// True means that a file was open when called, not that it is closing: during a slide
// closeEvidenceNode leaves it as it is.
bool NovelScene::closeEvidence() {
    if (!_evidenceNode) return false;
    closeEvidenceNode(_evidenceNode);
    return true;
}

void NovelScene::closeEvidenceNode(engine::Node* file) {
    // After the first close the field is null, so a second press on the close button of a
    // departing file ends here instead of starting another slide.
    if (!file || file != _evidenceNode) return;
    engine::Node* events = file->getChildByName("PanelEvents");
    if (events && events->getNumberOfRunningActions() > 0) return;   // still sliding
    playSe("slide_close");
    // The file is gone for the game at once; the picture slides out and then leaves.
    _evidenceNode = nullptr;
    _evidenceGroup = 0;
    _evidenceItem = 0;
    _evidenceDescriptionHeight = 0.0f;
    // Without its name the departing file can't be found by EVIDENCE_NAME while it is still
    // sliding. As the field is null too, viewEvidence may open a new file in the meantime.
    file->setName("");
    const float width = file->getChildByName("PanelBg") ? file->getChildByName("PanelBg")->getContentSize().width
                                                         : file->getContentSize().width;
    // With no panel to slide there is no action to wait for, so the file is removed directly.
    if (!events) {
        file->removeFromParent();
        return;
    }
    // The removal is the last step of the sequence, so the file stays in the tree for as long as
    // its panel is moving.
    events->runAction(engine::Sequence::create(
        {engine::MoveBy::create(SLIDE_OUT_TIME, engine::Vec2(width, 0)),
         engine::CallFunc::create([file] { file->removeFromParent(); })}));
}

// Builds tabs, list and detail area for the group of the given item. It runs once on opening and
// again for each press on a tab whose group holds something, so whatever it sets must bear being
// set again.
void NovelScene::renderEvidenceList(engine::Node* panel, int item) {
    if (!panel) return;
    const int group = ItemManager::getGroupIndex(item);
    _evidenceGroup = group;
    GameManager* game = GameManager::getInstance();
    engine::Node* tabs = find(panel, "ImageItemList/PanelTab");
    for (int tab = 1; tab <= EVIDENCE_TABS; ++tab) {
        const std::string n = std::to_string(tab);
        auto* button = find<engine::ui::Button>(tabs, "ButtonTab" + n);
        if (!button) continue;
        auto* text = dynamic_cast<engine::ui::Text*>(button->findDescendant("TextTab" + n));
        if (text) game->setTextLanguage(text, "novel_evidence_tab" + n, "");
        const bool current = tab == group;
        button->loadTextureNormal(current ? TAB_ENABLED_FRAME : TAB_DISABLED_FRAME, engine::ui::TextureResType::PLIST);
        // The current tab's caption sits 5 units higher than the others.
        if (text) text->setPositionY(current ? 35.0f : 30.0f);
        // In the extra chapter the last tab is the one left visible.
        button->setVisible(!isExtraChapter() || tab == EVIDENCE_TABS);
        button->addTouchEventListener([this, panel, button](engine::Ref*, TouchEventType type) {
            if (!isEnd(type)) return;
            const std::string& name = button->getName();
            // The group number is the last character of the button's name: "ButtonTab3" gives '3'
            // - '0' = 3. This reads a single digit, so it holds for tab numbers up to 9.
            const int pressed = name.empty() ? 0 : name.back() - '0';
            const ItemManager::ItemList held = ItemManager::getInstance()->getItemList(pressed);
            if (held.empty() || !held.front()) return;   // an empty group has nothing to show
            playSe("ui_ok");
            // Passing the first held item selects it, and its group in turn becomes the current
            // tab.
            renderEvidenceList(panel, held.front()->getNo());
        });
    }

    // Both group and shown item derive from the same argument, so the highlighted tab and the
    // detail area agree even when the item itself is not held.
    const int shown = shownItem(item);
    auto* list = find<engine::ui::ListView>(panel, "ImageItemList/ListViewItem");
    WidgetList cells;
    if (list) {
        // Emptied first, since a tab change fills the same list view again and the old group's
        // cells would otherwise remain.
        list->removeAllItems();
        list->setScrollBarEnabled(false);
        for (const auto& data : ItemManager::getInstance()->getItemList(group)) {
            if (!data) continue;
            engine::ui::Widget* cell = createItemCell(data.get());
            list->pushBackCustomItem(cell);
            cells.emplace_back(cell);
        }
        list->addEventListener([this, panel, list](engine::Ref*, engine::ui::ListView::EventType type) {
            if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
            engine::ui::Widget* cell = list->getItem(list->getCurSelectedIndex());
            if (!cell) return;
            playSe("ui_ok");
            const int no = Converter::toInt(cell->getName());
            viewEvidenceDetail(panel, no);
            // The cells are collected afresh from the list, because the local collection of the
            // enclosing method no longer exists when a cell is tapped.
            WidgetList all;
            for (engine::ui::Widget* each : list->getItems()) all.emplace_back(each);
            setSelectedItemRender(all, no);
        });
    }
    if (shown == 0) {
        // Nothing held in this group: the detail area stays empty.
        _evidenceItem = 0;
        if (auto* image = find(panel, "PanelImage")) image->removeAllChildren();
        if (auto* name = find<engine::ui::Text>(panel, "PanelDetail/TextName")) name->setString("");
        if (auto* scroll = find<engine::ui::ScrollView>(panel, "PanelDetail/ScrollViewDescription")) {
            scroll->removeAllChildren();
        }
        _evidenceDescriptionHeight = 0.0f;
    } else {
        viewEvidenceDetail(panel, shown);
    }
    setSelectedItemRender(cells, shown);
}

float NovelScene::descriptionNodeHeight(float nodeHeight, float textHeight, float neededHeight) {
    // A text shorter than the laid-out box keeps the node at its designed height.
    return std::max(nodeHeight, neededHeight - textHeight + nodeHeight);
}

// Fills picture, name and description for one item and points the zoom button at its picture. An
// unknown item returns before anything is touched, so the previous details and _evidenceItem stay
// in step.
void NovelScene::viewEvidenceDetail(engine::Node* panel, int item) {
    ItemData* data = ItemManager::getInstance()->getItemObject(item);
    if (!panel || !data) return;
    _evidenceItem = item;
    GameManager* game = GameManager::getInstance();

    if (engine::Node* image = find(panel, "PanelImage")) {
        image->removeAllChildren();
        engine::Sprite* picture = engine::Sprite::create(game->getFilePathNovelEvents(data->getImageDetail()));
        // A picture that does not load leaves the frame empty; the old one has already been
        // removed, so it can't be taken for this item's.
        if (picture) {
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            picture->setPosition(image->getContentSize().width / 2, image->getContentSize().height / 2);
            picture->setScale(DETAIL_PICTURE_SCALE);
            image->addChild(picture);
        }
    }
    if (auto* name = find<engine::ui::Text>(panel, "PanelDetail/TextName")) {
        setGameFont(name);
        name->setString(data->getName());
    }
    if (auto* scroll = find<engine::ui::ScrollView>(panel, "PanelDetail/ScrollViewDescription")) {
        scroll->removeAllChildren();
        engine::Node* node = engine::LayoutReader::createNode(VIEW_TEXT_FILE);
        auto* text = node ? dynamic_cast<engine::ui::Text*>(node->findDescendant("TextContext")) : nullptr;
        if (node && text) {
            const engine::Size nodeSize = node->getContentSize();
            const engine::Size textSize = text->getContentSize();
            setGameFont(text);
            // The box must keep the size given to it here. If it adapted to its content, the
            // laid-out width that the height is measured against would not hold.
            text->ignoreContentAdaptWithSize(false);
            // Measured as high as the text wants, up to DESCRIPTION_LINES of the laid-out line.
            text->setContentSize(engine::Size(textSize.width, textSize.height * DESCRIPTION_LINES));
            text->setString(data->getDescription());
            // Text beyond DESCRIPTION_LINES box heights does not make the node grow any further.
            const float needed = std::min(text->getAutoRenderSize().height, textSize.height * DESCRIPTION_LINES);
            const float height = descriptionNodeHeight(nodeSize.height, textSize.height, needed);
            // The text box as high as the text, its top where it was laid out.
            const float textTop = text->getPositionY() + textSize.height * (1.0f - text->getAnchorPoint().y);
            text->setContentSize(engine::Size(textSize.width, needed));
            text->setTextAreaSize(engine::Size(textSize.width, needed));
            // The last term lifts the text by as much as the node grows, which keeps its distance
            // to the node's top. With a node of 100, a box of 40 at y 60 and anchor 0.5, the top
            // is 80, 20 below the edge. A text needing 100 makes the node 160 and y = 80 - 50 + 60
            // = 90, so the top is 140, again 20 below.
            text->setPositionY(textTop - needed * (1.0f - text->getAnchorPoint().y) + (height - nodeSize.height));
            node->setContentSize(engine::Size(nodeSize.width, height));
            scroll->setInnerContainerSize(node->getContentSize());
            scroll->addChild(node);
            // The container's height is read back rather than assumed: should it be taller than
            // the node, the difference moves the node up so that the text begins at the top.
            node->setPosition(0, scroll->getInnerContainerSize().height - height);
            _evidenceDescriptionHeight = height;
        }
        scroll->setSwallowTouches(false);
        scroll->setScrollBarColor(engine::Color3B(166, 166, 166));
        scroll->setScrollBarWidth(6.0f);
        scroll->setScrollBarPositionFromCorner(engine::Vec2(10, 10));
        scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
        // Comes after the container has its new size, so each item's description starts at its
        // first line however far the previous one was scrolled.
        scroll->jumpToTop();
    }
    if (auto* zoom = find<engine::ui::Widget>(_evidenceNode, "PanelEvents/ButtonZoom")) {
        // Captured by value, so the listener keeps the file name and does not depend on the item
        // object. It is set anew for each item shown.
        const std::string picture = data->getImageDetail();
        zoom->addTouchEventListener([this, picture](engine::Ref*, TouchEventType type) {
            if (isEnd(type)) viewDetail(picture, false);
        });
    }
}

void NovelScene::setSelectedItemRender(const WidgetList& cells, int item) {
    for (const auto& cell : cells) {
        if (!cell) continue;
        if (engine::Node* frame = engine::findNodeByPath(cell.get(), "ItemNode/PanelBgSelect")) {
            // Sets every frame found, visible or hidden, so the earlier selection is cleared in
            // the same pass.
            frame->setVisible(Converter::toInt(cell->getName()) == item);
        }
    }
}

// --- picture popups

void NovelScene::viewDetail(const std::string& image, bool fromStory) {
    if (!_mainNode) return;
    // One story picture at a time: a new one takes the old one's place.
    if (fromStory && _detailNode) {
        closeDetail(_detailNode.get());
        // Cleared right away, although the old popup is still shrinking. If the new layout then
        // fails to load, the field does not go on naming a popup that is on its way out.
        setDetailNode(nullptr);
    }
    engine::Node* popup = engine::LayoutReader::createNode(DETAIL_FILE);
    if (!popup) return;
    popup->setName(DETAIL_NAME);
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Node* main = getNode("PanelMain");
    if (fromStory && main) {
        popup->setPosition(main->getContentSize().width / 2, main->getContentSize().height / 2 - 10);
        main->addChild(popup);
    } else {
        const engine::Size design = designSize();
        // On a 4:3 screen the popup sits 50 units higher.
        popup->setPosition(design.width / 2, design.height / 2 + (isLayout43() ? 50 : 0));
        _mainNode->addChild(popup);
    }
    engine::Node* events = popup->getChildByName("PanelEvents");
    if (engine::Node* holder = find(events, "PanelDetail")) {
        const std::string path = GameManager::getInstance()->getFilePathNovelEvents(image);
        // An empty name is not tried as a file. It takes the same path as a picture that fails to
        // load, and the popup still opens.
        engine::Sprite* picture = image.empty() ? nullptr : engine::Sprite::create(path);
        if (picture) {
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
            holder->addChild(picture);
        } else {
            engine::warn("story scene: the picture \"%s\" does not load; its frame is shown empty", path.c_str());
        }
    }
    auto* close = find<engine::ui::Widget>(events, "ButtonClose");
    if (close) {
        close->addTouchEventListener([this, popup](engine::Ref*, TouchEventType type) {
            if (isEnd(type)) closeDetail(popup);
        });
    }
    if (fromStory) {
        if (auto* shade = dynamic_cast<engine::ui::Widget*>(popup->getChildByName("PanelBg"))) {
            // In the story the shade neither darkens the scene nor takes touches.
            shade->setOpacity(0);
            shade->setTouchEnabled(false);
        }
        if (close) close->setVisible(false);
        setDetailNode(popup);
    }
    scaleIn(events);
}

// Shrinks the popup in half the opening time and then removes it. It does not clear _detailNode;
// viewDetail does that itself for the story's popup.
void NovelScene::closeDetail(engine::Node* popup) {
    if (!popup) return;
    engine::Node* events = popup->getChildByName("PanelEvents");
    const float time = popupTime();
    if (time > 0.0f) playSe("ui_close");
    popup->setName("");   // closing: no longer the open popup for whoever looks it up
    if (!events) {
        popup->removeFromParent();
        return;
    }
    // The popup may still be opening, and that scaling would pull against the shrinking one.
    events->stopAllActions();
    events->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(time / 2, 0.0f), engine::CallFunc::create([popup] { popup->removeFromParent(); })}));
}
