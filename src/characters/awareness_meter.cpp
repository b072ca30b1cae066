/*
 * Awareness is worked out in two stages. A coroutine samples the guard's surroundings at a fixed
 * period and writes level; Update then eases shown_ towards level and switches the icons over the
 * guard's head. The guard's own Detect flag overrides the geometry, and its changes start the
 * timers for the "!" and the shrug. Turning the meter off zeroes level, but the "?" and the shrug
 * do not depend on that switch.
 */
#include "characters/awareness_meter.h"

#include <algorithm>
#include <cmath>

#include "characters/enemy.h"
#include "platform/app/settings.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics.h"

namespace dd {

DD_REGISTER(AwarenessMeter) {
    t.field("Meter", &AwarenessMeter::Meter);
    t.field("Fill", &AwarenessMeter::Fill);
    t.field("Alert", &AwarenessMeter::Alert);
    t.field("Searching", &AwarenessMeter::Searching);
    t.field("Shrug", &AwarenessMeter::Shrug);
    t.field("RangeMargin", &AwarenessMeter::RangeMargin);
    t.field("EdgeAngle", &AwarenessMeter::EdgeAngle);
    t.field("EdgeFillTime", &AwarenessMeter::EdgeFillTime);
    t.field("EmptyTime", &AwarenessMeter::EmptyTime);
    t.field("AlertTime", &AwarenessMeter::AlertTime);
    t.field("ShrugTime", &AwarenessMeter::ShrugTime);
    t.field("on", &AwarenessMeter::on);
    t.field("level", &AwarenessMeter::level, false);
    t.property("shown", &AwarenessMeter::shown, nullptr);
}

namespace {
// show() runs every frame, so setActive is called only when the state really changes.
void shownIf(const Ref<GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->setActive(on);
}
// The meter looks as often as the guard does.
constexpr float kSamplePeriod = 0.1f;
}  // namespace

void AwarenessMeter::Awake() { guard_ = getComponent<Enemy>(); }

void AwarenessMeter::Start() {
    // The setting can only turn the meter off; one already off in its own data stays off.
    on = on && Settings::getBool("mission.awarenessMeter", true);
    if (!guard_) guard_ = getComponent<Enemy>();
}

void AwarenessMeter::OnEnable() { StartCoroutine(sampleLoop()); }

Co AwarenessMeter::sampleLoop() {
    while (true) {
        co_await Seconds{kSamplePeriod};
        sample(kSamplePeriod);
    }
}

void AwarenessMeter::sample(float dt) {
    Enemy* g = guard_.get();
    if (!g || !on || g->isDead) {
        level = 0;
        edge_ = 0;
        return;
    }
    if (g->Detect) {
        level = 1;
        // The time gathered at the cone's side is dropped, so once the guard loses him the level
        // falls from 1 without it.
        edge_ = 0;
        return;
    }
    const Transform& me = g->transform();
    const Vector3 from = me.position();
    const float reach = std::max(g->viewRadius, 0.01f);
    // With a viewRadius of 10 and a RangeMargin of 0.5, far is 15. The lower limits here and below
    // keep the later divisions away from zero.
    const float far = reach * (1 + std::max(RangeMargin, 0.01f));
    const float half = g->viewAngle * 0.5f;
    const float band = std::max(EdgeAngle, 0.01f);
    float want = 0;   // inside the cone's angle: how near its reach he is
    float edge = -1;  // at its side: how near the cone he is (-1: not there)
    const Physics::QueryBatch batch;
    for (const Ref<Collider>& c : Physics::overlapSphere(from, far, g->targetMask.value)) {
        if (!c) continue;
        const Vector3 to = c->transform().position() - from;
        const float d = to.magnitude();
        // A collider almost on the guard's own position has no usable direction, and dividing by d
        // would fail.
        if (d >= far || d < 1e-4f) continue;
        const Vector3 dir = to / d;
        const float angle = Vector3::angle(me.forward(), dir);
        if (angle >= half + band) continue;
        // Behind cover he is safe, as he is from sight itself (the same raised ray).
        if (Physics::raycast(from + Vector3::up() * g->RayCastOffSet, dir, d, g->obstacleMask.value)) continue;
        // Full inside the reach, then fading to 0 at far. With reach 10 and far 15, a distance of
        // 12 gives 1 - 2/5 = 0.6.
        const float nearness = d <= reach ? 1.0f : 1.0f - (d - reach) / (far - reach);
        if (angle < half) want = std::max(want, nearness);
        else edge = std::max(edge, nearness * (1.0f - (angle - half) / band));
    }
    const float empty = std::max(EmptyTime, 0.01f);
    // Closeness to the cone sets the filling speed, never below a twentieth of full speed. At edge
    // 1 and an EdgeFillTime of 1.6, a 0.1 s sample adds 0.0625, so 16 samples fill it.
    if (edge >= 0) edge_ = std::min(1.0f, edge_ + dt / std::max(EdgeFillTime, 0.01f) * std::max(edge, 0.05f));
    else edge_ = std::max(0.0f, edge_ - dt / empty);
    const float target = std::max(want, edge_) * kTop;
    // Rises at once but falls by at most dt / empty, about 0.067 per sample with an EmptyTime of
    // 1.5.
    level = target >= level ? target : std::max(target, level - dt / empty);
}

void AwarenessMeter::Update() {
    if (Enemy* g = guard_.get()) show(*g, Time::deltaTime());
}

void AwarenessMeter::show(Enemy& g, float dt) {
    const bool hunting = g.Detect && !g.isDead;
    // Both timers start on the change of hunting, not while it lasts. A guard that dies during the
    // hunt gives no shrug, and a new hunt cancels one in progress.
    if (hunting && !wasHunting_) alertLeft_ = AlertTime;
    if (!hunting && wasHunting_ && !g.isDead) shrugLeft_ = ShrugTime;
    wasHunting_ = hunting;
    alertLeft_ = std::max(0.0f, alertLeft_ - dt);
    shrugLeft_ = hunting ? 0.0f : std::max(0.0f, shrugLeft_ - dt);
    // Climbs by up to 4 per second, so 0 to 0.9 takes about 0.23 s, and sinks at the emptying
    // rate.
    shown_ = level > shown_ ? std::min(level, shown_ + dt * 4) : std::max(level, shown_ - dt / std::max(EmptyTime, 0.01f));

    // Nothing over the head of a guard the player cannot see.
    const bool view = g.inPlayersView() && !g.isDead;
    const bool alert = on && view && alertLeft_ > 0;
    const bool shrug = view && shrugLeft_ > 0;
    shownIf(Alert, alert);
    // The "?" waits until the "!" has run out.
    shownIf(Searching, view && !alert && g.searching());
    shownIf(Shrug, shrug);
    const bool meter = on && view && !hunting && !shrug && shown_ > 0.02f;
    shownIf(Meter, meter);
    if (meter && Fill) {
        Fill->fillAmount = shown_ / kTop * 0.92f + 0.04f;  // a sliver shows from the start, the top waits for "!"
        // Amber while it wonders, hot red just before it sees him.
        const float heat = mathf::clamp01((shown_ - 0.35f) / (kTop - 0.35f));
        // Heat is 0 up to a shown_ of 0.35 and 1 at kTop; 0.625 lies halfway, at 0.5, and above
        // that the pulse begins.
        Fill->color = Color::lerp(Color(1.0f, 0.82f, 0.2f, 1), Color(1.0f, 0.3f, 0.18f, 1), heat);
        const float pulse = heat > 0.5f ? 0.07f * std::sin(Time::time() * 14) * heat : 0.0f;
        Meter->transform().setLocalScale(Vector3::one() * (1 + pulse));
    }
}

}  // namespace dd
