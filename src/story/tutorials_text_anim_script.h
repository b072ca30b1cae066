// TutorialsTextAnimScript: a paged tutorial card. Each page has a text, typed into the
// label, and an image with its own animation controller; next / previous / continue are
// shown and hidden so that only valid pages can be reached. Depends on dd_core, dd_ui, dd_anim.
#pragma once
#include <string>

#include "platform/core/list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace dd {

class TutorialsTextAnimScript : public Behaviour {
    DD_OBJECT(TutorialsTextAnimScript, Behaviour)
public:
    Ref<Text> tutorialsText;
    Ref<Button> next;
    Ref<Button> previous;
    Ref<Button> ContinueBtn;
    Ref<Button> Skip;
    List<std::string> text;
    List<Ref<Image>> TutorialsImage;
    /// The page shown, from 0.
    int buttonsCount = 0;
    /// Number of pages.
    int maxCount = 0;

    void OnEnable() override;
    /// Pages forward.
    void ShowNextTutorial();
    /// Pages back.
    void ShowPreviousTutorial();
    /// Types t into tutorialsText, replacing the text being typed.
    void SetTutorialsText(const std::string& t);
    /// Does nothing.
    void SkipTutorials() {}

private:
    bool validPage(int page, const char* op) const;
    void leavePage();
    void enterPage();
    Coroutine typing_;
};

}  // namespace dd
