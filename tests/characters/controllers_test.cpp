// The humanoid controller assets: the names the fighters' code and the hooks rely on, the
// attack states with their origins, the hit reaction's cooldown, the archer layer's aiming
// state and the drawing events, and believable ground speeds.
#include <algorithm>

#include "character_fixture.h"
#include "platform/anim/anim_assets.h"

namespace dd::test {
namespace {

using ControllerAssetTest = CharacterTest;

// An unknown name gives a negative index and so a null result, but the layer itself isn't checked
// and must exist. The pointer refers into the asset's own list, so the caller has to keep the
// asset alive while using it.
const AnimStateDef* state(const ControllerAsset& a, int layer, const std::string& name) {
    const int i = a.layers[static_cast<std::size_t>(layer)].findState(name);
    return i < 0 ? nullptr : &a.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(i)];
}

// Matches the function name exactly and ignores when in the state the event fires. A state without
// events gives false.
bool hasEvent(const AnimStateDef& s, const std::string& fn) {
    return std::any_of(s.events.begin(), s.events.end(), [&](const AnimEventDef& e) { return e.function == fn; });
}

TEST_F(ControllerAssetTest, BothControllersCarryTheNamesTheFightersUse) {
    for (const char* name : {"characters/Player", "characters/Humanoid"}) {
        SCOPED_TRACE(name);
        auto a = AnimAssets::controller(name);
        // A fatal check, because everything below dereferences the asset. SCOPED_TRACE adds the
        // controller's name to any failure, as both go through the same checks.
        ASSERT_NE(a, nullptr);
        for (const char* p : {"Forward", "Turn", "Crouch", "OnGround", "BattleMode", "ArcherMode", "Jump", "JumpLeg", "Dash",
                              "Attack", "Damage", "Killed", "Kill", "AutoDodge", "Shoot", "AngryState", "HappyState"})
            EXPECT_GE(a->findParameter(p), 0) << p;
        // Layers 0 and 2 are indexed directly below, so the count has to be confirmed first.
        ASSERT_GE(a->layers.size(), 3u);
        EXPECT_EQ(a->layers[0].states[static_cast<std::size_t>(a->layers[0].defaultState)].name, "Grounded");
        EXPECT_EQ(a->layers[2].name, "Archer");
        for (const char* s : {"Grounded", "Battle", "Dash", "Damage", "Death", "Killed", "Kill", "AirborneLeft", "AirborneRight"})
            EXPECT_NE(state(*a, 0, s), nullptr) << s;
        // Attack states: a punch from the right hand, a kick from the right foot, sword slashes.
        std::vector<std::string> origins;
        // Gathers the origin of every attack hook on the base layer as text. The loop after it
        // asks only that each of the three origins occurs somewhere, so further attacks or other
        // origins don't break the test.
        for (const AnimStateDef& s : a->layers[0].states)
            for (const HookDef& h : s.hooks)
                if (h.type == "Attack")
                    for (auto& [f, v] : h.fields)
                        if (f == "attackOrigin") origins.push_back(v.toString());
        for (const char* o : {"RightHand", "RightLeg", "Weapon"})
            EXPECT_NE(std::find(origins.begin(), origins.end(), o), origins.end()) << o;
        const AnimStateDef* damage = state(*a, 0, "Damage");
        ASSERT_NE(damage, nullptr);
        // The size is asserted before the first hook is read. Exactly one is allowed, so adding
        // another hook to the reaction fails here.
        ASSERT_EQ(damage->hooks.size(), 1u);
        EXPECT_EQ(damage->hooks[0].type, "DamageCoolDown");
        EXPECT_TRUE(hasEvent(*state(*a, 0, "Grounded"), "FootStep"));
    }
}

TEST_F(ControllerAssetTest, ThePlayerDrawsAndAimsOnTheArcherLayer) {
    auto a = AnimAssets::controller("characters/Player");
    ASSERT_NE(a, nullptr);
    const AnimStateDef* draw = state(*a, 2, "Draw");
    ASSERT_NE(draw, nullptr);
    // All four events must sit on the Draw state itself; the same events on Aim wouldn't count.
    for (const char* e : {"ArrowDrawStart", "ArrowDraw", "ArrowDrawEnd", "BowReady"}) EXPECT_TRUE(hasEvent(*draw, e)) << e;
    EXPECT_NE(state(*a, 2, "Aim"), nullptr);
    auto n = AnimAssets::controller("characters/Humanoid");
    for (const char* s : {"DodgeLeft", "DodgeRight", "DodgeBack", "Idle", "Happy", "Angry"}) EXPECT_NE(state(*n, 0, s), nullptr) << s;
}

TEST_F(ControllerAssetTest, AWalkIsNearOneAndAHalfMetresASecondAndARunNearFourAndAHalf) {
    ground();
    GameObject& g = body("Walker", {0, 0, 0}, 0);
    // Replaces the "test_fighter" controller that body() assigned, so the speeds measured are
    // those of the real asset.
    g.getComponent<Animator>()->setController("characters/Humanoid");
    Animator& a = *g.getComponent<Animator>();
    frame();
    struct Case {
        float forward, speed;
    };
    for (Case c : {Case{0.5f, 1.5f}, Case{1, 4.5f}, Case{0, 0}, Case{-1, -1.4f}}) {
        // The parameter takes effect when the animator next steps, so a frame has to run before
        // the velocity is read.
        a.setFloat("Forward", c.forward);
        frame();
        // The tolerance accepts 1.45 to 1.55 for a walk. Walking backwards is expected at -1.4, so
        // the -1.5 of the "test_fighter" controller would fail that case.
        EXPECT_NEAR(a.velocity().z, c.speed, 0.05f) << "Forward " << c.forward;
    }
}

}  // namespace
}  // namespace dd::test
