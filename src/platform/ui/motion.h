// Interface motion and orientation: panels that fade or slide in when shown (UiTransition),
// a short floating message for rewards such as "+200" (Toast), and the second layout an
// element takes on a portrait screen (OrientationLayout). All run on unscaled time, so they
// play while the game is paused. Depends on dd_core, ui (canvas, rect transform, graphics),
// dd_render (Screen, Camera).
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace dd {

enum class TransitionKind { Fade, SlideUp, SlideDown, SlideLeft, SlideRight };
DD_ENUM(TransitionKind, {"Fade", 0}, {"SlideUp", 1}, {"SlideDown", 2}, {"SlideLeft", 3}, {"SlideRight", 4})

/// Each time its object is shown, fades it in from transparent and, for the slides, moves it
/// in from `distance` units away, easing out over `duration` seconds.
class UiTransition : public Behaviour {
    DD_OBJECT(UiTransition, Behaviour)
public:
    TransitionKind kind = TransitionKind::SlideUp;
    float duration = 0.28f;
    float distance = 70;
    /// Seconds before it starts moving (staggers the cards of one screen).
    float delay = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// True while it is still moving.
    bool playing() const { return elapsed_ >= 0; }
    /// Jumps to the end.
    void finish();

private:
    void apply(float k);
    Ref<CanvasGroup> group_;
    float elapsed_ = -1;
    Vector2 applied_{0, 0};  // the offset now added to the anchored position
};

/// A message that rises and fades out over its object's place: Show("+200").
class Toast : public Behaviour {
    DD_OBJECT(Toast, Behaviour)
public:
    /// The label it writes; the first Text below it when empty.
    Ref<Text> label;
    float duration = 1.4f;
    /// How far it rises while it shows, in canvas units.
    float rise = 90;
    /// Shown each time the object is switched on, when not empty (a result card's reward).
    std::string showOnEnable;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Show(const std::string& text);
    bool showing() const { return elapsed_ >= 0; }

private:
    void apply(float k);
    Ref<CanvasGroup> group_;
    float elapsed_ = -1;
    Vector2 applied_{0, 0};
};

/// What an element changes on a portrait screen (height above width); the authored values
/// are the landscape ones. `rect` switches its rectangle, `place` its local position and
/// rotation; a camera takes `portraitFieldOfView` when set, a canvas scaler the portrait
/// reference resolution and match when set.
class OrientationLayout : public Behaviour {
    DD_OBJECT(OrientationLayout, Behaviour)
public:
    bool rect = false;
    Vector2 portraitAnchorMin{0.5f, 0.5f};
    Vector2 portraitAnchorMax{0.5f, 0.5f};
    Vector2 portraitPivot{0.5f, 0.5f};
    Vector2 portraitAnchoredPosition{0, 0};
    Vector2 portraitSizeDelta{100, 100};
    bool place = false;
    Vector3 portraitPosition{0, 0, 0};
    Vector3 portraitRotation{0, 0, 0};
    float portraitFieldOfView = 0;
    Vector2 portraitReferenceResolution{0, 0};
    float portraitMatch = -1;
    /// Font size of this object's label in portrait (0: unchanged).
    int portraitFontSize = 0;
    /// Alignment of this object's label, or of the label of its child "Text", in portrait.
    bool alignLabel = false;
    TextAnchor portraitAlignment = TextAnchor::MiddleCenter;

    void Awake() override;
    void Update() override;
    /// Applies the layout for the current screen at once.
    void refresh();
    static bool screenIsPortrait();

private:
    void capture();
    void apply(bool portrait);
    bool captured_ = false;
    int applied_ = -1;  // -1 none yet, 0 landscape, 1 portrait
    Vector2 aMin_, aMax_, pivot_, pos_, size_, refRes_;
    Vector3 localPos_, localEuler_;
    float fov_ = 0, match_ = 0;
    int fontSize_ = 0;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    Ref<Text> label_;
};

}  // namespace dd
