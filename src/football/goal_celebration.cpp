/*
 * Stages the aftermath of a shot from three events: the kick marks that a shot was taken, the
 * judge's verdict picks a banner and may start the celebration, and the turn reset clears both. A
 * celebration stores the start and end poses of the camera and the kicker's position, and Update
 * then moves the camera between them frame by frame. Update also runs the cut fade, which works
 * independently of the celebration. In fade_, 0 or more means a fade is running and -1 means idle.
 */
#include "football/goal_celebration.h"

#include <algorithm>
#include <cmath>

#include "football/camera_manager.h"
#include "football/foot_ball_game_manager.h"
#include "football/goal_determine.h"
#include "football/shoot.h"
#include "football/shooter_figure.h"
#include "football/switch_camera.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace dd {

DD_REGISTER(GoalCelebration) {
    t.field("_camera", &GoalCelebration::_camera);
    t.field("_goalBanner", &GoalCelebration::_goalBanner);
    t.field("_missBanner", &GoalCelebration::_missBanner);
    t.field("_concededBanner", &GoalCelebration::_concededBanner);
    t.field("_saveBanner", &GoalCelebration::_saveBanner);
    t.field("_cutFade", &GoalCelebration::_cutFade);
    t.field("distance", &GoalCelebration::distance);
    t.field("height", &GoalCelebration::height);
    t.field("portraitDistance", &GoalCelebration::portraitDistance);
    t.field("aimHeight", &GoalCelebration::aimHeight);
    t.field("glideTime", &GoalCelebration::glideTime);
    t.field("clearance", &GoalCelebration::clearance);
    t.field("delay", &GoalCelebration::delay);
    t.field("cutFadeTime", &GoalCelebration::cutFadeTime);
    // These three are registered with no setter, as they are worked out from the celebration's
    // state.
    t.property("celebrating", [](GoalCelebration& g) { return g.celebrating(); }, nullptr);
    t.property("kickerInView", [](GoalCelebration& g) { return g.kickerInView(); }, nullptr);
    t.property("closestApproach", [](GoalCelebration& g) { return g.closestApproach(); }, nullptr);
}

namespace {
void show(const Ref<GameObject>& go, bool on) {
    // setActive is called only on a real change, so repeated calls do not switch the object again.
    if (GameObject* g = go.get(); g && g->activeSelf() != on) g->setActive(on);
}

float smooth(float k) {
    // The clamp lets callers pass values outside 0 to 1, such as the negative progress during the
    // delay. The curve starts and ends at rest: 0.25 gives about 0.16 and 0.5 gives 0.5.
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3 - 2 * k);
}

Camera* cameraOnTop() {
    Camera* top = nullptr;
    // With equal depths the later camera in the list wins; with no cameras the result is null.
    for (Camera* c : Camera::allCameras())
        if (!top || c->depth >= top->depth) top = c;
    return top;
}

bool inView(const Camera& cam, const Transform& who) {
    // Feet and head are fixed heights above the object's position, 0.1 and 1.75, so its scale
    // plays no part.
    const Vector3 feet = who.position() + Vector3(0, 0.1f, 0), head = who.position() + Vector3(0, 1.75f, 0);
    for (const Vector3& p : {feet, head}) {
        const Vector3 v = cam.worldToViewportPoint(p);
        // A point behind the camera can still have x and y within 0 to 1, so z has to be tested
        // too.
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
    }
    return true;
}
}  // namespace

void GoalCelebration::Start() {
    finish_ = GoalDetermine::EventFinishShoot.connect([this](bool goal, Area area) { OnFinishShoot(goal, area); });
    reset_ = CameraManager::EventReset.connect([this] { OnNewTurn(); });
    // Remembered until the next reset, so that a reset without a kick before it does not trigger
    // the fade.
    shoot_ = Shoot::EventShoot.connect([this] { shot_ = true; });
    show(_camera, false);
    hideBanners();
    if (Image* f = _cutFade.get()) f->color.a = 0;
}

bool GoalCelebration::playerKeeping() {
    SwitchCamera* view = SwitchCamera::share.get();
    return view && !view->IsFront();
}

void GoalCelebration::hideBanners() {
    for (const Ref<GameObject>* b : {&_goalBanner, &_missBanner, &_concededBanner, &_saveBanner}) show(*b, false);
}

void GoalCelebration::OnDestroy() {
    finish_.disconnect();
    reset_.disconnect();
    shoot_.disconnect();
}

Transform* GoalCelebration::kicker() const {
    // Searched afresh on each call, so nothing is held on to if the shooter's figure is replaced
    // or switched off. The first active one found is used.
    for (auto& s : findObjectsOfType<ShooterFigure>())
        if (s->isActiveAndEnabled()) return &s->transform();
    return nullptr;
}

void GoalCelebration::setCheer(bool on) {
    if (Transform* k = kicker())
        if (auto anim = k->gameObject().getComponent<Animator>()) anim->setBool("Celebrate", on);
}

void GoalCelebration::OnFinishShoot(bool isGoal, Area) {
    // The card has said its piece once a shot is decided.
    if (FootBallGameManager* gm = FootBallGameManager::instance.get())
        if (GameObject* card = gm->TutorialsPanel.get()) card->setActive(false);
    // Behind the goal he is the keeper: the computer's goal is conceded, its miss his save.
    const bool keeping = playerKeeping();
    // The special keeper banners are used only when they are set; otherwise the goal or miss
    // banner stands in.
    const Ref<GameObject>& banner = isGoal ? (keeping && _concededBanner ? _concededBanner : _goalBanner)
                                           : (keeping && _saveBanner ? _saveBanner : _missBanner);
    show(banner, true);
    // Only the player's own goals are celebrated.
    if (!isGoal || keeping) return;
    Transform* k = kicker();
    CameraManager* cm = CameraManager::share.get();
    GameObject* cam = _camera.get();
    // Without a kicker or either camera the banner still shows, but there is no cheer and no
    // glide.
    if (!k || !cam || !cm || !cm->_cameraMain) return;
    setCheer(true);
    celebrating_ = true;
    elapsed_ = 0;
    const Transform& main = cm->_cameraMain->transform();
    // Starting from the match camera's own pose makes the switch between cameras invisible.
    fromPos_ = main.position();
    fromRot_ = main.rotation();
    Vector3 forward = k->forward();
    forward.y = 0;
    // Flattened to the ground so his tilt does not raise or lower the camera; if nothing is left
    // after flattening, the world's forward is used.
    forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : Vector3::forward();
    // In front of him and a little to his right, looking back at his chest.
    const Vector3 right{forward.z, 0, -forward.x};
    const float d = Screen::width() < Screen::height() ? portraitDistance : distance;
    // With a distance of 4 the camera ends 4 metres ahead and 1 metre to the side; the portrait
    // 5.2 gives 1.3 to the side.
    toPos_ = k->position() + forward * d + right * (d * 0.25f) + Vector3(0, height, 0);
    const Vector3 aim = k->position() + Vector3(0, aimHeight, 0);
    toRot_ = Quaternion::lookRotation(aim - toPos_);
    centre_ = k->position();
    // Marks that no distance has been measured yet; Update replaces it with the first one.
    closest_ = -1;
    // The pose is set before activation so the camera never draws from where the last celebration
    // left it.
    cam->transform().setPosition(fromPos_);
    cam->transform().setRotation(fromRot_);
    cam->setActive(true);
}

void GoalCelebration::OnNewTurn() {
    if (celebrating_) setCheer(false);
    celebrating_ = false;
    show(_camera, false);
    hideBanners();
    if (shot_ && _cutFade) fade_ = 0;
    shot_ = false;
}

void GoalCelebration::Update() {
    // Unscaled time keeps the fade and glide running at normal speed when the game's time scale
    // changes.
    const float dt = Time::unscaledDeltaTime();
    // The level's ending cuts to its own camera: the same short fade softens that cut.
    FootBallGameManager* gm = FootBallGameManager::instance.get();
    const bool ending = gm && gm->EndingCamera && gm->EndingCamera->activeInHierarchy();
    // Only the frame on which the ending camera first becomes active starts the fade; endingShown_
    // stops it restarting on later frames.
    if (ending && !endingShown_ && _cutFade) fade_ = 0;
    endingShown_ = ending;
    if (fade_ >= 0) {
        fade_ += dt;
        // A fade time of zero or less finishes in a single step rather than dividing by zero.
        const float k = cutFadeTime > 0 ? fade_ / cutFadeTime : 1.0f;
        // Opacity falls from 0.85 to 0, passing 0.425 halfway through.
        if (Image* f = _cutFade.get()) f->color.a = 0.85f * (1 - smooth(k));
        if (k >= 1) fade_ = -1;
    }
    if (!celebrating_) return;
    GameObject* cam = _camera.get();
    if (!cam) return;
    elapsed_ += dt;
    // With a delay of 0.35 and a glide of 1.1, 0.9 seconds after the goal is halfway. Before the
    // delay has passed the value is negative, and smooth holds it at 0.
    const float k = smooth(glideTime > 0 ? (elapsed_ - delay) / glideTime : 1.0f);
    const Vector3 at = glidePoint(k);
    cam->transform().setPosition(at);
    // The view turns from the match camera's to him early on and keeps him framed, so the
    // swing round him reads as one move towards his face.
    const Vector3 aim = centre_ + Vector3(0, aimHeight, 0);
    const Quaternion look = (aim - at).sqrMagnitude() > 1e-6f ? Quaternion::lookRotation(aim - at) : toRot_;
    // The turn is complete at k = 0.4, since 0.4 * 2.5 = 1; from there the camera looks straight
    // at him. At the end the stored rotation is used exactly.
    cam->transform().setRotation(k >= 1 ? toRot_ : Quaternion::slerp(fromRot_, look, smooth(k * 2.5f)));
    if (Transform* kick = kicker()) {
        // Measured to where the kicker stands now, while the path itself stays round centre_,
        // where he stood at the goal.
        const float d = Vector3::distance(at, kick->position() + Vector3(0, 1.2f, 0));
        closest_ = closest_ < 0 ? d : std::min(closest_, d);
    }
}

Vector3 GoalCelebration::glidePoint(float k) const {
    // Round the kicker: the bearing from him turns the short way from the start to the end and
    // the distance and height ease between the two; a start or end nearer than the clearance
    // bows the path out to it in between, the ends staying where they are.
    const Vector3 from = fromPos_ - centre_, to = toPos_ - centre_;
    const float a0 = std::atan2(from.x, from.z), a1 = std::atan2(to.x, to.z);
    // Bearings are measured from the z axis. From 170 to -170 degrees the raw difference is -340,
    // which the loops below turn into +20, the short way round.
    float turn = a1 - a0;
    while (turn > mathf::PI) turn -= 2 * mathf::PI;
    while (turn < -mathf::PI) turn += 2 * mathf::PI;
    const float r0 = std::sqrt(from.x * from.x + from.z * from.z), r1 = std::sqrt(to.x * to.x + to.z * to.z);
    // The sine is 0 at both ends and 1 in the middle. With radii 1 and 4 and a clearance of 2.4,
    // halfway gives 2.5 + 1.4 = 3.9; when both radii reach the clearance, nothing is added.
    const float r = r0 + (r1 - r0) * k + std::max(0.0f, clearance - std::min(r0, r1)) * std::sin(mathf::PI * k);
    const float a = a0 + turn * k;
    return centre_ + Vector3(std::sin(a) * r, from.y + (to.y - from.y) * k, std::cos(a) * r);
}

bool GoalCelebration::kickerInView() const {
    Camera* top = cameraOnTop();
    if (!top) return false;
    GameObject* ending = nullptr;
    FootBallGameManager* gm = FootBallGameManager::instance.get();
    if (gm) ending = gm->EndingCamera.get();
    // Each camera is compared only if it is set, so a missing one cannot match. Under the match
    // camera the answer is false even if the kicker is visible.
    const bool celebrationCam = (_camera && &top->gameObject() == _camera.get()) || (ending && &top->gameObject() == ending);
    if (!celebrationCam) return false;
    if (Transform* k = kicker(); k && inView(*top, *k)) return true;
    if (gm)
        for (auto& twin : gm->AnimatingCharacters)
            if (GameObject* g = twin.get(); g && g->activeInHierarchy() && inView(*top, g->transform())) return true;
    return false;
}

}  // namespace dd
