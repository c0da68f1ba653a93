// The failed-save notice.
#include "game/front/SaveFailureNotice.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/front/DialogManager.h"
#include "game/save/SaveManager.h"

namespace {

// Together with the address of OWNER this identifies the task, so install and uninstall must use
// the same pair.
const char* const SCHEDULE_KEY = "SaveFailureNotice";
const engine::Size NOTICE_SIZE(540.0f, 300.0f);
// The scheduler wants an owner to key on; the notice has no object of its own.
const int OWNER = 0;

// The scene's layer that dialogs go on, or null while a transition runs or a dialog is open.
engine::Node* freeSceneLayer() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene) || scene->getChildren().empty()) return nullptr;
    // Takes the scene's first child as its layer, which fits scenes built like
    // LoadingScene::createScene, where the layer is the first node added. The test for no children
    // above has to come before front().
    engine::Node* layer = scene->getChildren().front();
    return layer->getChildByName("DialogLayer") ? nullptr : layer;
}

}  // namespace

// The result of showIfWaiting is ignored: a notice that could not be shown stays waiting and is
// tried again on the next run.
void SaveFailureNotice::install() {
    engine::Director::getInstance().getScheduler()->schedule([](float) { showIfWaiting(); }, &OWNER, 0.0f,
                                                             engine::Scheduler::REPEAT_FOREVER, 0.0f, false,
                                                             SCHEDULE_KEY);
}

void SaveFailureNotice::uninstall() { engine::Director::getInstance().getScheduler()->unschedule(SCHEDULE_KEY, &OWNER); }

bool SaveFailureNotice::showIfWaiting() {
    SaveManager* saves = SaveManager::getInstance();
    // Tested first, so a run with nothing to tell ends before the scene is looked at.
    if (!saves->getIsWriteFailureToTell()) return false;
    engine::Node* layer = freeSceneLayer();
    if (!layer) return false;
    const std::string text = GameManager::getInstance()->getTextLanguage(TEXT_KEY, DEFAULT_TEXT);
    engine::Node* dialog = DialogManager::getInstance()->createOKDialog(
        layer, "", text,
        [layer](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::ENDED) return;
            AudioManager::getInstance()->playSe("ui_ok", false);
            DialogManager::getInstance()->closeDialog(layer);
        },
        DialogManager::DIALOG_THEME_0, NOTICE_SIZE);
    if (!dialog) return false;
    // Cleared only once the dialog exists, so a failed attempt loses nothing, and without waiting
    // for the OK, so later runs do not show the same notice again.
    saves->clearWriteFailureToTell();
    return true;
}
