// The memo box: a line of up to sixteen letters the player may leave below a close-up. Its text
// lasts as long as the escape scene (it is not saved).
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/EditBox.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/GameScene.h"

namespace {

constexpr float BOX_WIDTH = 460.0f;
constexpr float BOX_HEIGHT = 50.0f;
constexpr float FRAME_MARGIN = 20.0f;  // the close-up's frame reaches this far below it
constexpr float BACKGROUND_WIDTH = 488.0f;

}  // namespace

void GameScene::createMystery05Memo(const FunctionArgs&) {
    engine::Node* all = getViewNode("PanelEvents/PanelDetailAll");
    if (!all) return;
    const engine::Vec2 origin = detailOrigin();
    // Just below the close-up's frame, from its left edge, clear of the close button under it.
    const engine::Vec2 centre(origin.x + BOX_WIDTH / 2 + 8, origin.y - FRAME_MARGIN - BOX_HEIGHT / 2);
    const engine::Rect insets(20, 20, 20, 10);
    engine::Scale9Sprite* background =
        engine::Scale9Sprite::createWithSpriteFrameName("images/parts/common/common_dialog_btn1.png", insets);
    background->setPreferredSize(engine::Size(BACKGROUND_WIDTH, BOX_HEIGHT));
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background->setPosition(centre);
    background->setName("input_namebox_bg");
    all->addChild(background);

    engine::ui::EditBox* box = engine::ui::EditBox::create(engine::Size(BOX_WIDTH, BOX_HEIGHT), nullptr);
    box->setName("input_namebox");  // follows the close-up's enable state by its name
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(centre);
    const std::string font = GameSettings::getInstance()->getFontPath();
    box->setFont(font, 26);
    // Ink on the light box picture.
    box->setFontColor(engine::Color3B(48, 36, 28));
    box->setPlaceholderFont(font, 26);
    box->setPlaceholderFontColor(engine::Color3B(128, 112, 96));
    box->setPlaceHolder(GameManager::getInstance()->getTextLanguage("game_mystery5_memo", "ここにメモを残せます"));
    box->setMaxLength(MEMO_BOX_LETTERS);
    box->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    box->setDelegate(this);
    box->setText(_mysteryMemo);
    all->addChild(box);
}

void GameScene::editBoxEditingDidEndWithAction(engine::ui::EditBox* editBox, EditBoxEndAction) {
    if (editBox) _mysteryMemo = editBox->getText();
}

void GameScene::editBoxReturn(engine::ui::EditBox*) {}
