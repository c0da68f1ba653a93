// The story scene's part of the state dump.
#include "desktop/NovelSceneDump.h"

#include <string>
#include <vector>

#include "desktop/DumpWriter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/story_scene/NovelScene.h"

namespace desktop {
namespace {

using Writer = DumpWriter;

// Accepts null as not shown, so results of a lookup can be passed in directly.
bool shown(engine::Node* node) { return node && node->isVisibleInScene(); }

// Null when no scene is running, when the scene has no child of that name, or when that child is
// not a NovelScene; the cast passes a null child through.
NovelScene* runningNovelScene() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? dynamic_cast<NovelScene*>(scene->getChildByName(NovelScene::NODE_NAME)) : nullptr;
}

// Writes the same keys whether the evidence file is open or closed, so a reader of the dump need
// not test for them. The caller must have checked that the main node exists.
void writeEvidence(Writer& w, NovelScene& scene) {
    w.Key("evidence");
    w.StartObject();
    writeBool(w, "open", scene.isEvidenceOpen());
    w.Key("tab");
    w.Int(scene.getEvidenceGroup());
    w.Key("item");
    w.Int(scene.getEvidenceItem());
    // Left null while the file is closed. The lookups below each depend on it, so name and
    // description then come out as empty strings, as they do when a node is missing.
    engine::Node* file = scene.isEvidenceOpen() ? scene.getMainNode()->getChildByName(NovelScene::EVIDENCE_NAME) : nullptr;
    auto* name = file ? dynamic_cast<engine::ui::Text*>(engine::findNodeByPath(file, "PanelDetail/TextName")) : nullptr;
    writeString(w, "name", name ? name->getString() : std::string());
    engine::Node* scroll = file ? engine::findNodeByPath(file, "ScrollViewDescription") : nullptr;
    engine::Node* words = scroll ? scroll->findDescendant("TextContext") : nullptr;
    auto* text = dynamic_cast<engine::ui::Text*>(words);
    writeString(w, "description", text ? text->getString() : std::string());
    w.Key("descriptionHeight");
    w.Double(scene.getEvidenceDescriptionHeight());
    w.EndObject();
}

// Works without an argument node too: the form is then empty, and the flags that depend on the
// node are false.
void writeDebate(Writer& w, NovelScene& scene) {
    engine::Node* argument = scene.getArgumentNode();
    w.Key("debate");
    w.StartObject();
    // Needs both the scene's flag and a node that is really visible, so a debate hidden along with
    // a parent does not count as shown.
    writeBool(w, "shown", scene.getIsViewArgument() && shown(argument));
    writeString(w, "form", argument ? (scene.getIsSingleArgument() ? "choice" : "debate") : "");
    w.Key("statements");
    w.StartArray();
    for (const auto& record : scene.getArgumentLabels()) {
        w.StartObject();
        writeString(w, "label", record.label);
        w.Key("row");
        w.Int(record.row);
        writeString(w, "gotoLabel", record.gotoLabel);
        w.EndObject();
    }
    w.EndArray();
    const auto& labels = scene.getArgumentLabels();
    // Repeats the label of the last entry in the list above, or is empty when there are none.
    writeString(w, "statement", labels.empty() ? std::string() : labels.back().label);
    w.Key("evidence");
    w.StartArray();
    for (const auto& item : scene.getArgumentItemList()) w.Int(item->getNo());
    w.EndArray();
    w.Key("held");
    // The held item is known by its sprite, whose name is read as the item number; 0 means nothing
    // is held.
    w.Int(scene.getItemHoldSprite() ? Converter::toInt(scene.getItemHoldSprite()->getName()) : 0);
    writeBool(w, "submitShown", argument && shown(argument->getChildByName("PanelSubmit")));
    writeBool(w, "backShown", argument && shown(argument->getChildByName("ButtonBack")));
    writeBool(w, "busy", scene.getIsArgumentBusy());
    engine::Node* main = engine::findNodeByPath(scene.getMainNode(), "PanelMain");
    // Judged by the presence of the child node under PanelMain, not by its visibility.
    writeBool(w, "culpritOpen", main && main->getChildByName(NovelScene::CRIMINAL_NAME));
    w.EndObject();
}

void writeLives(Writer& w, NovelScene& scene) {
    w.Key("hearts");
    w.StartArray();
    // Hearts are numbered from 1, so element 0 of the array is heart 1. The array before the
    // refill has the same order and length, and the two can be compared position by position.
    for (int heart = 1; heart <= NovelScene::MAX_LIFE; ++heart) w.Bool(scene.getLifeFlag(heart));
    w.EndArray();
    w.Key("heartsBeforeRefill");
    w.StartArray();
    for (int heart = 1; heart <= NovelScene::MAX_LIFE; ++heart) w.Bool(scene.getLifeFlagBeforeRefill(heart));
    w.EndArray();
    // The heart a damage burst stands on (0 for none): the newest burst under the header.
    int burst = 0;
    engine::Node* header = engine::findNodeByPath(scene.getMainNode(), "PanelHeader");
    // Without a header the loop runs over an empty list and burst stays 0.
    for (engine::Node* child : header ? header->getChildren() : std::vector<engine::Node*>()) {
        if (child->getName() != "DamageParticle") continue;
        for (int heart = 1; heart <= NovelScene::MAX_LIFE; ++heart) {
            engine::Node* sprite = header->getChildByName("SpriteLife" + std::to_string(heart));
            // A burst carries no heart number, so it is matched by position, and both coordinates
            // must be exactly equal. A later match replaces an earlier one: with bursts on heart 3
            // and then on heart 2 in child order, the result is 2.
            if (sprite && sprite->getPosition().x == child->getPosition().x &&
                sprite->getPosition().y == child->getPosition().y) {
                burst = heart;
            }
        }
    }
    w.Key("burst");
    w.Int(burst);
    w.Key("life");
    w.Int(GameManager::getInstance()->getPlayerLife());
    writeBool(w, "lifeGauge", scene.getIsLifeGage());
    engine::Node* dialog = scene.getGameOverNode();
    w.Key("gameOver");
    w.StartObject();
    writeBool(w, "open", scene.getIsGameOver());
    // The dialog exists only at times, so each step allows for null: without it the text is empty
    // and both buttons are reported as disabled.
    engine::Node* panel = dialog ? dialog->getChildByName("PanelDialog") : nullptr;
    auto* text = panel ? dynamic_cast<engine::ui::Text*>(panel->findDescendant("TextDescription")) : nullptr;
    writeString(w, "text", text ? text->getString() : std::string());
    for (const char* name : {"ButtonVideo", "ButtonClose"}) {
        auto* button = panel ? dynamic_cast<engine::ui::Button*>(panel->findDescendant(name)) : nullptr;
        // Converting to std::string compares the letters; == on two plain character pointers would
        // compare addresses. ButtonVideo is reported as recoverEnabled, ButtonClose as
        // resumeEnabled.
        writeBool(w, name == std::string("ButtonVideo") ? "recoverEnabled" : "resumeEnabled",
                  button && button->isEnabled());
    }
    w.EndObject();
}

// The tutorial counts as open as long as its node exists. The number comes from the scene and is
// written even when it is closed.
void writeTutorial(Writer& w, NovelScene& scene) {
    engine::Node* tutorial = scene.getChildByName(NovelScene::TUTORIAL_NAME);
    auto* pages = tutorial ? dynamic_cast<engine::ui::PageView*>(tutorial->findDescendant("PageViewHelp")) : nullptr;
    w.Key("tutorial");
    w.StartObject();
    writeBool(w, "open", tutorial != nullptr);
    w.Key("no");
    w.Int(scene.getTutorialNo());
    w.Key("page");
    // -1 stands for no page view, since 0 is a valid page index.
    w.Int(pages ? pages->getCurrentPageIndex() : -1);
    w.EndObject();
}

}  // namespace

// Starts with a key, so the caller must have an object open in the writer. When no story scene is
// running, or its main node is not there yet, nothing is written, and the absence of "novelScene"
// tells the reader so. The main node check also protects the helpers, which use that node without
// testing it.
void writeNovelScene(Writer& w) {
    NovelScene* scene = runningNovelScene();
    if (!scene || !scene->getMainNode()) return;
    w.Key("novelScene");
    w.StartObject();
    writeEvidence(w, *scene);
    writeDebate(w, *scene);
    writeLives(w, *scene);
    writeTutorial(w, *scene);
    writeBool(w, "pictureOpen", scene->getDetailNode() != nullptr);
    w.EndObject();
}

}  // namespace desktop
