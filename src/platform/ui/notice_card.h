// Notice card: the game's own card for what the player must know but the game cannot fix, such
// as progress that cannot be saved. A modal card over every screen (dimmed backdrop, a card with
// a coloured ribbon for its title, the text, an OK button); it lives across scene loads, shows
// one notice at a time and the next once OK is pressed. Depends on dd_ui.
#pragma once
#include <deque>
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class Text;

class NoticeCard : public Behaviour {
    DD_OBJECT(NoticeCard, Behaviour)
public:
    /// Shows a notice now, or after the ones already waiting. Builds the card on first use.
    static void show(const std::string& title, const std::string& body);
    /// The card of this run, if one was built.
    static NoticeCard* current();

    /// Hides the notice on show and shows the next one waiting, if any.
    void Dismiss();

    Ref<GameObject> Card;
    Ref<Text> Title;
    Ref<Text> Body;

    void OnDestroy() override;

private:
    void present();
    struct Notice {
        std::string title, body;
    };
    std::deque<Notice> queue_;
};

}  // namespace dd
