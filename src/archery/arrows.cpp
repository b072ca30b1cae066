#include "archery/arrows.h"

#include "characters/humanoid.h"
#include "platform/core/content_error.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

namespace dd {

DD_REGISTER(Arrows) {
    t.field("DamageValue", &Arrows::DamageValue);
    t.field("slowdownFactor", &Arrows::slowdownFactor);
    t.field("slowdownLength", &Arrows::slowdownLength);
    t.field("slowmotion", &Arrows::slowmotion);
    t.field("Used", &Arrows::Used);
    t.field("rb", &Arrows::rb, false);
    t.field("comments", &Arrows::comments);
    t.op("DoSlowmotion", &Arrows::DoSlowmotion);
}

namespace {
constexpr int kPlayerLayer = 9;
constexpr int kEnemyLayer = 10;
}  // namespace

void Arrows::setUpLayers() {
    LayerMask::setLayerName(kArrowLayer, "Arrow");
    LayerMask::setLayerName(kArrowSenseLayer, "ArrowSense");
    Physics::ignoreLayerCollision(kArrowLayer, kPlayerLayer);
    Physics::ignoreLayerCollision(kArrowLayer, kEnemyLayer);
    Physics::ignoreLayerCollision(kArrowLayer, kArrowLayer);
    // The sense layer's pair with the enemy layer is deliberately absent from this list:
    // OnTriggerEnter depends on it.
    Physics::ignoreLayerCollision(kArrowSenseLayer, kPlayerLayer);
    Physics::ignoreLayerCollision(kArrowSenseLayer, kArrowLayer);
    Physics::ignoreLayerCollision(kArrowSenseLayer, kArrowSenseLayer);
}

void Arrows::OnEnable() {
    rb = getComponent<Rigidbody>();
    if (!rb) contentError(*this, "rb", "no Rigidbody on the arrow: it cannot stick where it lands");
}

void Arrows::OnTriggerEnter(Collider& other) {
    if (!other.compareTag("Enemy") || Used) return;
    Ref<Humanoid> guard = other.getComponentInParent<Humanoid>();
    // Returning before Used is set lets the arrow pass a dead guard and still hit a living one.
    if (!guard || guard->isDead) return;
    Used = true;
    std::string comment = comments.empty() ? std::string() : comments[Random::range(0, comments.count())];
    guard->Damage(DamageValue, nullptr, comment, false);
    destroy(&gameObject(), 5);
}

void Arrows::OnCollisionEnter(const Collision& collision) {
    if (collision.collider && collision.collider->compareTag("Enemy")) return;
    Used = true;
    if (collision.contactCount() > 0) {
        const ContactPoint& c = collision.getContact(0);
        transform().setPosition(c.point);
        // The contact normal points from the other collider towards the arrow: the arrow's
        // forward goes the other way, into the surface.
        transform().setRotation(Quaternion::lookRotation(-c.normal));
    }
    if (rb) {
        // Takes the arrow away from forces and gravity so it stays in the surface.
        rb->isKinematic = true;
    }
    destroy(&gameObject(), 10);
}

void Arrows::DoSlowmotion() {
    slowmotion = true;
    Time::setTimeScale(slowdownFactor);
    Time::setFixedDeltaTime(Time::timeScale() * 0.02f);
    writtenScale_ = Time::timeScale();
}

bool Arrows::ownsSlowMotion() const { return slowmotion && writtenScale_ >= 0 && Time::timeScale() == writtenScale_; }

void Arrows::Update() {
    if (!slowmotion || writtenScale_ < 0) return;
    if (!ownsSlowMotion()) {
        writtenScale_ = -1;  // another part of the game has set the pace since
        return;
    }
    float s = Time::timeScale() + (1 / slowdownLength) * Time::unscaledDeltaTime();
    s = mathf::clamp(s, 0.0f, 1.0f);
    Time::setTimeScale(s);
    if (s == 1) {
        Time::setFixedDeltaTime(0.02f);
        writtenScale_ = -1;  // fully recovered: nothing of ours is left to undo
    } else {
        writtenScale_ = s;
    }
}

void Arrows::OnDestroy() {
    // Only this arrow's own slow motion is undone: a pause or the failed panel's half speed
    // set after it stays as it is.
    if (!ownsSlowMotion()) return;
    Time::setTimeScale(1);
    Time::setFixedDeltaTime(0.02f);
}

}  // namespace dd
