// The awareness meter over a guard: it fills by distance walking up inside the cone's angle and
// by time at the cone's side, never to the top before the guard sees him, not at all behind
// cover, empties once he is away, and the setting switches it off.
#include "characters/awareness_meter.h"

#include "character_fixture.h"
#include "platform/app/settings.h"

namespace dd::test {
namespace {

class AwarenessMeterTest : public CharacterTest {
public:
    AwarenessMeterTest() {
        ground();
        p = &player({0, 0, 30});
        g = &guard("Guard", {0, 0, 0});  // facing +z; sight 12 m, 90 degrees
        GameObject& meterObject = GameObject::create("Meter");
        meterObject.transform().setParent(&g->transform(), false);
        meterObject.setActive(false);
        meter = &g->gameObject().addComponent<AwarenessMeter>();
        meter->Meter = Ref<GameObject>(meterObject);
        frames(2);
    }
    ~AwarenessMeterTest() override { Settings::clear(); }
    /// The player at a bearing (degrees off the guard's facing) and distance.
    void standAt(float bearing, float distance) {
        const float a = bearing * mathf::Deg2Rad;
        p->transform().setPosition({mathf::sin(a) * distance, 0, mathf::cos(a) * distance});
        Physics::syncTransforms();
    }
    Player* p = nullptr;
    Enemy* g = nullptr;
    AwarenessMeter* meter = nullptr;
};

TEST_F(AwarenessMeterTest, AheadItFillsByDistanceAtTheSideByTime) {
    // Ahead, past the reach (12 m) and within half as far again (18 m): nearer is fuller.
    float last = -1;
    for (float d : {20.0f, 17.0f, 15.0f, 13.0f}) {
        standAt(0, d);
        meter->sample(0.1f);
        EXPECT_GT(meter->level, last) << d << " m";
        last = meter->level;
    }
    EXPECT_FLOAT_EQ(meter->level, AwarenessMeter::kTop * (1 - 1.0f / 6)) << "13 m: a sixth of the margin left";
    EXPECT_FALSE(g->Detect) << "the meter does not see for the guard";

    // At its side (50 degrees, 6 m): it rises with time, and stops short of the top.
    standAt(50, 6);
    meter->level = 0;
    meter->sample(0.1f);
    const float first = meter->level;
    EXPECT_GT(first, 0);
    for (int i = 0; i < 60; ++i) meter->sample(0.1f);
    EXPECT_GT(meter->level, first * 5);
    EXPECT_FLOAT_EQ(meter->level, AwarenessMeter::kTop);

    // Gone round behind it: it empties, EmptyTime from full.
    standAt(180, 6);
    for (int i = 0; i < 8; ++i) meter->sample(0.1f);
    EXPECT_GT(meter->level, 0);
    for (int i = 0; i < 8; ++i) meter->sample(0.1f);
    EXPECT_FLOAT_EQ(meter->level, 0);
}

TEST_F(AwarenessMeterTest, CoverHidesHimAndSightFillsIt) {
    box("Wall", {0, 1.6f, 4}, {4, 3.2f, 0.3f});
    standAt(0, 14);
    meter->sample(0.1f);
    EXPECT_FLOAT_EQ(meter->level, 0) << "behind a wall taller than the guard's eye";
    standAt(0, 8);
    run(0.3f);
    EXPECT_FLOAT_EQ(meter->level, 0) << "nor in its reach behind it";
    EXPECT_FALSE(g->Detect);
    p->transform().setPosition({5, 0, 8});  // out from behind the wall, in sight
    run(0.3f);
    ASSERT_TRUE(g->Detect);
    EXPECT_FLOAT_EQ(meter->level, 1) << "seen: full";
    EXPECT_FALSE(meter->Meter->activeSelf()) << "the meter gives way to the alert";
}

TEST_F(AwarenessMeterTest, TheSettingTurnsItOff) {
    Settings::set("mission.awarenessMeter", "false");
    AwarenessMeter& off = guard("Other", {20, 0, 0}).gameObject().addComponent<AwarenessMeter>();
    GameObject& shownObject = GameObject::create("OffMeter");
    shownObject.setActive(false);
    off.Meter = Ref<GameObject>(shownObject);
    frames(2);
    EXPECT_FALSE(off.on);
    p->transform().setPosition({20, 0, 14});
    run(1);
    EXPECT_FLOAT_EQ(off.level, 0);
    EXPECT_FALSE(shownObject.activeSelf());
    EXPECT_TRUE(meter->on) << "a meter already started keeps the setting it read";
}

}  // namespace
}  // namespace dd::test
