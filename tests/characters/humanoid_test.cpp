// Fighters: receiving damage (ignored while reacting or dead, exact remaining health kills,
// stealth kills, one death event, the player's death dropping both stances, the hit pause on
// both animators and none without an attacker), the floating number and the melee hit test.
#include "character_fixture.h"
#include "platform/anim/animator.h"

namespace dd::test {
namespace {

// Tests the Humanoid component on plain bodies, without the vision and state logic of guards.
class HumanoidTest : public CharacterTest {
public:
    HumanoidTest() { ground(); }
    // Every fighter targets kEnemyLayer and stands on it by default. Attackers are created on
    // layer 0 instead, which keeps them out of the mask they strike at.
    Humanoid& fighter(const std::string& name, Vector3 at, int layer = kEnemyLayer) {
        GameObject& g = body(name, at, layer);
        Humanoid& h = g.addComponent<Humanoid>();
        h.EnemyLayers = LayerMask(1 << kEnemyLayer);
        return h;
    }
};

TEST_F(HumanoidTest, AHitIsIgnoredWhileTheVictimReactsOrIsDead) {
    SoundManagerNew& sm = sounds();
    Humanoid& attacker = fighter("Attacker", {0, 0, -1.5f}, 0);
    Humanoid& victim = fighter("Victim", {0, 0, 0});
    frames(2);
    // Popups are counted from this baseline, so only those raised by the blows below matter.
    const int pops = static_cast<int>(hub->pops.size());

    hub->setDetect(true);
    victim.Damage(5, Ref<Transform>(attacker.transform()), "", false);
    EXPECT_FLOAT_EQ(victim.health, 95);
    EXPECT_TRUE(victim.Damaged);
    EXPECT_TRUE(hub->detect) << "the eye is the guards' to open and close, not the blow's";
    ASSERT_EQ(hub->pops.size(), static_cast<std::size_t>(pops + 1));
    EXPECT_EQ(hub->pops.back().text, "-5");
    EXPECT_EQ(hub->pops.back().color, Color(1, 0, 0, 1));
    EXPECT_EQ(hub->pops.back().at, "Victim");
    EXPECT_EQ(sm.audio->oneShotCount(), 1) << "hurt";

    victim.Damage(5, Ref<Transform>(attacker.transform()), "", false);
    EXPECT_FLOAT_EQ(victim.health, 95) << "still reacting: ignored";
    EXPECT_EQ(hub->pops.size(), static_cast<std::size_t>(pops + 1)) << "no number";
    EXPECT_EQ(sm.audio->oneShotCount(), 1) << "no sound";

    // The reaction is ended by hand so that the next blow counts. Health goes from 95 to 92.5.
    victim.Damaged = false;
    victim.Damage(2.5f, nullptr, "", false);
    EXPECT_EQ(hub->pops.back().text, "-2.5") << "fractional damage keeps its decimals";
    victim.Damaged = false;
    hub->setDetect(true);
    victim.Damage(500, nullptr, "", false);
    EXPECT_TRUE(victim.isDead);
    EXPECT_TRUE(hub->detect) << "a killing blow leaves the eye to the guards";
    // The blow of 500 goes far past the 92.5 left, so the value is recorded and compared with
    // itself instead of being assumed to be zero.
    const float dead = victim.health;
    victim.Damage(5, nullptr, "", false);
    EXPECT_FLOAT_EQ(victim.health, dead) << "dead is final";
}

TEST_F(HumanoidTest, TheRemainingHealthExactlyKills) {
    struct Case {
        float health, damage;
        bool dies;
    };
    int i = 0;
    // Death comes when nothing is left: 5 - 5 = 0 kills, while 5 - 4.999 leaves a sliver and the
    // fighter lives. Each row gets a new fighter because a dead one ignores later blows.
    for (Case c : {Case{100, 100, true}, Case{100, 99.5f, false}, Case{5, 5, true}, Case{5, 4.999f, false}, Case{1, 1000, true}}) {
        Humanoid& h = fighter("F" + std::to_string(i), {3.0f * static_cast<float>(i), 0, 4});
        ++i;
        // The frame runs before health is set, so the fighter's first frame cannot change the
        // value under test.
        frame();
        h.health = c.health;
        h.Damage(c.damage, nullptr, "", false);
        EXPECT_EQ(h.isDead, c.dies) << c.health << " - " << c.damage;
        EXPECT_EQ(h.Damaged, !c.dies) << "a non-lethal hit starts the reaction";
    }
}

TEST_F(HumanoidTest, DeathPlaysDeathOrKilledAndRaisesOnDeathOnce) {
    Humanoid& plain = fighter("Plain", {0, 0, 0});
    Humanoid& stealthy = fighter("Stealthy", {3, 0, 0});
    int deaths = 0;
    plain.OnDeath.addListener([&] { ++deaths; });
    frames(2);
    plain.Damage(1000, nullptr, "", false);
    // Checked without a frame in between, so Death has to be entered inside Damage itself. The
    // stealth kill below is given five frames to reach Killed.
    EXPECT_TRUE(plain.m_Animator->getCurrentAnimatorStateInfo(0).isName("Death")) << "played at once";
    // A blow to the dead is dropped before it can raise the event, so the count stays at one.
    plain.Damage(1000, nullptr, "", false);
    EXPECT_EQ(deaths, 1);

    stealthy.Damage(1000, nullptr, "stealth", true);
    EXPECT_EQ(hub->pops.back().text, "stealth") << "the comment replaces the number";
    frames(5);
    EXPECT_TRUE(stealthy.m_Animator->getCurrentAnimatorStateInfo(0).isName("Killed"));
}

TEST_F(HumanoidTest, ThePlayersDeathDropsBothStances) {
    Player& p = player();
    frames(2);
    p.Controller->setArcherMode(true);
    p.Controller->setBattleMode(true);
    // Confirms the cross-hair was showing, since otherwise finding it hidden after the death would
    // prove nothing.
    ASSERT_TRUE(hub->cross->activeSelf());
    p.Damage(1000, nullptr, "", false);
    EXPECT_FALSE(p.Controller->ArcherMode());
    EXPECT_FALSE(p.Controller->BattleMode());
    EXPECT_FALSE(hub->cross->activeSelf()) << "cross-hair hidden";
    EXPECT_FLOAT_EQ(p.m_Animator->getLayerWeight(2), 0.0f);
}

TEST_F(HumanoidTest, AHitWithAnAttackerPausesBothAnimatorsFor70Milliseconds) {
    Humanoid& attacker = fighter("Attacker", {2, 0, 0}, 0);
    Humanoid& victim = fighter("Victim", {0, 0, 0});
    frames(2);
    victim.Damage(5, Ref<Transform>(attacker.transform()), "", false);
    EXPECT_FALSE(victim.m_Animator->enabled());
    EXPECT_FALSE(attacker.m_Animator->enabled());
    // The attacker stands at +x from a victim at the origin, which is yaw 90. Pitch is checked as
    // well, so the turn must stay level.
    EXPECT_NEAR(victim.transform().eulerAngles().y, 90.0f, 0.1f) << "it turns to its attacker, upright";
    EXPECT_NEAR(victim.transform().eulerAngles().x, 0.0f, 0.1f);
    const double start = now();
    while (!victim.m_Animator->enabled() && now() - start < 1) frame();
    // The pause can only end on a frame boundary, so the measured time overshoots 0.07 s, and the
    // tolerance accepts roughly 0.069 to 0.091.
    EXPECT_NEAR(now() - start, 0.08, 0.011) << "the first frame past 0.07 s";
    EXPECT_TRUE(attacker.m_Animator->enabled());

    // Without an attacker (an arrow, a stealth kill): no turn, no pause.
    victim.Damaged = false;
    // A yaw different from the 90 of the earlier turn, so any turning towards the old attacker
    // would show.
    victim.transform().setEulerAngles({0, 30, 0});
    victim.Damage(5, nullptr, "", false);
    EXPECT_TRUE(victim.m_Animator->enabled());
    EXPECT_NEAR(victim.transform().eulerAngles().y, 30.0f, 0.1f);
}

TEST_F(HumanoidTest, OneSwingHitsEveryHumanoidInReachOnce) {
    Humanoid& attacker = fighter("Attacker", {0, 0, 0}, 0);
    Humanoid& left = fighter("Left", {-0.35f, 0, 0.6f});
    Humanoid& right = fighter("Right", {0.35f, 0, 0.6f});
    // The crate is found by the same layer mask but has no Humanoid, so the hit test has to pass
    // over it without upsetting the hits on the two fighters.
    box("Crate", {0, 0.5f, 0.9f}, {0.3f, 0.3f, 0.3f}, kEnemyLayer);  // on the layers, no fighter
    frames(2);
    // Both victims are already within reach here, so the empty result comes from the missing
    // attack and not from distance.
    EXPECT_TRUE(attacker.AttackDamage(Ref<Transform>(attacker.transform()), 2).empty()) << "not attacking: nothing";
    attacker.Attack();
    run(1.2f);  // the whole punch (paused once per victim hit) and back
    // One blow takes 5 from 100. A victim struck twice by the same swing would be at 90.
    EXPECT_FLOAT_EQ(left.health, 95);
    EXPECT_FLOAT_EQ(right.health, 95);
    EXPECT_FALSE(attacker.Attacking) << "the attack state is over";
}

TEST_F(HumanoidTest, TheBarFollowsHealthAndSettles) {
    Humanoid& h = fighter("Barred", {0, 0, 0});
    GameObject& barObject = GameObject::create("Bar");
    Slider& bar = barObject.addComponent<Slider>();
    bar.maxValue = 100;
    bar.value = 100;
    h.healthBar = Ref<Slider>(bar);
    frames(2);
    h.setHealth(40);
    frame();
    // One frame after the change the bar must lie strictly between the old and new values, which
    // shows that it slides and does not jump.
    EXPECT_LT(bar.value, 100);
    EXPECT_GT(bar.value, 40);
    run(6);
    // The exact comparison requires the bar to arrive at 40, not just come close to it.
    EXPECT_FLOAT_EQ(bar.value, 40);
    h.setHealth(-20);  // a killing blow overshoots: the bar rests at its minimum
    run(6);
    EXPECT_FLOAT_EQ(bar.value, 0);
}

TEST_F(HumanoidTest, AutoDodgePicksOneOfTenVariations) {
    Humanoid& h = fighter("Dodger", {0, 0, 0});
    frame();
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 400; ++i) {
        h.AutoDodge();
        const int v = h.m_Animator->getInteger("AutoDodge");
        // These are fatal assertions because v is used as an index below, and a value outside 0 to
        // 9 would run off the ten counters.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        ++seen[static_cast<std::size_t>(v)];
    }
    // 400 draws over ten variations average 40 each with a spread of about 6. A floor of 15 is
    // therefore some four deviations down: an even choice very rarely misses it, while a variation
    // that is never picked fails at once.
    for (int n : seen) EXPECT_GT(n, 15);
}

}  // namespace
}  // namespace dd::test
