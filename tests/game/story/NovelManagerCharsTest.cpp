// The character commands: bringing characters on and off, lighting up the speakers, scripted
// moves, zooms and turns, and emotion bubbles; with the demo's character and emotion layouts.
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "game/core/Converter.h"
#include "tests/game/story/NovelManagerTest.h"

namespace {

// Events, each written as its command and its arguments.
using Lines = std::vector<std::vector<std::string>>;

// Plays a short list of events up to a "hold", then looks at the result from two sides: the nodes
// in "PanelCharacter" and the player's stage table. A test passes a hold with stepNextEvent() and
// reads holds() to learn how far the story came.
class NovelCharsTest : public NovelManagerTest {
protected:
    void SetUp() override {
        NovelManagerTest::SetUp();
        // As the game finds them: "characters/..." below "images", the pictures at the root.
        engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
        engine::FileUtils::getInstance().setSearchResolutionsOrder({"images"});
    }

    // The events, each written as its command and arguments, with "hold" an event the host keeps:
    // the story stands there until the test steps it on.
    void run(const Lines& lines) {
        // The host knows "hold" and answers false, which is what makes the story stand there
        // instead of stepping on by itself.
        _host->known = {"hold"};
        _host->answer = false;
        OrvaneNovel::SceneData::EventList list;
        // The first word is the command and the rest are its arguments, so {"charset", "1", "2,1"}
        // has "1" as argument 1. An entry must have at least its command, since front() needs one.
        for (const auto& words : lines) {
            OrvaneNovel::EventData* e = storyEvent(words.front());
            e->setArgList({words.begin() + 1, words.end()});
            list.emplace_back(e);
        }
        OrvaneNovel::SceneData* s = scene({});
        s->setEventList(list);
        // Emptied before play(), because events can already run inside that call: some tests find
        // a hold reached with no frame advanced. It also makes holds() start from zero for each
        // case of a loop.
        _host->handed.clear();
        _player->setEventNum(0);   // a list before may have stopped anywhere
        play(s);
    }
    // How many times the story reached a "hold".
    int holds() const {
        int count = 0;
        for (const std::string& command : _host->handed) count += command == "hold";
        return count;
    }
    // Looked up by name on each call, so after a replacement it gives the new character, and null
    // when nobody stands at the position. Keep the pointer yourself to follow one that leaves.
    engine::Node* character(int position) const {
        return node("PanelMain/PanelCharacter/CharMain_" + std::to_string(position));
    }
    // Counts only children whose name starts with "CharMain_": emotion bubbles hang in the same
    // panel under another name and must not count. rfind with position 0 matches at the start
    // alone.
    int characterCount() const {
        int count = 0;
        for (engine::Node* child : node("PanelMain/PanelCharacter")->getChildren()) {
            count += child->getName().rfind("CharMain_", 0) == 0;
        }
        return count;
    }
    // Three characters at the centre, right and left, lit up.
    static Lines threeOnStage() {
        // The second argument is "character,face": characters 1, 2 and 3, each with face 1, at
        // positions 0, 1 and 2.
        return {{"charset", "0", "1,1"}, {"charset", "1", "2,1"}, {"charset", "2", "3,1"}};
    }
};

// `a` is taken by value and extended, so neither operand changes and a setup can be joined to a
// test's own events in one expression.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// --- charset

TEST_F(NovelCharsTest, CharSetStandsTheCharacterAtItsPosition) {
    struct Case {
        const char* position;
        const char* look;   // loop, x, y, scale
        float x;            // "PanelCharacter" is 640 wide
        float y;
    };
    // The offsets are added to the place: 640 - 150 + 10 = 500 on the right, 150 - 10 = 140 on the
    // left, and -20 + 5 = -15 in height. Position 7 stands like the centre but keeps 7 in its node
    // name and its table key.
    const Case cases[] = {
        {"0", "", 320, -20},
        {"1", "true,10,5", 640 - 150 + 10, -15},
        {"2", "false,-10,0", 150 - 10, -20},
        {"7", "", 320, -20},   // no such place: as the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        run({{"charset", c.position, "3,5", "", c.look}, {"hold"}});
        _stage->frames(1);
        engine::Node* figure = character(Converter::toInt(c.position));
        ASSERT_NE(figure, nullptr);
        EXPECT_FLOAT_EQ(figure->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(figure->getPositionY(), c.y);
        // The anchor is the middle of the bottom edge, so the position above is where the feet
        // stand, whatever the scale.
        EXPECT_EQ(figure->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
        EXPECT_NE(figure->getChildByName("SpriteBody"), nullptr);
        EXPECT_GE(figure->getNumberOfRunningActions(), 1u);   // its breathing timeline
        const auto& stage = _player->getStageTable();
        ASSERT_EQ(stage.count(Converter::toInt(c.position)), 1u);
        const NovelManager::StageCharacter& entry = stage.at(Converter::toInt(c.position));
        EXPECT_EQ(entry.node, figure);
        EXPECT_EQ(entry.characterNo, 3);
        EXPECT_EQ(entry.faceNo, 5);
        EXPECT_TRUE(entry.isHighlighted);
        EXPECT_EQ(holds(), 1);
        // Off again for the next case.
        _player->execEvent(storyEvent("charend", {c.position}));
        _stage->frames(2);
        EXPECT_EQ(characterCount(), 0);
    }
}

TEST_F(NovelCharsTest, CharSetMirrorsAndScalesAsAsked) {
    struct Case {
        const char* where;   // position, flipped
        const char* look;    // loop, x, y, scale
        float scaleX;
        float scaleY;
    };
    // A flip shows as a negative x scale: 0.8 flipped is -0.8 across and 0.8 up. Both "true" and
    // "1" ask for it. No charend runs between these cases, so from the second on each charset also
    // replaces the character before it.
    const Case cases[] = {
        {"2", "", 1.0f, 1.0f},
        {"2,true", "true,0,0,0.8", -0.8f, 0.8f},
        {"2,false", "true,0,0,0.8", 0.8f, 0.8f},
        {"2,1", ",,,", -1.0f, 1.0f},   // empty pieces: the defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " / " + c.look);
        run({{"charset", c.where, "1,2", "", c.look}, {"hold"}});
        _stage->frames(1);
        engine::Node* figure = character(2);
        ASSERT_NE(figure, nullptr);
        EXPECT_FLOAT_EQ(figure->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(figure->getScaleY(), c.scaleY);
        EXPECT_EQ(_player->getStageTable().at(2).isFlipped, c.scaleX < 0);
    }
}

TEST_F(NovelCharsTest, CharSetOverACharacterReplacesItAtOnce) {
    run({{"charset", "1", "1,1"}, {"hold"}, {"charset", "1", "2,1", "1"}, {"hold"}});
    _stage->frames(1);
    // The reference keeps the replaced character alive, so its parent can still be asked for. It
    // also keeps its address taken; otherwise the new node could get the same one and the
    // comparison of pointers below would mean nothing.
    const engine::RefPtr<engine::Node> first(character(1));
    ASSERT_TRUE(first);
    _player->stepNextEvent();   // the second charset fades in over 1 s...
    EXPECT_EQ(first->getParent(), nullptr);   // ...but the first is gone already
    EXPECT_EQ(characterCount(), 1);
    EXPECT_NE(character(1), first.get());
    EXPECT_EQ(_player->getStageTable().at(1).characterNo, 2);
}

TEST_F(NovelCharsTest, CharSetWaitsForItsFadeAndScript) {
    // The fade of 0.5 s and the script's pause of 1 s run side by side, and the story waits for
    // the longer. The checks fall at 0.25 s (in the fade), 0.75 s (in the pause) and 1.05 s (past
    // both); one after the other they would need 1.5 s.
    run({{"charset", "0", "1,1", "0.5", "", "[w time=1]"}, {"hold"}});
    _stage->advance(0.25f);
    engine::Node* figure = character(0);
    ASSERT_NE(figure, nullptr);
    EXPECT_GT(figure->getOpacity(), 0);
    EXPECT_LT(figure->getOpacity(), 255);
    EXPECT_LT(figure->getColor().r, 255);
    EXPECT_FALSE(_player->getIsTouchEnable());
    _stage->advance(0.5f);   // the fade is over, the script's pause not
    EXPECT_EQ(figure->getOpacity(), 255);
    EXPECT_EQ(figure->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(holds(), 0);
    _stage->advance(0.3f);
    EXPECT_EQ(holds(), 1);
    EXPECT_TRUE(_player->getIsTouchEnable());
}

TEST_F(NovelCharsTest, CharSetWhileSkippingShowsTheCharacterAtOnce) {
    // Skipping is set before run(), as the charset may start inside it. The fade asked for is 2 s,
    // so full opacity after one frame shows that it was left out.
    _player->setIsSkip(true);
    run({{"charset", "0", "1,1", "2"}, {"hold"}});
    _stage->frames(1);
    EXPECT_EQ(holds(), 1);
    EXPECT_EQ(character(0)->getOpacity(), 255);
}

TEST_F(NovelCharsTest, MissingLayoutsWarnAndStepOn) {
    // No frame is advanced here, so both commands must step at once when their layout is not
    // found. The warnings also pin how the names are built: character 99 with face 1 becomes
    // "char99_01", the face padded to two digits.
    run({{"charset", "0", "99,1"}, {"emotion", "0", "nosuchfeeling"}, {"hold"}});
    EXPECT_EQ(holds(), 1);
    EXPECT_EQ(characterCount(), 0);
    EXPECT_TRUE(_player->getStageTable().empty());
    EXPECT_TRUE(warned("characters/char99/char99_01.csb"));
    EXPECT_TRUE(warned("characters/emotion/emo_nosuchfeeling.csb"));
}

// --- charchange

TEST_F(NovelCharsTest, CharChangeLightsUpTheListedAndDimsTheOthers) {
    // Position 0 stands exactly in the middle, 1 right of it, 2 left of it.
    run(threeOnStage() + Lines{{"hold"}, {"charchange", "0,2"}, {"hold"}, {"charchange", "0,2"}, {"hold"},
                               {"charchange", "1"}, {"hold"}});
    _stage->frames(1);
    // Taken while all three are lit: a dimmed character also shifts sideways, and the places
    // expected below are counted from these.
    const float x0 = character(0)->getPositionX();
    const float x1 = character(1)->getPositionX();
    const float x2 = character(2)->getPositionX();

    struct Look {
        int brightness;
        float scale;
        float x;
        bool highlighted;
    };
    // The parameter is a reference to an array of exactly three, so a missing look does not pass
    // silently as fewer checks at the call; the index is the position.
    const auto expectLooks = [this](const Look (&looks)[3]) {
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(character(p)->getColor(), engine::Color3B(looks[p].brightness, looks[p].brightness,
                                                               looks[p].brightness));
            EXPECT_NEAR(character(p)->getScaleY(), looks[p].scale, 1e-5);
            EXPECT_FLOAT_EQ(character(p)->getPositionX(), looks[p].x);
            EXPECT_EQ(_player->getStageTable().at(p).isHighlighted, looks[p].highlighted);
        }
    };

    _player->stepNextEvent();
    EXPECT_EQ(holds(), 2);   // at once; the change runs on
    _stage->advance(0.1f);
    // The one dimmed goes to 191 of 255 and 0.96 of its size, and moves 12 away from the middle:
    // the right one to x1 + 12, the left one later to x2 - 12. Position 0 has no side to move to
    // and keeps its x.
    expectLooks({{255, 1.0f, x0, true}, {191, 0.96f, x1 + 12, false}, {255, 1.0f, x2, true}});

    _player->stepNextEvent();   // the same again changes nothing
    _stage->advance(0.1f);
    // Only a character whose state changes may be touched. A second dim applied on top would show
    // as 0.96 × 0.96 = 0.9216 and a shift of 24.
    expectLooks({{255, 1.0f, x0, true}, {191, 0.96f, x1 + 12, false}, {255, 1.0f, x2, true}});

    // The factors do not cancel: a dim and a light-up leave 0.96 × 1.04.
    _player->stepNextEvent();
    _stage->advance(0.1f);
    // Unlike the scale, the shift does cancel: position 1 is back at exactly x1.
    expectLooks({{191, 0.96f, x0, false}, {255, 0.9984f, x1, true}, {191, 0.96f, x2 - 12, false}});
}

TEST_F(NovelCharsTest, CharChangeSwitches) {
    struct Case {
        const char* lightUp;
        const char* dimOthers;
        bool listedLit;     // position 1 after a dim of all and "charchange 1 ..."
        bool othersLit;     // positions 0 and 2
    };
    // All three start lit. The first switch says whether the listed light up, the second whether
    // the others are dimmed, and an empty one counts as true. So "false" with "" dims everybody,
    // while "0" with "0" dims only the listed one.
    const Case cases[] = {
        {"", "", true, false},
        {"false", "", false, false},
        {"true", "false", true, true},
        {"0", "0", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lightUp) + "/" + c.dimOthers);
        run(threeOnStage() + Lines{{"hold"}, {"charchange", "1", c.lightUp, c.dimOthers}, {"hold"}});
        _stage->frames(1);
        _player->stepNextEvent();
        const auto& stage = _player->getStageTable();
        // Read with no frame in between: the flags turn with the command itself, ahead of the
        // visible change.
        EXPECT_EQ(stage.at(1).isHighlighted, c.listedLit);
        EXPECT_EQ(stage.at(0).isHighlighted, c.othersLit);
        EXPECT_EQ(stage.at(2).isHighlighted, c.othersLit);
        // Takes the three off, so that the next case sets up its own on an empty stage.
        _player->execEvent(storyEvent("charend_all"));
        _stage->frames(2);
    }
}

// --- scripted motion

TEST_F(NovelCharsTest, CharMoveStepsAtOnceWhileTheCharacterMoves) {
    run({{"charset", "2", "1,1"}, {"hold"}, {"charmove", "2", "100", "1"}, {"hold"}});
    _stage->frames(1);
    const float x = character(2)->getPositionX();
    _player->stepNextEvent();
    _stage->frames(2);
    // After two frames of a move that lasts 1 s the next hold is reached already, while the
    // character is still between start and goal.
    EXPECT_EQ(holds(), 2);
    EXPECT_GT(character(2)->getPositionX(), x);
    EXPECT_LT(character(2)->getPositionX(), x + 100);
    _stage->advance(1.1f);
    EXPECT_FLOAT_EQ(character(2)->getPositionX(), x + 100);
}

TEST_F(NovelCharsTest, CharMoveAndZoomReadTheirArguments) {
    struct Case {
        std::vector<std::string> command;
        float dx, dy, scaleX, scaleY;
    };
    // A single number means different things: for charmove it is x alone and y stays, for charzoom
    // it is both axes. The second case gives no duration and must still be done within the 0.5 s
    // allowed below.
    const Case cases[] = {
        {{"charmove", "1", "30,-40", "0.2"}, 30, -40, 1, 1},
        {{"charmove", "1", "-25"}, -25, 0, 1, 1},
        {{"charzoom", "1", "2", "0.2"}, 0, 0, 2, 2},
        {{"charzoom", "1", "0.5,1.5"}, 0, 0, 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.front() + " " + c.command[2]);
        run({{"charset", "1", "1,1"}, {"hold"}, c.command, {"hold"}});
        _stage->frames(1);
        // The move is relative, so the start is kept and differences are compared. For the zooms
        // the expected difference is zero: changing the size must not shift the character.
        const engine::Vec2 from = character(1)->getPosition();
        _player->stepNextEvent();
        _stage->advance(0.5f);
        EXPECT_EQ(holds(), 2);
        EXPECT_NEAR(character(1)->getPositionX() - from.x, c.dx, 1e-3);
        EXPECT_NEAR(character(1)->getPositionY() - from.y, c.dy, 1e-3);
        EXPECT_NEAR(character(1)->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(character(1)->getScaleY(), c.scaleY, 1e-5);
        EXPECT_EQ(character(1)->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));   // put back after a zoom
        _player->execEvent(storyEvent("charend_all"));
        _stage->frames(2);
    }
}

TEST_F(NovelCharsTest, CharRotateWithLoopTurnsUntilCharStop) {
    // The angle is written with blanks around it and must still be read as 90.
    run({{"charset", "1", "1,1"}, {"hold"}, {"charrotate", "1", " 90 ", "0.5", "true"}, {"hold"},
         {"charstop", "1"}, {"hold"}});
    _stage->frames(1);
    _player->stepNextEvent();
    // At 90 degrees per 0.5 s, 1.25 s make 2.5 rounds or about 225 degrees. A turn that did not
    // repeat would stand at 90.
    _stage->advance(1.25f);
    EXPECT_EQ(holds(), 2);
    EXPECT_GT(character(1)->getRotation(), 180.0f);   // past two turns: it repeats
    _player->stepNextEvent();
    EXPECT_EQ(holds(), 3);
    const float stopped = character(1)->getRotation();
    _stage->advance(1.0f);
    EXPECT_FLOAT_EQ(character(1)->getRotation(), stopped);
    EXPECT_EQ(character(1)->getNumberOfRunningActions(), 0u);   // the breathing stops too
}

TEST_F(NovelCharsTest, CommandsOnAnEmptyPlaceStepWithoutEffect) {
    // Several of these ask for a second of time, yet one frame is enough to reach the hold: with
    // nobody there, nothing is left to wait for. A command that waited for the end of an action on
    // a missing character would keep the story standing forever.
    run({{"charmove", "1", "100", "1"}, {"charzoom", "2", "2"}, {"charrotate", "0", "90", "1", "true"},
         {"charstop", "1"}, {"charend", "2", "1"}, {"charend_all", "1"}, {"charchange", "0"}, {"hold"}});
    _stage->frames(1);
    EXPECT_EQ(holds(), 1);
    EXPECT_EQ(characterCount(), 0);
}

// --- taking characters off

TEST_F(NovelCharsTest, CharEndFadesOneCharacterOut) {
    run(threeOnStage() + Lines{{"hold"}, {"charend", "1", "0.2"}, {"hold"}});
    _stage->frames(1);
    // Keeps the node alive past its removal, so its opacity and parent can still be read.
    const engine::RefPtr<engine::Node> leaving(character(1));
    _player->stepNextEvent();
    // At 0.25 s the fade of 0.2 s is over but the tint of 0.3 s is not, so the character is
    // invisible and still on stage. At 0.35 s both are over; only then is it removed and the story
    // stepped.
    _stage->advance(0.25f);   // the tint to black takes 1.5 × 0.2 s
    EXPECT_EQ(holds(), 1);
    EXPECT_EQ(leaving->getOpacity(), 0);
    _stage->advance(0.1f);
    EXPECT_EQ(holds(), 2);
    EXPECT_EQ(leaving->getParent(), nullptr);
    EXPECT_EQ(_player->getStageTable().count(1), 0u);
    EXPECT_EQ(characterCount(), 2);
}

TEST_F(NovelCharsTest, CharEndAllStepsOnceWhenTheLastHasGone) {
    // The second hold at the end is there to catch extra steps: if each of the three stepped the
    // story, it would run on into that hold and the count would be 3.
    run(threeOnStage() + Lines{{"hold"}, {"charend_all", "0.2"}, {"hold"}, {"hold"}});
    _stage->frames(1);
    _player->stepNextEvent();
    _stage->advance(0.25f);
    EXPECT_EQ(holds(), 1);
    EXPECT_EQ(characterCount(), 3);
    _stage->advance(0.5f);
    EXPECT_EQ(holds(), 2);   // one step, not three
    EXPECT_EQ(characterCount(), 0);
    EXPECT_TRUE(_player->getStageTable().empty());
}

TEST_F(NovelCharsTest, CharactersOfAnEarlierLayoutDoNotHoldTheStoryUp) {
    run({{"charset", "0", "1,1"}, {"charset", "2", "1,2"}, {"hold"}});
    _stage->frames(1);
    ASSERT_EQ(_player->getStageTable().size(), 2u);
    // The next scene's layout: its "PanelCharacter" is empty.
    engine::FileUtils::getInstance().addSearchPath(LQ_FIXTURES_DIR);
    engine::Node* next = engine::LayoutReader::createNode("novel/contract_layout.csb");
    ASSERT_NE(next, nullptr);
    // The characters leave the host together with their old layout while the stage table still
    // lists them. The new layout must be in the host and set as the player's target before the
    // next run, which looks for its characters there.
    _layout->removeFromParent();
    _layout = next;
    _host->addChild(_layout);
    _player->setTargetNode(_layout);
    run({{"charend_all", "0.5"}, {"hold"}});
    // charend_all asks for 0.5 s, but no frame has been advanced: neither listed character is in
    // the new panel, so the story steps at once and the table is emptied all the same.
    EXPECT_EQ(holds(), 1);
    EXPECT_TRUE(_player->getStageTable().empty());
}

// --- emotion

TEST_F(NovelCharsTest, EmotionPopsOverTheCharacterAndGoes) {
    run({{"charset", "1", "1,1"}, {"hold"}, {"emotion", "1", "question", "10,300"}, {"emotion", "2", "sweat"},
         {"hold"}});
    _stage->frames(1);
    const engine::Vec2 at = character(1)->getPosition();
    _player->stepNextEvent();
    // Both bubbles are up and the story has moved on already; an emotion does not hold it until
    // its pop ends.
    EXPECT_EQ(holds(), 2);
    // Both bubbles have the same name, so a lookup by name could give only one of them. Walking
    // the children finds both, the first command's bubble first.
    std::vector<engine::Node*> bubbles;
    for (engine::Node* child : node("PanelMain/PanelCharacter")->getChildren()) {
        if (child->getName() == "EmoMain") bubbles.push_back(child);
    }
    ASSERT_EQ(bubbles.size(), 2u);
    // The third argument is an offset from where the character stands, not a place in the panel.
    EXPECT_EQ(bubbles[0]->getPosition(), at + engine::Vec2(10, 300));
    EXPECT_EQ(bubbles[1]->getPosition(), engine::Vec2(0, 0));   // nobody at position 2
    EXPECT_EQ(bubbles[0]->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    // 72 / 60 = 1.2 s, so 1.5 s leave room for the bubbles to remove themselves.
    _stage->advance(1.5f);   // its pop is 72 frames at 60 a second
    EXPECT_EQ(node("PanelMain/PanelCharacter/EmoMain"), nullptr);
}

TEST_F(NovelCharsTest, EmotionWhileSkippingOnlySteps) {
    run({{"charset", "1", "1,1"}, {"hold"}, {"emotion", "1", "question"}, {"hold"}});
    _stage->frames(1);
    // Set only after the first hold, so the character came on in the usual way and skipping
    // touches the emotion alone.
    _player->setIsSkip(true);
    _player->stepNextEvent();
    EXPECT_EQ(holds(), 2);
    // Checked before any frame passes: a bubble that had been made and was waiting for its pop to
    // end would still be found here.
    EXPECT_EQ(node("PanelMain/PanelCharacter/EmoMain"), nullptr);
}
