// Dialogue, objectives and tutorials: the typing rule, a new line replacing the one being
// typed, the 6 s dialogue panel and the 10 s objective panel, and tutorial paging.
#include <string>

#include "story/dialogue.h"
#include "story/dialogue_manager.h"
#include "story/objectives_behaviour.h"
#include "story/tutorials_text_anim_script.h"
#include "story/typing.h"
#include "story_fixture.h"

namespace dd {

/// Runs a typing sequence on a label.
struct Typist : Behaviour {
    DD_OBJECT(Typist, Behaviour)
public:
    // The typing coroutine belongs to this Typist, so a test can drive typeText on its own label
    // with no DialogueManager involved. The tests here drop the returned handle and watch the
    // label instead.
    Coroutine run(Ref<Text> label, const std::string& s) { return StartCoroutine(typeText(label, s)); }
};
DD_REGISTER(Typist) {}

namespace test {
namespace {

// The pointers borrow objects that live in the test world. A test that destroys the panel must not
// call open() afterwards, because panelAnim then points at an object that is gone.
struct DialogueTest : StoryTest {
    DialogueManager* manager = nullptr;
    Text* line = nullptr;
    Animator* panelAnim = nullptr;
    DialogueTest() {
        line = &label("DialogueText");
        GameObject& panel = this->panel("DialoguePanel");
        panelAnim = panel.getComponent<Animator>().get();
        manager = &GameObject::create("Dialogues").addComponent<DialogueManager>();
        manager->Dialogue = line;
        manager->DialoguePanel = &panel;
        // The label and the panel are assigned before this first frame, so the manager is fully
        // wired when a test body starts.
        frame();
    }
    // The state is read from the Animator's flag, not from whether the panel object is active. The
    // tests read it straight after a call, so the flag has to change inside the call and not a
    // frame later.
    bool open() const { return panelAnim->getBool("Open"); }
    // The object is made inactive so that its text is in place before anything runs. Switching it
    // on is what says the line, and the test chooses that moment.
    Dialogue& dialogue(const std::string& name, const std::string& text) {
        GameObject& go = GameObject::create(name);
        go.setActive(false);
        auto& d = go.addComponent<Dialogue>();
        d._Dialogue = text;
        return d;
    }
};

TEST_F(StoryTest, TypingClearsAddsOneCharacterPer40msThenSetsTheWholeText) {
    Text& t = label("Label");
    t.text = "old";
    auto& typist = GameObject::create("Typist").addComponent<Typist>();
    frame();
    // Fifty characters at 40 ms each give a round 2.0 s, long enough for a wrong interval to stand
    // out from the 0.05 s tolerance below.
    const std::string s(50, 'x');
    std::vector<int> lengths;
    typist.run(&t, s);
    const double start = now();
    // No frame has run since run(), so the clearing and the first character happen within the
    // call. If the clearing were missing, "old" would still be part of the text.
    EXPECT_EQ(t.text, "x") << "cleared, then the first character at once";
    double fullAt = -1;
    // The limit of 200 frames ends the loop when the whole text does not arrive. fullAt then stays
    // at -1 and the timing check fails instead of the test hanging.
    for (int i = 0; i < 200 && fullAt < 0; ++i) {
        frame();
        lengths.push_back(static_cast<int>(t.text.size()));
        if (t.text == s) fullAt = now() - start;
    }
    // A difference of 0 is allowed because a frame may pass with no new character. A jump of 2 or
    // more would mean that the closing assignment of the whole text skipped some letters.
    for (std::size_t i = 1; i < lengths.size(); ++i) EXPECT_LE(lengths[i] - lengths[i - 1], 1) << "one character a step";
    EXPECT_NEAR(fullAt, 50 * kTypingInterval, 0.05) << "a 50-character line takes about 2 s";
}

// The line has 18 characters, so it needs about 0.72 s. The 3 s spent at time scale 0 would finish
// it if typing ran on unscaled time, and the last 1 s is enough to finish it once time flows
// again.
TEST_F(StoryTest, TypingStandsStillAtTimeScaleZero) {
    Text& t = label("Label");
    auto& typist = GameObject::create("Typist").addComponent<Typist>();
    frame();
    typist.run(&t, "Good morning, Dad!");
    world.runFor(0.2f);
    const std::string partial = t.text;
    Time::setTimeScale(0);
    world.runFor(3);
    EXPECT_EQ(t.text, partial);
    Time::setTimeScale(1);
    world.runFor(1);
    EXPECT_EQ(t.text, "Good morning, Dad!");
}

TEST_F(StoryTest, TypingKeepsMultiByteLettersWhole) {
    Text& t = label("Label");
    auto& typist = GameObject::create("Typist").addComponent<Typist>();
    frame();
    // In UTF-8 this is 7 letters but 11 bytes: ü and ß take two each and € takes three. Stepping
    // by bytes would put half letters on the label, and these would turn up in the recorded list.
    const std::string s = "Grüße €";
    typist.run(&t, s);
    // The list starts with the current text because run() has already shown "G" before the first
    // frame.
    std::vector<std::string> seen{t.text};
    while (t.text != s) {
        frame();
        // Only changes are recorded, so frames that fall between two typing steps add no
        // duplicates.
        if (seen.back() != t.text) seen.push_back(t.text);
    }
    const std::vector<std::string> expected = {"G", "Gr", "Grü", "Grüß", "Grüße", "Grüße ", "Grüße €"};
    EXPECT_EQ(seen, expected);
}

// The first line has 46 characters and would type for about 1.84 s, the second has 7 and needs
// about 0.28 s. After 3 s both would be over, so a first sequence left running would have written
// its own text over "Coming!".
TEST_F(DialogueTest, TwoLinesSwitchedOnInOneFrameLeaveTheSecond) {
    Dialogue& a = dialogue("LineA", "Time to wake up, the kids are late for school.");
    Dialogue& b = dialogue("LineB", "Coming!");
    a.gameObject().setActive(true);
    b.gameObject().setActive(true);
    EXPECT_TRUE(open());
    world.runFor(3);
    EXPECT_EQ(line->text, "Coming!");
}

// The first line has 41 characters, about 1.64 s of typing, and is replaced after 0.3 s. The check
// comes 2.3 s after the start, late enough for a sequence that was not stopped to have put the
// long line back.
TEST_F(DialogueTest, LoadDialogueReplacesTheLineBeingTyped) {
    manager->LoadDialogue("A long line that is still being typed out");
    world.runFor(0.3f);
    manager->LoadDialogue("Short");
    world.runFor(2);
    EXPECT_EQ(line->text, "Short");
}

// Both changes are checked with no frame in between, so opening and closing belong to the object
// being switched on and off. One second is far below the panel's own 6 s, so the closing cannot
// come from the timer.
TEST_F(DialogueTest, DialogueObjectOpensThePanelAndClosesItWhenSwitchedOff) {
    Dialogue& d = dialogue("Line", "Hello");
    d.gameObject().setActive(true);
    EXPECT_TRUE(open());
    world.runFor(1);
    EXPECT_TRUE(open()) << "open while the line's object is on";
    d.gameObject().setActive(false);
    EXPECT_FALSE(open());
}

// The first request, made at 0 s, would run out at 6 s. The second comes at 3 s, so a timer that
// survived StopDialog would close the panel 3 s into it. The panel has to stay open to 5.9 s after
// the second request and be closed by about 6.1 s.
TEST_F(DialogueTest, ShowStopShowKeepsThePanelOpenTheFullSecondRequest) {
    manager->ShowDialoguePanel();
    EXPECT_TRUE(open());
    world.runFor(2);
    manager->StopDialog();
    EXPECT_FALSE(open());
    world.runFor(1);
    manager->ShowDialoguePanel();
    const double second = now();
    EXPECT_TRUE(open());
    while (now() - second < 5.9) {
        frame();
        // ASSERT leaves the test at the first early close. EXPECT would report the same failure
        // again on each remaining frame.
        ASSERT_TRUE(open()) << "closed early at " << now() - second << " s";
    }
    world.runFor(0.2f);
    EXPECT_FALSE(open());
}

// Here no StopDialog comes between the requests, so the new request itself must cancel the old
// timer. The requests are at 0 s and 4 s: the panel is still open at 9.8 s and closed at 10.2 s,
// around 4 + 6 = 10 s.
TEST_F(DialogueTest, ARepeatedShowRequestAlsoGetsItsFullSixSeconds) {
    manager->ShowDialoguePanel();
    world.runFor(4);
    manager->ShowDialoguePanel();
    world.runFor(5.8f);
    EXPECT_TRUE(open()) << "the older request must not close it under the newer one";
    world.runFor(0.4f);
    EXPECT_FALSE(open());
}

TEST_F(DialogueTest, ALineSwitchedOffAfterThePanelIsGoneLeavesItAlone) {
    Dialogue& d = dialogue("Line", "Bye");
    d.gameObject().setActive(true);
    destroyImmediate(&panelAnim->gameObject());
    // The capture starts after the panel is destroyed, so it counts just what switching the line
    // off logs.
    log::Capture cap;
    d.gameObject().setActive(false);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
}

// At scene unload every object of the scene goes at once: the line being said is switched off
// while its panel is being destroyed too, and must leave that panel alone (no warning, no error).
TEST_F(DialogueTest, ALineSwitchedOffByItsSceneUnloadingLeavesTheDyingPanelAlone) {
    Dialogue& d = dialogue("Line", "Bye");
    // A manager and panel made after the line: the unload reaches them before the line.
    GameObject& panel = this->panel("LaterPanel");
    // DialogueManager::instance() returns the manager created last, so this one takes over from
    // the fixture's manager.
    auto& later = GameObject::create("LaterDialogues").addComponent<DialogueManager>();
    later.Dialogue = line;
    later.DialoguePanel = &panel;
    d.gameObject().setActive(true);
    frame();
    const int scene = world.activeScene();
    // Another scene is created first, so the world still has one when the line's scene is
    // unloaded.
    world.createScene("Next", -1);
    log::Capture cap;
    world.unloadScene(scene);
    EXPECT_EQ(cap.countLevel(LogLevel::Warning), 0);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
    // The message text is looked for as well as the levels, so a complaint about a destroyed
    // object is noticed even if it is logged as plain information.
    EXPECT_FALSE(cap.contains("does not exist"));
}

// No frame runs after the second manager is added, so a manager takes over the instance while it
// is being created.
TEST_F(DialogueTest, InstanceIsTheManagerCreatedLast) {
    EXPECT_TRUE(DialogueManager::instance() == manager);
    auto& later = GameObject::create("Later").addComponent<DialogueManager>();
    EXPECT_TRUE(DialogueManager::instance() == &later);
}

// ---- objectives ---------------------------------------------------------------------------

struct ObjectivesTest : StoryTest {
    ObjectivesBehaviour* obj = nullptr;
    Animator* anim = nullptr;
    ObjectivesTest() {
        GameObject& p = panel("ObjectivesPanel");
        anim = p.getComponent<Animator>().get();
        obj = &GameObject::create("Objectives").addComponent<ObjectivesBehaviour>();
        obj->objectivesPanel = &p;
        frame();
    }
    // The flag of this panel is "show", while the dialogue panel uses "Open". The names have to
    // match those the behaviours set on their animators.
    bool shown() const { return anim->getBool("show"); }
};

TEST_F(ObjectivesTest, ShownForTenSecondsPerRequest) {
    obj->ShowObjectives();
    EXPECT_TRUE(shown());
    // The two runs end at 9.9 s and 10.1 s, one on each side of the 10 s limit.
    world.runFor(9.9f);
    EXPECT_TRUE(shown());
    world.runFor(0.2f);
    EXPECT_FALSE(shown());
}

// StopObjectives hides the panel and ends the running timer. CloseObjectives hides it but leaves
// the timer going, so the old show can still hide a panel that was opened again in the meantime.
TEST_F(ObjectivesTest, StopEndsTheShowAndCloseLetsItRunOn) {
    obj->ShowObjectives();
    world.runFor(2);
    obj->StopObjectives();
    EXPECT_FALSE(shown());
    obj->ShowObjectives();
    world.runFor(1);
    obj->CloseObjectives();
    EXPECT_FALSE(shown());
    obj->objectivesPanel->getComponent<Animator>()->setBool("show", true);  // someone shows it again
    // One second passed before the close, so this run ends 10.1 s after the request. Without
    // setting the flag by hand above, it would already be false and the late hide could not be
    // seen.
    world.runFor(9.1f);
    EXPECT_FALSE(shown()) << "the running show hides it again when it ends";
}

// ---- tutorials ----------------------------------------------------------------------------

struct TutorialTest : StoryTest {
    TutorialsTextAnimScript* tut = nullptr;
    Text* text = nullptr;
    std::vector<Image*> pages;
    TutorialTest() {
        text = &label("TutorialText");
        GameObject& card = GameObject::create("Tutorial");
        // The card stays off until its fields, buttons and pages are in place, since switching it
        // on starts typing the first text.
        card.setActive(false);
        tut = &card.addComponent<TutorialsTextAnimScript>();
        tut->tutorialsText = text;
        tut->next = &button("Next");
        tut->previous = &button("Previous");
        tut->ContinueBtn = &button("Continue");
        tut->Skip = &button("Skip");
        tut->previous->gameObject().setActive(false);
        tut->ContinueBtn->gameObject().setActive(false);
        // This has to agree with the number of texts and images, because buttonsCount is used as
        // an index into both. The valid pages are 0 to 2.
        tut->maxCount = 3;
        tut->text = {"Swipe to look around.", "Tap to jump.", "Find the kids!"};
        for (int i = 0; i < 3; ++i) {
            GameObject& img = uiObject("Page" + std::to_string(i));
            img.addComponent<Animator>().setController("StoryPanel");
            pages.push_back(&img.addComponent<Image>());
            tut->TutorialsImage.push_back(pages.back());
            img.setActive(i == 0);
        }
        card.setActive(true);
        frame();
    }
    struct Shown {
        int page;
        bool next, previous, cont;
    };
    // Buttons and images are checked before time moves on, so paging must change them within the
    // call. The text is checked last, after typing. Each use advances the world by 1.5 s.
    void expectShown(const Shown& s, const std::string& step) {
        EXPECT_EQ(tut->buttonsCount, s.page) << step;
        EXPECT_EQ(tut->next->gameObject().activeSelf(), s.next) << step << ": next";
        EXPECT_EQ(tut->previous->gameObject().activeSelf(), s.previous) << step << ": previous";
        EXPECT_EQ(tut->ContinueBtn->gameObject().activeSelf(), s.cont) << step << ": continue";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->gameObject().activeSelf(), i == s.page) << step << ": image " << i;
        EXPECT_TRUE(pages[s.page]->getComponent<Animator>()->enabled()) << step;
        // The longest text, "Swipe to look around.", has 21 characters and takes about 0.84 s to
        // type.
        world.runFor(1.5f);
        EXPECT_EQ(text->text, tut->text[s.page]) << step;
    }
};

TEST_F(TutorialTest, PagingShowsAndHidesNextPreviousAndContinue) {
    expectShown({0, true, false, false}, "start");
    struct Step {
        const char* name;
        bool forward;
        Shown after;
    };
    // The steps build on each other and cannot be reordered. Page 1 shows no continue button when
    // reached from page 0, but does when reached from page 2, because the button appears on the
    // last page and is taken away again at page 0.
    const Step steps[] = {
        {"next to 1", true, {1, true, true, false}},
        {"next to 2 (last)", true, {2, false, true, true}},
        {"back to 1", false, {1, false, true, true}},  // stays until page 0
        {"back to 0", false, {0, true, false, false}},
        {"next to 1 again", true, {1, true, true, false}},
    };
    for (const Step& s : steps) {
        // The index is saved before the call because paging changes buttonsCount, and the check
        // below concerns the page just left.
        const int left = tut->buttonsCount;
        if (s.forward) tut->ShowNextTutorial();
        else tut->ShowPreviousTutorial();
        EXPECT_FALSE(pages[left]->getComponent<Animator>()->enabled()) << s.name << ": the page left";
        expectShown(s.after, s.name);
    }
}

TEST_F(TutorialTest, PagingPastTheEndsIsRefusedAndLeavesThePageAlone) {
    log::Capture cap;
    tut->ShowPreviousTutorial();
    EXPECT_EQ(tut->buttonsCount, 0);
    tut->ShowNextTutorial();
    tut->ShowNextTutorial();
    tut->ShowNextTutorial();
    EXPECT_EQ(tut->buttonsCount, 2);
    // One error comes from going back at page 0 and one from the third step forward, which is
    // refused at page 2. The two valid steps log none.
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 2);
    tut->ShowPreviousTutorial();
    EXPECT_EQ(tut->buttonsCount, 1) << "the card still pages normally afterwards";
    EXPECT_TRUE(pages[1]->gameObject().activeSelf());
}

TEST_F(TutorialTest, SwitchingOnAgainTypesPageZeroWithoutMovingTheImages) {
    tut->ShowNextTutorial();
    // The second text has 12 characters and is complete after about 0.48 s. The label therefore
    // holds page 1's text before the card is switched off, which makes the return to page 0's text
    // visible.
    world.runFor(1);
    tut->gameObject().setActive(false);
    tut->gameObject().setActive(true);
    world.runFor(1.5f);
    EXPECT_EQ(tut->buttonsCount, 1);
    EXPECT_EQ(text->text, tut->text[0]);
    EXPECT_TRUE(pages[1]->gameObject().activeSelf());
}

}  // namespace
}  // namespace test
}  // namespace dd
