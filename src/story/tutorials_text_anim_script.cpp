/*
 * Turns the pages of a tutorial card, with buttonsCount as the current page for both the images
 * and the texts. A page turn runs in a fixed order: validPage checks the target, leavePage hides
 * the old image, the index moves, and enterPage shows the new image and starts typing its text.
 * The typing coroutine is kept in typing_ so that a new text can stop the old one.
 */
#include "story/tutorials_text_anim_script.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "story/typing.h"

namespace dd {

DD_REGISTER(TutorialsTextAnimScript) {
    t.field("tutorialsText", &TutorialsTextAnimScript::tutorialsText);
    t.field("next", &TutorialsTextAnimScript::next);
    t.field("previous", &TutorialsTextAnimScript::previous);
    t.field("ContinueBtn", &TutorialsTextAnimScript::ContinueBtn);
    t.field("Skip", &TutorialsTextAnimScript::Skip);
    t.field("text", &TutorialsTextAnimScript::text);
    t.field("TutorialsImage", &TutorialsTextAnimScript::TutorialsImage);
    t.field("buttonsCount", &TutorialsTextAnimScript::buttonsCount);
    t.field("maxCount", &TutorialsTextAnimScript::maxCount);
    t.op("ShowNextTutorial", &TutorialsTextAnimScript::ShowNextTutorial);
    t.op("ShowPreviousTutorial", &TutorialsTextAnimScript::ShowPreviousTutorial);
    t.op("SetTutorialsText", &TutorialsTextAnimScript::SetTutorialsText);
    t.op("SkipTutorials", &TutorialsTextAnimScript::SkipTutorials);
}

// The first text is read directly, so the list needs at least one entry.
void TutorialsTextAnimScript::OnEnable() { SetTutorialsText(text[0]); }

void TutorialsTextAnimScript::SetTutorialsText(const std::string& t) {
    // Without this stop, two typing sequences would write to the same label in turn.
    StopCoroutine(typing_);
    typing_ = StartCoroutine(typeText(tutorialsText, t));
}

// A page outside the card would leave buttonsCount past the end for good (every later
// page turn failing on it), so such a turn is refused before anything changes.
bool TutorialsTextAnimScript::validPage(int page, const char* op) const {
    // The page count and the two lists are authored separately, so the target must fit all three:
    // with maxCount 5 but 4 images, page 4 is refused. The current page is checked too, because
    // leavePage indexes the images with it.
    if (page >= 0 && page < maxCount && page < TutorialsImage.count() && page < text.count() && buttonsCount >= 0 &&
        buttonsCount < TutorialsImage.count())
        return true;
    log::error("TutorialsTextAnimScript on '" + name() + "': " + op + ": no page " + std::to_string(page) + " (" +
               std::to_string(maxCount) + " pages)");
    return false;
}

void TutorialsTextAnimScript::leavePage() {
    // Uses buttonsCount as it stands, so it must run before the index changes.
    Image& img = *TutorialsImage[buttonsCount];
    img.gameObject().setActive(false);
    img.getComponent<Animator>()->setEnabled(false);
}

void TutorialsTextAnimScript::enterPage() {
    Image& img = *TutorialsImage[buttonsCount];
    // The animator is enabled before its object is switched on, so it is ready when the image
    // appears.
    img.getComponent<Animator>()->setEnabled(true);
    img.gameObject().setActive(true);
    SetTutorialsText(text[buttonsCount]);
}

void TutorialsTextAnimScript::ShowNextTutorial() {
    if (!validPage(buttonsCount + 1, "ShowNextTutorial")) return;
    // After a forward turn there is a page to go back to.
    previous->gameObject().setActive(true);
    leavePage();
    buttonsCount += 1;
    enterPage();
    // With maxCount 3, reaching page 2 swaps the next button for the continue button.
    if (buttonsCount == maxCount - 1) {
        next->gameObject().setActive(false);
        ContinueBtn->gameObject().setActive(true);
    }
}

void TutorialsTextAnimScript::ShowPreviousTutorial() {
    if (!validPage(buttonsCount - 1, "ShowPreviousTutorial")) return;
    leavePage();
    buttonsCount -= 1;
    enterPage();
    if (buttonsCount == 0) {
        next->gameObject().setActive(true);
        previous->gameObject().setActive(false);
        ContinueBtn->gameObject().setActive(false);
    }
}

}  // namespace dd
