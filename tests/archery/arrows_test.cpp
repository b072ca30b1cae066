// Arrows: one hit each, taunts over a killed guard, sticking into scenery, lifetimes, and the
// slow motion that recovers over real time and is undone when the arrow goes.
#include "archery_fixture.h"

namespace dd::test {
namespace {

class ArrowsTest : public ArcheryTest {
public:
    // The fixture's base has removed the earlier hub, so the FighterHub made here takes its place
    // and records the pop-up texts that the tests read.
    ArrowsTest() {
        ground();
        Arrows::setUpLayers();
        hubObject = &GameObject::create("Hub");
        standIn = &hubObject->addComponent<FighterHub>();
    }
    bool alive(const Arrows& a) { return Object::resolve(a.id()) && !a.gameObject().destroyPending(); }
    GameObject* hubObject = nullptr;
    FighterHub* standIn = nullptr;
};

TEST_F(ArrowsTest, AnArrowKillsAGuardWithATauntAndFliesOnForFiveSeconds) {
    Enemy& g = guard("Guard", {0, 0, 6}, 180);
    g.viewRadius = 1;
    frames(2);
    Arrows& a = shoot({0, 1.2f, 0}, {0, 0, 1});
    // The Ref turns false once the arrow is destroyed; the plain reference `a` must not be used
    // after that.
    Ref<Arrows> ref(a);
    // With a single taunt in the list the text that appears is certain.
    a.comments = {"Bullseye!"};
    run(0.5f);
    EXPECT_TRUE(g.isDead);
    EXPECT_TRUE(a.Used);
    ASSERT_FALSE(standIn->pops.empty());
    EXPECT_EQ(standIn->pops.back().text, "Bullseye!") << "the taunt instead of -1000";
    EXPECT_GT(a.transform().position().z, 8.0f) << "it passes through";
    // The hit comes about 0.15 s after the shot (6 units at 40 a second), so the arrow is due to
    // go near 5.15 s. This check falls at 4.8 s and the next at 5.2 s.
    run(4.3f);
    EXPECT_TRUE(ref);
    run(0.4f);
    EXPECT_FALSE(ref) << "gone 5 s after the hit";
}

TEST_F(ArrowsTest, WithoutTauntsTheNumberShowsAndADeadGuardIsPassedBy) {
    Enemy& dead = guard("Dead", {0, 0, 4}, 180);
    Enemy& g = guard("Guard", {0, 0, 8}, 180);
    dead.viewRadius = g.viewRadius = 1;
    frames(2);
    dead.Damage(1000, nullptr, "", false);
    // Counted after the first guard's death, so that a pop-up from that damage is not taken for
    // the arrow's.
    const std::size_t before = standIn->pops.size();
    shoot({0, 1.2f, 0}, {0, 0, 1});
    run(0.5f);
    EXPECT_TRUE(g.isDead) << "the dead guard did not stop it";
    ASSERT_EQ(standIn->pops.size(), before + 1);
    EXPECT_EQ(standIn->pops.back().text, "-1000");
}

TEST_F(ArrowsTest, AnArrowSticksInAWallAndAUsedArrowNeverDamages) {
    // The wall is 0.4 thick around z = 6, so its faces are at 5.8 and 6.2; the position limits
    // below follow from that.
    box("Wall", {0, 1.5f, 6}, {4, 3, 0.4f});
    Arrows& a = shoot({0, 1.2f, 0}, {0, 0, 1});
    Ref<Arrows> ref(a);
    // Stops at the first frame in which the arrow has hit, which gives the start of its 10 s to
    // within a frame; 50 frames is the limit for a miss.
    for (int i = 0; i < 50 && !a.Used; ++i) frame();
    const double stuckAt = now();
    run(0.3f);
    ASSERT_TRUE(a.Used);
    ASSERT_TRUE(a.rb);
    EXPECT_TRUE(a.rb->isKinematic);
    EXPECT_GE(a.transform().position().z, 5.75f) << "in the wall, not short of it";
    EXPECT_LE(a.transform().position().z, 6.2f) << "nor through it";
    EXPECT_NEAR(Vector3::dot(a.transform().forward(), {0, 0, 1}), 1.0f, 1e-3f) << "pointing into it";
    const Vector3 stuck = a.transform().position();
    run(1);
    EXPECT_LT(Vector3::distance(a.transform().position(), stuck), 1e-4f);

    // A guard walking into the stuck arrow takes nothing.
    Enemy& g = guard("Guard", stuck - Vector3(0, 1.2f, 0.2f), 0);
    g.viewRadius = 1;
    run(0.5f);
    EXPECT_FLOAT_EQ(g.health, g.maxhealth);
    while (now() - stuckAt < 9.9) frame();
    EXPECT_TRUE(ref) << "still in the wall just before 10 s";
    run(0.2f);
    EXPECT_FALSE(ref) << "gone 10 s after it stuck";
}

TEST_F(ArrowsTest, SlowMotionRecoversOverRealTimeAndTheArrowsEndRestoresFullSpeed) {
    Arrows& a = shoot({0, 20, 0}, {0, 1, 0}, 1);
    a.DoSlowmotion();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.001f);
    run(1.0f);  // real seconds
    EXPECT_NEAR(Time::timeScale(), 0.55f, 0.02f);
    run(1.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    // Recovered: what the game sets afterwards is not the arrow's to undo.
    Time::setTimeScale(0.3f);
    Time::setFixedDeltaTime(0.008f);
    destroy(&a.gameObject());
    frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.008f);
}

TEST_F(ArrowsTest, AnArrowsEndUndoesOnlyItsOwnSlowMotion) {
    // Gone while still slowing the game: full speed again.
    Arrows& a = shoot({0, 20, 0}, {0, 1, 0}, 1);
    a.DoSlowmotion();
    run(0.5f);
    ASSERT_LT(Time::timeScale(), 1.0f);
    destroy(&a.gameObject());
    frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    // The failed panel's half speed and a pause, set during its slow motion, hold: the arrow
    // neither speeds them up nor sets them back to 1 when it goes.
    for (float set : {0.5f, 0.0f}) {
        Time::setTimeScale(1);
        Arrows& b = shoot({0, 20, 0}, {0, 1, 0}, 1);
        b.DoSlowmotion();
        run(0.3f);
        Time::setTimeScale(set);
        run(0.5f);
        EXPECT_FLOAT_EQ(Time::timeScale(), set) << "the arrow kept recovering over " << set;
        destroy(&b.gameObject());
        frame();
        EXPECT_FLOAT_EQ(Time::timeScale(), set) << "the arrow's end undid " << set;
    }
    Time::setTimeScale(1);
    Time::setFixedDeltaTime(0.02f);
}

}  // namespace
}  // namespace dd::test
