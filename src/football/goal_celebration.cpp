#include "football/goal_celebration.h"

#include <algorithm>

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
    t.field("delay", &GoalCelebration::delay);
    t.field("cutFadeTime", &GoalCelebration::cutFadeTime);
    t.property("celebrating", [](GoalCelebration& g) { return g.celebrating(); }, nullptr);
    t.property("kickerInView", [](GoalCelebration& g) { return g.kickerInView(); }, nullptr);
}

namespace {
void show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get(); g && g->activeSelf() != on) g->setActive(on);
}

float smooth(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3 - 2 * k);
}

Camera* cameraOnTop() {
    Camera* top = nullptr;
    for (Camera* c : Camera::allCameras())
        if (!top || c->depth >= top->depth) top = c;
    return top;
}

bool inView(const Camera& cam, const Transform& who) {
    const Vector3 feet = who.position() + Vector3(0, 0.1f, 0), head = who.position() + Vector3(0, 1.75f, 0);
    for (const Vector3& p : {feet, head}) {
        const Vector3 v = cam.worldToViewportPoint(p);
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
    }
    return true;
}
}  // namespace

void GoalCelebration::Start() {
    finish_ = GoalDetermine::EventFinishShoot.connect([this](bool goal, Area area) { OnFinishShoot(goal, area); });
    reset_ = CameraManager::EventReset.connect([this] { OnNewTurn(); });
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
    const Ref<GameObject>& banner = isGoal ? (keeping && _concededBanner ? _concededBanner : _goalBanner)
                                           : (keeping && _saveBanner ? _saveBanner : _missBanner);
    show(banner, true);
    // Only the player's own goals are celebrated.
    if (!isGoal || keeping) return;
    Transform* k = kicker();
    CameraManager* cm = CameraManager::share.get();
    GameObject* cam = _camera.get();
    if (!k || !cam || !cm || !cm->_cameraMain) return;
    setCheer(true);
    celebrating_ = true;
    elapsed_ = 0;
    const Transform& main = cm->_cameraMain->transform();
    fromPos_ = main.position();
    fromRot_ = main.rotation();
    Vector3 forward = k->forward();
    forward.y = 0;
    forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : Vector3::forward();
    // In front of him and a little to his right, looking back at his chest.
    const Vector3 right{forward.z, 0, -forward.x};
    const float d = Screen::width() < Screen::height() ? portraitDistance : distance;
    toPos_ = k->position() + forward * d + right * (d * 0.25f) + Vector3(0, height, 0);
    const Vector3 aim = k->position() + Vector3(0, aimHeight, 0);
    toRot_ = Quaternion::lookRotation(aim - toPos_);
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
    const float dt = Time::unscaledDeltaTime();
    // The level's ending cuts to its own camera: the same short fade softens that cut.
    FootBallGameManager* gm = FootBallGameManager::instance.get();
    const bool ending = gm && gm->EndingCamera && gm->EndingCamera->activeInHierarchy();
    if (ending && !endingShown_ && _cutFade) fade_ = 0;
    endingShown_ = ending;
    if (fade_ >= 0) {
        fade_ += dt;
        const float k = cutFadeTime > 0 ? fade_ / cutFadeTime : 1.0f;
        if (Image* f = _cutFade.get()) f->color.a = 0.85f * (1 - smooth(k));
        if (k >= 1) fade_ = -1;
    }
    if (!celebrating_) return;
    GameObject* cam = _camera.get();
    if (!cam) return;
    elapsed_ += dt;
    const float k = smooth(glideTime > 0 ? (elapsed_ - delay) / glideTime : 1.0f);
    cam->transform().setPosition(Vector3::lerp(fromPos_, toPos_, k));
    cam->transform().setRotation(Quaternion::slerp(fromRot_, toRot_, k));
}

bool GoalCelebration::kickerInView() const {
    Camera* top = cameraOnTop();
    if (!top) return false;
    GameObject* ending = nullptr;
    FootBallGameManager* gm = FootBallGameManager::instance.get();
    if (gm) ending = gm->EndingCamera.get();
    const bool celebrationCam = (_camera && &top->gameObject() == _camera.get()) || (ending && &top->gameObject() == ending);
    if (!celebrationCam) return false;
    if (Transform* k = kicker(); k && inView(*top, *k)) return true;
    if (gm)
        for (auto& twin : gm->AnimatingCharacters)
            if (GameObject* g = twin.get(); g && g->activeInHierarchy() && inView(*top, g->transform())) return true;
    return false;
}

}  // namespace dd
