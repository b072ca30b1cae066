/*
 * Builds a free-kick wall by moving figures between two lists: _bodiesEditor is the pool and
 * _bodies holds those standing. setWall places figures only while _isWall is set, so
 * setIsWall(true) has to come first. Alpha and uniform changes go through _renderers and do not
 * depend on who is standing.
 */
#include "football/wall.h"

#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/tween/geometry.h"

namespace dd {

DD_REGISTER(Wall) {
    t.staticField("share", &Wall::share, true);
    t.field("_bodiesEditor", &Wall::_bodiesEditor);
    t.field("_bodies", &Wall::_bodies);
    t.field("_poleLeft", &Wall::_poleLeft);
    t.field("_poleRight", &Wall::_poleRight);
    t.field("_isWall", &Wall::_isWall);
    t.field("_renderers", &Wall::_renderers);
    t.property("IsWall", &Wall::IsWall, &Wall::setIsWall);
    t.op("SetActiveWall", &Wall::SetActiveWall);
    t.op("OnToggle_Wall", &Wall::OnToggle_Wall);
    t.op("setWall", &Wall::setWall);
    t.op("setWallAlpha", &Wall::setWallAlpha);
    t.op("setWallUniform", &Wall::setWallUniform);
}

Wall::Wall() = default;
Wall::~Wall() = default;

void Wall::Awake() {
    share = Ref<Wall>(this);
    _bodies = {};
    _isWall = false;
    SetActiveWall(false);
}

void Wall::setIsWall(bool value) {
    _isWall = value;
    SetActiveWall(value);
}

void Wall::SetActiveWall(bool active) {
    for (auto* list : {&_bodies, &_bodiesEditor})
        for (auto& r : *list)
            if (GameObject* go = r.get(); go && go->activeSelf() != active) go->setActive(active);
}

// Leaves _isWall as it was, so the next setWall still follows the flag.
void Wall::OnToggle_Wall(bool value) { SetActiveWall(value); }

float Wall::yawFor(Vector3 ballPosition) {
    const Vector3 d = (Vector3::zero() - ballPosition).normalized();
    // A ball straight in front gives 0. From (10, 0, -10) the direction has an angle of 135
    // degrees, so the yaw is -45: two players, lined up from _poleRight.
    return 90.0f - mathf::atan2(d.z, d.x) * mathf::Rad2Deg;
}

int Wall::playersForYaw(float yawDegrees) {
    const float a = mathf::abs(yawDegrees);
    // Limits are exclusive: exactly 10 degrees already gives 5 players.
    if (a < 10) return 6;
    if (a < 20) return 5;
    if (a < 30) return 4;
    if (a < 40) return 3;
    return 2;
}

void Wall::setWall(Vector3 ballPosition) {
    if (!_isWall) {
        SetActiveWall(false);
        return;
    }
    const float yaw = yawFor(ballPosition);
    const int n = playersForYaw(yaw);
    // The last wall returns to the pool before the draw, so its figures can be picked again.
    for (auto& b : _bodies) _bodiesEditor.push_back(b);
    _bodies.clear();
    for (auto& b : _bodiesEditor)
        if (GameObject* go = b.get()) go->setActive(false);
    // A pool smaller than the wall gives a shorter wall instead of reading past its end.
    for (int i = 0; i < n && !_bodiesEditor.empty(); ++i) {
        const int idx = Random::range(0, _bodiesEditor.count());
        // A drawn figure leaves the pool at once, so one pool entry cannot stand twice in the same
        // wall.
        _bodies.push_back(_bodiesEditor[idx]);
        _bodiesEditor.erase(_bodiesEditor.begin() + idx);
    }
    const Ref<Transform>& near = yaw > 0 ? _poleLeft : _poleRight;
    Vector3 p = Vector3::zero();
    if (near) {
        const Vector3 dir = (near->position() - ballPosition).normalized();
        Vector3 hit;
        // The plane lies across z, 11 ahead of the ball: a ball at z = -20 gives z = -9. With no
        // pole or no intersection, p stays at the origin.
        if (geometry::linePlaneIntersection(hit, ballPosition, dir, Vector3::forward(),
                                            Vector3(0, 0, ballPosition.z + 11.0f)))
            p = hit;
    }
    p.y = 0;
    const float step = 0.5f * mathf::sign(yaw);
    // The line starts one step before the hit point and runs on through it. With yaw 25 and a hit
    // at x = -2, the four players stand at -2.5, -2, -1.5 and -1.
    float x = p.x - step;
    for (auto& b : _bodies) {
        if (GameObject* go = b.get()) {
            go->transform().setPosition(Vector3(x, 0, p.z));
            go->setActive(true);
        }
        // Advances for an empty entry too, which leaves a gap rather than closing the line up.
        x += step;
    }
}

void Wall::setWallAlpha(bool isFront) {
    const float alpha = isFront ? 1.0f : 0.4f;
    for (auto& r : _renderers) {
        RendererComponent* rc = r.get();
        if (!rc) continue;
        List<Ref<Material>> mats = rc->materials();
        if (mats.count() > 2 && mats[2]) mats[2]->setShader(isFront ? "Diffuse" : "Transparent/Diffuse");
        for (int i = 0; i < 3 && i < mats.count(); ++i) {
            if (Material* m = mats[i].get()) {
                Color c = m->color();
                c.a = alpha;
                m->setColor(c);
            }
        }
    }
}

void Wall::setWallUniform(Country country) {
    for (auto& r : _renderers) {
        RendererComponent* rc = r.get();
        if (!rc) continue;
        List<Ref<Material>> mats = rc->materials();
        if (mats.count() > 2 && mats[2]) mats[2]->setMainTexture(uniformTexturePath(country));
        // The upper bound is exclusive, and each slot draws its own number, so two slots of one
        // renderer can differ.
        for (int i = 0; i < 2 && i < mats.count(); ++i)
            if (mats[i]) mats[i]->setMainTexture("Numbers/number" + std::to_string(Random::range(2, 22)));
    }
}

}  // namespace dd
