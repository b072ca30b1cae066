#include "vehicles/car.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

namespace dd {

DD_REGISTER(Car) {
    t.field("maxSpeed", &Car::maxSpeed);
    t.field("reverseSpeed", &Car::reverseSpeed);
    t.field("acceleration", &Car::acceleration);
    t.field("brakeDeceleration", &Car::brakeDeceleration);
    t.field("coastDeceleration", &Car::coastDeceleration);
    t.field("steerAngle", &Car::steerAngle);
    t.field("wheelBase", &Car::wheelBase);
    t.field("crashSpeed", &Car::crashSpeed);
    t.field("driver", &Car::driver);
    t.field("exitPoint", &Car::exitPoint);
    t.field("OnCrash", &Car::OnCrash);
    t.field("OnGetIn", &Car::OnGetIn);
    t.field("OnGetOut", &Car::OnGetOut);
    t.field("throttle", &Car::throttle);
    t.field("brake", &Car::brake);
    t.field("steer", &Car::steer);
    t.field("driving", &Car::driving);
    t.field("crashes", &Car::crashes);
    t.property("speed", &Car::speed, nullptr);
    t.op("GetIn", &Car::GetIn);
    t.op("GetOut", &Car::GetOut);
    t.op("Stop", &Car::Stop);
}

void Car::Awake() {
    body_ = getComponent<Rigidbody>();
    // A car rolls on its wheels: it never tips over or spins from a knock, and its body slides
    // on the road without friction (the model above does the rolling and the braking).
    if (Rigidbody* rb = body_.get()) rb->constraints = RigidbodyConstraints::FreezeRotation;
    for (const Ref<Collider>& c : getComponents<Collider>()) {
        c->material.dynamicFriction = c->material.staticFriction = 0;
        c->material.frictionCombine = PhysicMaterialCombine::Minimum;
    }
}

void Car::FixedUpdate() {
    Rigidbody& rb = *body_;
    const float dt = Time::fixedDeltaTime();
    const Vector3 fwd = transform().forward();
    // Whatever the world did to the car (a wall, a kerb) counts: the model never outruns the body.
    const float actual = Vector3::dot(rb.velocity(), fwd);
    if (std::fabs(actual) < std::fabs(speed_)) speed_ = actual;

    const float gas = driving ? mathf::clamp01(throttle) : 0.0f;
    const float stop = driving ? mathf::clamp01(brake) : 1.0f;
    const float wheel = driving ? mathf::clamp(steer, -1.0f, 1.0f) : 0.0f;
    if (gas > 0 && speed_ < -0.2f) {
        speed_ = mathf::moveTowards(speed_, 0, brakeDeceleration * gas * dt);
    } else if (gas > 0) {
        const float room = 1.0f - 0.6f * mathf::clamp01(speed_ / maxSpeed);
        speed_ += acceleration * gas * room * dt;
    } else if (stop > 0 && speed_ > 0.2f) {
        speed_ = mathf::moveTowards(speed_, 0, brakeDeceleration * stop * dt);
    } else if (stop > 0 && driving) {
        speed_ -= acceleration * 0.6f * stop * dt;  // held at a standstill: back up
    } else {
        speed_ = mathf::moveTowards(speed_, 0, (driving ? coastDeceleration : brakeDeceleration) * dt);
    }
    speed_ = mathf::clamp(speed_, -reverseSpeed, maxSpeed);

    // A bicycle model: the turn rate is the speed over the wheel base times the wheels' angle.
    const float yawRate = speed_ / wheelBase * std::tan(wheel * steerAngle * mathf::Deg2Rad) * mathf::Rad2Deg;
    const Quaternion turned = Quaternion::euler(0, yawRate * dt, 0) * transform().rotation();
    rb.MoveRotation(turned);
    const Vector3 v = turned * Vector3::forward() * speed_;
    rb.setVelocity({v.x, rb.velocity().y, v.z});
}

void Car::OnCollisionEnter(const Collision& collision) {
    // The road under the wheels is no crash; only what the car runs into is.
    for (const ContactPoint& c : collision.contacts)
        if (c.normal.y > 0.6f) return;
    // What counts is how hard the car runs into the thing, not how fast it slides along it: a
    // scrape down a parked car's side is a knock, a nose into its door a crash.
    Vector3 n = Vector3::zero();
    for (const ContactPoint& c : collision.contacts) n = n + c.normal;
    n.y = 0;
    const Vector3 rel = collision.relativeVelocity;
    const float impact = n.sqrMagnitude() > 1e-6f ? std::fabs(Vector3::dot(rel, n.normalized()))
                                                   : std::sqrt(rel.x * rel.x + rel.z * rel.z);
    speed_ *= 0.3f;
    if (!driving || impact < crashSpeed) return;
    crashes += 1;
    speed_ = 0;
    if (Rigidbody* rb = body_.get()) rb->setVelocity({0, rb->velocity().y, 0});
    log::info("Car crashed into " + (collision.gameObject ? collision.gameObject->name() : std::string("something")));
    OnCrash.invoke();
}

void Car::GetIn() {
    // The driver rides along at the wheel: whatever follows him (the map's icon, the traffic
    // that keeps round him) follows the car.
    if (GameObject* d = driver.get()) {
        driverParent_ = d->transform().parent() ? Ref<Transform>(*d->transform().parent()) : Ref<Transform>();
        d->setActive(false);
        d->transform().setParent(&transform(), false);
        d->transform().setLocalPosition({-0.4f, 0.2f, 0.1f});
        d->transform().setLocalRotation(Quaternion::identity());
    }
    driving = true;
    OnGetIn.invoke();
}

void Car::GetOut() {
    Stop();
    driving = false;
    throttle = brake = steer = 0;
    if (GameObject* d = driver.get()) {
        if (d->transform().parent() == &transform()) d->transform().setParent(driverParent_.get(), true);
        if (Transform* at = exitPoint.get()) {
            d->transform().setPosition(at->position());
            d->transform().setRotation(at->rotation());
        }
        d->setActive(true);
    }
    OnGetOut.invoke();
}

void Car::Stop() {
    speed_ = 0;
    if (Rigidbody* rb = body_.get()) rb->setVelocity({0, rb->velocity().y, 0});
}

}  // namespace dd
