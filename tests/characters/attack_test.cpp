// The attack and damage-cooldown hooks: where the hit sphere sits per attack, the weapon's
// own reach, attacking exactly while the attack state plays, invulnerability until the hit
// reaction ends; and the combat sound manager.
#include "characters/attack.h"

#include "character_fixture.h"
#include "platform/anim/animator.h"

namespace dd::test {
namespace {

using AttackTest = CharacterTest;

// Each case compares two results of GetOriginPoint: the transform that ends up in origin, and
// whether attackRadius was changed. An origin value of 9 is expected to fall back to the guard's
// own transform and keep the radius of 2.
TEST_F(AttackTest, TheHitSphereSitsOnTheLimbOrTheWeaponOfEachAttack) {
    ground();
    Enemy& g = guard("Guard", {0, 0, 0});
    frames(2);
    Animator& a = *g.m_Animator;
    // Paths are looked up from the guard's root, below "Hips/". The ASSERT_NE in the loop stops
    // the test if a limb isn't found, so a null origin can't match a null expectation.
    auto bone = [&](const char* n) { return g.transform().find(std::string("Hips/") + n); };
    struct Case {
        AttackOrigin origin;
        Transform* expected;
        float radius;
    };
    Transform* blade = g.transform().find("Sword/Blade");
    const Case cases[] = {
        {AttackOrigin::RightHand, bone("Spine/RightUpperArm/RightLowerArm/RightHand"), 2},
        {AttackOrigin::LeftHand, bone("Spine/LeftUpperArm/LeftLowerArm/LeftHand"), 2},
        {AttackOrigin::RightLeg, bone("RightUpperLeg/RightLowerLeg/RightFoot"), 2},
        {AttackOrigin::LeftLeg, bone("LeftUpperLeg/LeftLowerLeg/LeftFoot"), 2},
        {AttackOrigin::Weapon, blade, 0.6f},  // the weapon's reach even if the hook's is larger
        {static_cast<AttackOrigin>(9), &g.transform(), 2},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.expected, nullptr);
        // A fresh hook for each case matters because GetOriginPoint writes to attackRadius:
        // reusing one would carry the weapon's 0.6 into the case after it.
        auto hook = StateHook::create("Attack");
        auto* attack = dynamic_cast<Attack*>(hook.get());
        ASSERT_NE(attack, nullptr);
        attack->attackRadius = 2;
        attack->attackOrigin = c.origin;
        attack->GetOriginPoint(a, g);
        EXPECT_EQ(attack->origin.get(), c.expected) << static_cast<int>(c.origin);
        EXPECT_FLOAT_EQ(attack->attackRadius, c.radius) << static_cast<int>(c.origin);
    }
}

TEST_F(AttackTest, AttackingLastsExactlyAsLongAsTheAttackState) {
    ground();
    GameObject& g = body("Fighter", {0, 0, 0}, 0);
    Humanoid& h = g.addComponent<Humanoid>();
    frames(2);
    h.Attack();
    frame();
    EXPECT_TRUE(h.Attacking);
    // The fade into Punch takes 0.05 s and only one 0.02 s frame has passed, so Punch may still be
    // the next state rather than the current one.
    EXPECT_TRUE(h.m_Animator->getCurrentAnimatorStateInfo(0).isName("Punch") ||
                h.m_Animator->getNextAnimatorStateInfo(0).isName("Punch"));
    // This brings the test to about 0.42 s, inside the 0.6 s punch. The next run ends near 0.92 s,
    // past the punch and its 0.05 s fade back to Grounded.
    run(0.4f);
    EXPECT_TRUE(h.Attacking);
    run(0.5f);
    EXPECT_FALSE(h.Attacking);
    EXPECT_TRUE(h.m_Animator->getCurrentAnimatorStateInfo(0).isName("Grounded"));
}

TEST_F(AttackTest, AVictimCanBeHitAgainOnlyOnceItsHitReactionEnds) {
    ground();
    GameObject& g = body("Victim", {0, 0, 0}, kEnemyLayer);
    Humanoid& h = g.addComponent<Humanoid>();
    frames(2);
    h.Damage(5, nullptr, "", false);
    // Damage() must raise the flag itself, since no frame has run yet and the animator hasn't
    // entered the reaction.
    ASSERT_TRUE(h.Damaged);
    frame();
    EXPECT_TRUE(h.m_Animator->getCurrentAnimatorStateInfo(0).isName("Damage") ||
                h.m_Animator->getNextAnimatorStateInfo(0).isName("Damage"));
    // The second hit comes at about 0.62 s of a 0.8 s reaction, so health stays at 95. After
    // another 0.4 s the reaction and its 0.05 s fade are over, and the third hit brings health to
    // 90.
    run(0.6f);
    h.Damage(5, nullptr, "", false);
    EXPECT_FLOAT_EQ(h.health, 95) << "a combo during the reaction does nothing";
    run(0.4f);
    EXPECT_FALSE(h.Damaged) << "the reaction state has been left";
    h.Damage(5, nullptr, "", false);
    EXPECT_FLOAT_EQ(h.health, 90);

    // The reset operation for authored bindings.
    auto hook = StateHook::create("Attack");
    auto* attack = dynamic_cast<Attack*>(hook.get());
    // No frame has run since the third hit, so only this call can have cleared the flag.
    attack->EnemyCoolDownReset(List<Ref<Collider>>{g.getComponent<Collider>()});
    EXPECT_FALSE(h.Damaged);
}

TEST_F(AttackTest, TheSoundManagerKeepsTheFirstInstanceAndReportsMissingClips) {
    SoundManagerNew& first = sounds();
    GameObject& other = GameObject::create("Another");
    // The capture has to exist before the second manager is added, because the warning is checked
    // before any frame runs.
    log::Capture cap;
    other.addComponent<SoundManagerNew>();
    EXPECT_TRUE(cap.contains("Multiple Instance"));
    EXPECT_EQ(SoundManagerNew::Instance.get(), &first);
    frame();
    ASSERT_TRUE(first.audio) << "an audio source is added when there is none";

    // No frame runs between these calls, so neither 2 s clip can finish before the count is taken.
    first.AudioPlayOneShot(first.Hurt);
    first.AudioPlayOneShot(first.Kill);
    EXPECT_EQ(first.audio->oneShotCount(), 2) << "one-shots overlap";
    first.AudioPlayOneShot(first.Win);  // no such clip in this fixture
    EXPECT_TRUE(cap.contains("ADD AudioClip For Sound/win"));
    first.AudioPlayOneShot("");
    EXPECT_TRUE(cap.contains("ADD AudioClip For "));
    EXPECT_EQ(first.audio->oneShotCount(), 2) << "nothing played";
}

}  // namespace
}  // namespace dd::test
