// GoalCelebration: what a goal looks like. The how-to-play card goes away once a shot is
// decided; on a goal a "GOAL!" banner drops in, the kicker cheers and a celebration camera
// glides from the match camera to a spot in front of him; a save or a miss shows its own
// banner. The camera swings round him rather than through him. While the player keeps goal the computer's goal is his loss, not a cheer: it gets a
// banner of its own, and so does his save. The next turn puts everything back, under a short fade that hides the camera's
// jump behind the new ball. When the level ends, the activity's ending camera, which sits
// above this one, takes over, under the same fade. Depends on core, render, anim, ui, the shot, the goal judge,
// the camera manager and the football activity.
#pragma once
#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace dd {

class GoalCelebration : public Behaviour {
    DD_OBJECT(GoalCelebration, Behaviour)
public:
    /// The celebration camera's object (inactive until a goal); its camera draws above the match camera.
    Ref<GameObject> _camera;
    /// Shown on a goal, and on a save or miss.
    Ref<GameObject> _goalBanner;
    Ref<GameObject> _missBanner;
    /// While the player keeps goal: shown when the computer scores past him, and when he keeps
    /// its shot out. Without them the goal and miss banners stand in.
    Ref<GameObject> _concededBanner;
    Ref<GameObject> _saveBanner;
    /// Full-screen image flashed at a new turn after a shot.
    Ref<Image> _cutFade;
    /// Where the camera ends up: metres in front of the kicker, its height, and how long it glides.
    float distance = 4.0f;
    float height = 1.55f;
    /// The distance on a portrait screen, whose tall view would otherwise be filled by him.
    float portraitDistance = 5.2f;
    /// Height on him the camera looks at: above his chest, so that a banner at the top of the
    /// screen stays clear of his head.
    float aimHeight = 1.35f;
    float glideTime = 1.1f;
    /// The glide swings round the kicker at this many metres at least, so the camera never
    /// passes through him on its way from behind him to in front of him.
    float clearance = 2.4f;
    /// Seconds after the goal before the camera starts to move (the net is seen bulging first).
    float delay = 0.35f;
    float cutFadeTime = 0.35f;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnFinishShoot(bool isGoal, Area area);
    void OnNewTurn();
    bool celebrating() const { return celebrating_; }
    /// True while the player keeps goal against the computer's shot (the view behind the keeper).
    static bool playerKeeping();
    /// True when the camera on screen is the celebration or ending camera and a kicker (the
    /// player's footballer or his ending twin) stands inside its view, head and feet.
    bool kickerInView() const;
    /// Metres between the celebration camera and the kicker's chest at their closest during
    /// the last celebration (-1 before any).
    float closestApproach() const { return closest_; }

private:
    Transform* kicker() const;
    /// The camera's place a fraction k of the way along its glide.
    Vector3 glidePoint(float k) const;
    void setCheer(bool on);
    void hideBanners();
    Connection finish_, reset_, shoot_;
    bool celebrating_ = false;
    bool shot_ = false;
    bool endingShown_ = false;
    float elapsed_ = 0, fade_ = -1, closest_ = -1;
    Vector3 centre_;  // the kicker's feet when the goal went in
    Vector3 fromPos_, toPos_;
    Quaternion fromRot_, toRot_;
};

}  // namespace dd
