// The inventory list at the foot of the room: one row per item of the current character, the
// selection an item condition tests, and opening the selected item.
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/ItemManager.h"

// Keeps the inventory strip in step with the items held and turns taps into a selection or an
// opened item. A rebuild asks ItemManager for the items and makes one row each; with refresh false
// the old rows stay until the next rebuild. _itemWidgetList holds the rows in list order, so the
// list's selected index also indexes it. The selected number lives in GameManager, and the
// highlight is drawn from it after a rebuild or a new selection.
void GameScene::getPlayerItem(int no, int group, int change, bool refresh) {
    ItemManager::getInstance()->changePlayerItem(no, group, change);
    if (refresh) createItemListLayer();
}

void GameScene::createItemListLayer() {
    auto* list = dynamic_cast<engine::ui::ListView*>(getNode("PanelItems/ListViewItem"));
    // Emptied before the null check, so a missing list leaves no rows of an earlier build behind.
    _itemWidgetList.clear();
    if (!list) return;
    list->removeAllItems();
    for (const auto& item : ItemManager::getInstance()->getItemList(-1)) {
        engine::ui::Widget* row = createItemRow(*item);
        if (!row) break;  // the reader has said why; every row would fail alike
        list->pushBackCustomItem(row);
        _itemWidgetList.emplace_back(row);
    }
    list->addEventListener(
        [this](engine::Ref* sender, engine::ui::ListView::EventType type) { selectedItemEvent(sender, type); });
    setSelectedItemRender();
}

engine::ui::Widget* GameScene::createItemRow(const ItemData& item) const {
    engine::Node* node = engine::LayoutReader::createNode(ITEM_NODE_FILE);
    if (!node) return nullptr;
    node->setName("ItemNode");
    auto* bg = dynamic_cast<engine::ui::Layout*>(node->getChildByName("PanelBgItem"));
    if (bg) {
        bg->setBackGroundImage(GameManager::getInstance()->getFilePathItems(item.getImage()),
                               engine::ui::TextureResType::LOCAL);
    }
    engine::ui::Widget* row = engine::ui::Widget::create();
    // The name is the row's only link to its item: selectedItemEvent parses the number back out of
    // it and setSelectedItemRender compares it.
    row->setName(std::to_string(item.getNo()));
    row->setCascadeOpacityEnabled(true);
    row->addChild(node);
    row->setTouchEnabled(true);
    row->setContentSize(bg ? bg->getContentSize() : node->getContentSize());
    return row;
}

void GameScene::selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type) {
    if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
    auto* list = dynamic_cast<engine::ui::ListView*>(sender);
    const int index = list ? list->getCurSelectedIndex() : -1;
    if (index < 0 || index >= static_cast<int>(_itemWidgetList.size())) return;
    const int no = std::atoi(_itemWidgetList[static_cast<std::size_t>(index)]->getName().c_str());
    GameManager* game = GameManager::getInstance();
    // The first tap on item 7 selects it and a second tap opens it. Above 3, _detailViewType means
    // the memo is open (onTouchMemo adds 4), and the second tap does nothing.
    if (no != game->getSelectedItemNo()) {
        game->setSelectedItemNo(no);
        AudioManager::getInstance()->playSe("ui_ok", false);
        setSelectedItemRender();
    } else if (_detailViewType <= 3) {
        openItemView(no, true);
    }
}

void GameScene::setSelectedItemRender() {
    const int selected = GameManager::getInstance()->getSelectedItemNo();
    for (const auto& row : _itemWidgetList) {
        engine::Node* mark = engine::findNodeByPath(row.get(), "ItemNode/PanelBgSelect");
        if (mark) mark->setVisible(row->getName() == std::to_string(selected));
    }
}
