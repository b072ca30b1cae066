// Practice targets: an arrow sends a target to a spawn point and counts a target; the
// target's animation opens when it is switched on, closes on request and opens again later.
#include "archery/taget.h"
#include "archery/targets_animator_controller.h"
#include "archery/targets_spawner.h"
#include "range_fixture.h"

namespace dd::test {

TEST_F(RangeTest, APracticeTargetJumpsToASpawnPointOnEveryHit) {
    ArcheryManager& m = activity(9, 9);  // 12 targets
    GameObject& sp = GameObject::create("TargetsSpawner");
    TargetsSpawner& spawnerOfTargets = sp.addComponent<TargetsSpawner>();
    const std::vector<Vector3> points{{-6, 0, 12}, {0, 0, 18}, {6, 0, 12}};
    for (const Vector3& p : points) {
        GameObject& pt = GameObject::create("Point");
        pt.transform().setPosition(p);
        spawnerOfTargets.TargetPoints.push_back(Ref<GameObject>(pt));
    }
    GameObject& target = GameObject::create("Target");
    target.transform().setPosition({0, 0, 10});
    auto& box = target.addComponent<BoxCollider>();
    box.center = {0, 1.2f, 0};
    box.size = {1.3f, 1.3f, 0.2f};
    target.addComponent<Taget>();
    world.stepFrames(1);
    ASSERT_EQ(TargetsSpawner::instance.get(), &spawnerOfTargets);
    std::vector<Ref<GameObject>> arrows;
    for (int hit = 1; hit <= 6; ++hit) {
        const Vector3 at = target.transform().position();
        // Each at another spot of the face: an arrow stuck there would stop the next one.
        const Vector3 spot{0.2f * (hit % 3 - 1), 0.9f + 0.1f * hit, -3};
        arrows.push_back(Ref<GameObject>(arrow(at + spot, {0, 0, 30})));
        world.runFor(0.25f);
        // It sticks where it struck, as arrows do.
        arrows.back()->getComponent<Rigidbody>()->isKinematic = true;
        EXPECT_EQ(m.CurrentTargets, 12 - hit);
        const Vector3 now = target.transform().position();
        bool onAPoint = false;
        for (const Vector3& p : points) onAPoint = onAPoint || now == p;
        EXPECT_TRUE(onAPoint) << "hit " << hit;
    }
    // The arrows are left where they struck.
    for (auto& a : arrows) EXPECT_TRUE(a);
    // Something else touching it counts nothing.
    GameObject& stone = arrow(target.transform().position() + Vector3{0.4f, 1.5f, -3}, {0, 0, 30});
    stone.setTag("Untagged");
    world.runFor(0.25f);
    stone.getComponent<Rigidbody>()->isKinematic = true;
    EXPECT_EQ(m.CurrentTargets, 6);
}

TEST_F(RangeTest, ATargetOpensWhenSwitchedOnClosesAndReopensTwoSecondsLater) {
    GameObject& t = GameObject::create("Target");
    t.setActive(false);
    auto& anim = t.addComponent<Animator>();
    anim.setController("archery/Target");
    auto& c = t.addComponent<TargetsAnimatorController>();
    t.setActive(true);
    EXPECT_TRUE(anim.getBool("open"));
    c.CloseTarget();
    EXPECT_FALSE(anim.getBool("open"));
    c.OpenTarget();
    world.runFor(1.9f);
    EXPECT_FALSE(anim.getBool("open"));
    world.runFor(0.2f);
    EXPECT_TRUE(anim.getBool("open"));
}

}  // namespace dd::test
