// PracticeReadout: the practice scenes' settings panel in the player's words. The tuning
// panels keep their own labels (two-digit metres, four-decimal offsets); this writes what a
// player reads beside each slider — the ball's speed in km/h, how far out and how far to the
// side it lies, the keeper's level ("You" when the player keeps goal), the computer's bend
// and aim in percent, and which way its last shot bent. Every row shows from the first frame,
// and the sliders open where the values stand.
// Depends on core, ui, the shot, the AI shooter and the keeper.
#pragma once
#include <string>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class PracticeReadout : public Behaviour {
    DD_OBJECT(PracticeReadout, Behaviour)
public:
    /// The value labels, one per row; a missing one is skipped.
    Ref<Text> speedText, distanceText, sideText, limitText;
    Ref<Text> keeperLevelText, predictText, reachText;
    Ref<Text> curveLevelText, difficultyText, lastBendText;
    /// The rows' panel and sliders: each time the panel opens the sliders are moved to where
    /// the values stand (without running their handlers), so knob and words agree.
    Ref<GameObject> panel;
    Ref<Slider> speedSlider, distanceSlider, sideSlider, limitSlider, predictSlider, reachSlider, curveLevelSlider,
        difficultySlider;

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// The words for each kind of value.
    static std::string speed(float metresPerSecond);
    static std::string distance(float ballZ);
    static std::string side(float ballX);
    static std::string keeperLevel(int level, int levels);
    static std::string percent(float fraction);
    static std::string bend(float offset);

    /// Moves the sliders to the current values.
    void SyncSliders();

private:
    Connection curve_;
    bool panelShown_ = false;
    bool bent_ = false;
    float lastBend_ = 0;
};

}  // namespace dd
