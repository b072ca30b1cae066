// Animation pass cost: 200 primitive figures running a locomotion controller (blend of
// idle / walk / run, damped parameters, root motion, a foot-down event, a trigger-driven
// attack with cross-fades, an upper-body layer fading in), against two baselines in plain
// loops: the same work done by hand (the controller's own poses evaluated, blended and
// cross-faded, the parameters damped, the event called, the root moved, so only the
// controller machinery differs), and, as a floor, one fixed rotation per bone.
// The ratios are printed at the end; the goal for the first is 1.5.
#include <benchmark/benchmark.h>

#include "bench_ratio.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/anim_assets.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace dd {
namespace {

constexpr int kFigures = 200;

// BM_SamePoseWrites repeats parts of this text by hand: the blend points 0, 0.5 and 1, the
// one-second length of Grounded and the pose names. Change any of them here and that baseline must
// follow, or the two no longer pose the figures comparably.
const char* kController = R"({
  "parameters": [{"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"},
                 {"name": "Attack", "type": "trigger"}, {"name": "Aim", "type": "bool"}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "Grounded", "length": 1,
       "pose": {"blend": "Forward", "poses": [{"at": 0, "pose": "idle"}, {"at": 0.5, "pose": "walk"}, {"at": 1, "pose": "run"}]},
       "rootMotion": {"velocity": [0, 0, {"param": "Forward", "scale": 3}], "turnRate": {"param": "Turn", "scale": 180}},
       "events": [{"time": 0.5, "function": "FootDown"}],
       "transitions": [{"to": "Attack", "conditions": [{"param": "Attack", "mode": "If"}], "duration": 0.1}]},
      {"name": "Attack", "length": 0.6, "loop": false, "pose": "attack",
       "transitions": [{"to": "Grounded", "hasExitTime": true, "exitTime": 0.9, "duration": 0.15}]}]},
    {"name": "Upper", "weight": 0, "states": [
      {"name": "Rest", "transitions": [{"to": "Aim", "conditions": [{"param": "Aim", "mode": "If"}], "duration": 0.2}]},
      {"name": "Aim", "pose": "aim", "transitions": [{"to": "Rest", "conditions": [{"param": "Aim", "mode": "IfNot"}], "duration": 0.2}]}]}
  ]
})";

// Each entry is a point and its parent. A parent has to come before its children, because
// buildFigure searches only the points it has already made.
const char* kPoints[][2] = {{"Hips", ""},           {"Spine", "Hips"},          {"Chest", "Spine"},
                            {"Neck", "Chest"},      {"Head", "Neck"},           {"LeftUpperArm", "Chest"},
                            {"LeftLowerArm", "LeftUpperArm"}, {"LeftHand", "LeftLowerArm"}, {"RightUpperArm", "Chest"},
                            {"RightLowerArm", "RightUpperArm"}, {"RightHand", "RightLowerArm"}, {"LeftUpperLeg", "Hips"},
                            {"LeftLowerLeg", "LeftUpperLeg"}, {"LeftFoot", "LeftLowerLeg"}, {"RightUpperLeg", "Hips"},
                            {"RightLowerLeg", "RightUpperLeg"}, {"RightFoot", "RightLowerLeg"}};

// Returns the points in kPoints order, so index 0 is Hips; the figure's root object is not in the
// list. Figures stand 20 to a row, 2 units apart: figure 47 gets x = 7 * 2 = 14 and, by integer
// division, z = 2 * 2 = 4.
std::vector<Transform*> buildFigure(int i) {
    GameObject& root = GameObject::create("Figure" + std::to_string(i));
    root.transform().setPosition({static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2});
    std::vector<Transform*> pts;
    for (auto& p : kPoints) {
        GameObject& g = GameObject::create(p[0]);
        // A point whose parent name matches nothing made so far hangs from the root, as Hips does.
        Transform* parent = &root.transform();
        for (Transform* t : pts)
            if (t->gameObject().name() == p[1]) parent = t;
        g.transform().setParent(parent, false);
        g.transform().setLocalPosition({0, 0.2f, 0});
        pts.push_back(&g.transform());
    }
    return pts;
}

struct Crowd {
    World world;
    std::vector<Animator*> animators;
    std::vector<std::vector<Transform*>> points;
    Crowd(bool animated) {
        log::setEcho(false);
        // Registered even for a crowd without animators, because BM_SamePoseWrites reads its poses
        // and bone names from this asset.
        AnimAssets::putController("bench_locomotion", kController);
        AnimSystem::install(world);
        for (int i = 0; i < kFigures; ++i) {
            points.push_back(buildFigure(i));
            if (!animated) continue;
            // buildFigure does not return the root object, so it is reached by climbing from Hips.
            GameObject& g = points.back()[0]->root().gameObject();
            Animator& a = g.addComponent<Animator>();
            a.applyRootMotion = true;
            a.setController("bench_locomotion");
            animators.push_back(&a);
        }
        // One frame runs here so that first-step work stays out of the timed loops.
        world.step(1.0f / 60.0f);
    }
};

void BM_AnimatePass(benchmark::State& state) {
    Crowd crowd(true);
    AnimSystem& sys = *crowd.world.system<AnimSystem>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < crowd.animators.size(); ++i) {
            Animator& a = *crowd.animators[i];
            // The target swings between 0 and 1 over about 628 frames, and adding i shifts each
            // figure's phase so the crowd covers different blends at once.
            a.setFloat("Forward", 0.5f + 0.5f * std::sin(0.01f * static_cast<float>(frame + i)), 0.1f, 1.0f / 60.0f);
            a.setFloat("Turn", 0.2f, 0.1f, 1.0f / 60.0f);
            // Aim flips every 90 frames and neighbours are opposite: at frame 100, figure 3 gives
            // 1 + 3 = 4, so on, while figure 4 is off. BM_SamePoseWrites uses the same rule.
            a.setBool("Aim", ((frame / 90) + i) % 2 == 0);
            // Layer 1 is Upper, which the controller starts at weight 0. This reads Aim back, so
            // it must follow setBool.
            a.setLayerWeight(1, a.getBool("Aim") ? 1.0f : 0.0f);
            // Staggered by index, so one or two figures attack in any frame instead of the whole
            // crowd together.
            if ((frame + static_cast<int>(i)) % 120 == 0) a.setTrigger("Attack");
        }
        sys.animate(1.0f / 60.0f);
    }
    // The inverted rate is seconds per figure: 1000 iterations in 0.5 s are 200,000 figures,
    // giving 2.5 microseconds each.
    state.counters["per_figure"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFigures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The benchmarks compared must share one time unit, since the reporter divides times already
// converted to each benchmark's own unit.
BENCHMARK(BM_AnimatePass)->Unit(benchmark::kMicrosecond);

// Baseline: the unavoidable part, writing one rotation per bone of every figure.
void BM_BaselineBoneWrites(benchmark::State& state) {
    Crowd crowd(false);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The angle changes each frame, running from 0 to 35.9 before it wraps.
        const float a = 0.1f * static_cast<float>(frame % 360);
        for (auto& fig : crowd.points)
            for (std::size_t b = 1; b < fig.size(); ++b) fig[b]->setLocalRotation(Quaternion::euler(a, 0, 0));
    }
    state.counters["per_figure"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFigures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineBoneWrites)->Unit(benchmark::kMicrosecond);

// The controller's work done by hand in plain code: each figure's Forward and Turn damped
// toward their targets as setFloat damps them; the base layer's blend of two of idle / walk /
// run by Forward, its foot-down event each cycle, the attack it cross-fades into on the same
// trigger schedule (0.1 s in, out at 90 % over 0.15 s); the upper layer cross-fading the aim
// pose in over 0.2 s whenever Aim comes on; root motion moving and turning each figure; every
// channel evaluated with the pose formulas (base + ramp + swing) and every bone written once.
// Only the controller's machinery (parameters by name, state tables, hooks) is left out.
void footDown(int& count) { ++count; }
void (*volatile gFootDown)(int&) = footDown;

void BM_SamePoseWrites(benchmark::State& state) {
    Crowd crowd(false);
    const auto asset = AnimAssets::controller("bench_locomotion");
    auto pose = [&](const char* n) -> const PoseDef* {
        for (const PoseDef& p : asset->poses)
            if (p.name == n) return &p;
        return nullptr;
    };
    const PoseDef* idle = pose("idle");
    const PoseDef* walk = pose("walk");
    const PoseDef* run = pose("run");
    const PoseDef* attack = pose("attack");
    const PoseDef* aim = pose("aim");
    if (!idle || !walk || !run || !attack || !aim) {
        state.SkipWithError("the controller's poses are missing");
        return;
    }
    // Each figure's transform for every bone the asset names.
    std::vector<std::vector<Transform*>> bones(crowd.points.size());
    for (std::size_t f = 0; f < crowd.points.size(); ++f)
        for (const std::string& name : asset->bones) {
            Transform* t = nullptr;
            for (Transform* p : crowd.points[f])
                if (p->gameObject().name() == name) t = p;
            bones[f].push_back(t);
        }
    const std::size_t n = asset->bones.size();
    std::vector<Quaternion> a(n), b(n), c(n), base(n), upper(n);
    std::vector<std::uint8_t> ma(n), mb(n), mc(n), mbase(n), mupper(n);
    auto eval = [](const PoseDef& p, float t, std::vector<Quaternion>& q, std::vector<std::uint8_t>& m) {
        std::fill(m.begin(), m.end(), 0);
        for (const PoseChannel& ch : p.channels) {
            Vector3 e = ch.base;
            const float ramp = ch.rampTime > 0 ? mathf::clamp01(t / ch.rampTime) : 1.0f;
            if (ch.ramp.x != 0 || ch.ramp.y != 0 || ch.ramp.z != 0) e += ch.ramp * (ramp * ramp * (3 - 2 * ramp));
            if (ch.swing.x != 0 || ch.swing.y != 0 || ch.swing.z != 0) e += ch.swing * std::sin(6.2831853f * (ch.cycles * t + ch.phase));
            q[static_cast<std::size_t>(ch.bone)] = Quaternion::euler(e);
            m[static_cast<std::size_t>(ch.bone)] = 1;
        }
    };
    auto blend = [&](std::vector<Quaternion>& x, std::vector<std::uint8_t>& mx, const std::vector<Quaternion>& y,
                     const std::vector<std::uint8_t>& my, float w) {
        for (std::size_t k = 0; k < n; ++k) {
            if (!mx[k] && !my[k]) continue;
            x[k] = Quaternion::slerp(mx[k] ? x[k] : Quaternion::identity(), my[k] ? y[k] : Quaternion::identity(), w);
            mx[k] = 1;
        }
    };
    // The locomotion blend at Forward f and cycle time t, into q.
    auto grounded = [&](float f, float t, std::vector<Quaternion>& q, std::vector<std::uint8_t>& m) {
        const bool lower = f < 0.5f;
        eval(lower ? *idle : *walk, t, q, m);
        eval(lower ? *walk : *run, t, c, mc);
        blend(q, m, c, mc, lower ? f / 0.5f : (f - 0.5f) / 0.5f);
    };
    struct Figure {
        float forward = 0, forwardVel = 0, turn = 0, turnVel = 0;
        float cycle = 0;          // Grounded's time, cycles
        float attack = -1;        // seconds into the attack, or < 0
        float upperSince = 1e9f;  // seconds since Aim came on
        bool aimOn = false;
        int steps = 0;
    };
    std::vector<Figure> figs(crowd.points.size());
    const float dt = 1.0f / 60.0f;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t f = 0; f < crowd.points.size(); ++f) {
            Figure& g = figs[f];
            const float target = 0.5f + 0.5f * std::sin(0.01f * static_cast<float>(frame + static_cast<int>(f)));
            g.forward = mathf::smoothDamp(g.forward, target, g.forwardVel, 0.1f, mathf::Infinity, dt);
            g.turn = mathf::smoothDamp(g.turn, 0.2f, g.turnVel, 0.1f, mathf::Infinity, dt);
            const bool aimNow = ((frame / 90) + static_cast<int>(f)) % 2 == 0;
            if (aimNow && !g.aimOn) g.upperSince = 0;
            g.aimOn = aimNow;
            if ((frame + static_cast<int>(f)) % 120 == 0 && g.attack < 0) g.attack = 0;
            // Base layer: the locomotion blend, the attack and the fades between them.
            const float before = g.cycle;
            g.cycle += dt;
            if (std::floor(before - 0.5f) != std::floor(g.cycle - 0.5f)) gFootDown(g.steps);
            const float t = g.cycle - std::floor(g.cycle);
            float motion = 1;  // share of the locomotion state in the root motion
            if (g.attack < 0) {
                grounded(g.forward, t, base, mbase);
            } else {
                g.attack += dt;
                const float at = mathf::clamp01(g.attack / 0.6f);
                if (g.attack < 0.1f) {  // fading in
                    grounded(g.forward, t, base, mbase);
                    eval(*attack, at, a, ma);
                    motion = 1 - g.attack / 0.1f;
                    blend(base, mbase, a, ma, 1 - motion);
                } else if (at < 0.9f) {
                    eval(*attack, at, base, mbase);
                    motion = 0;
                } else {  // fading out
                    const float w = mathf::clamp01((g.attack - 0.54f) / 0.15f);
                    eval(*attack, at, base, mbase);
                    grounded(g.forward, t, b, mb);
                    blend(base, mbase, b, mb, w);
                    motion = w;
                    if (w >= 1) g.attack = -1;
                }
            }
            // Upper layer, at full weight while Aim is on: the aim pose faded in over 0.2 s.
            if (g.aimOn) {
                g.upperSince += dt;
                eval(*aim, t, upper, mupper);
                const float w = mathf::clamp01(g.upperSince / 0.2f);
                for (std::size_t k = 0; k < n; ++k)
                    if (mupper[k]) {
                        base[k] = w >= 1 ? upper[k] : Quaternion::slerp(Quaternion::identity(), upper[k], w);
                        mbase[k] = 1;
                    }
            }
            for (std::size_t k = 0; k < n; ++k)
                if (Transform* tr = bones[f][k]) tr->setLocalRotation(mbase[k] ? base[k] : Quaternion::identity());
            // Root motion: Forward × 3 m/s ahead and Turn × 180 °/s, as far as the locomotion state counts.
            Transform& root = crowd.points[f][0]->root();
            const Vector3 v{0, 0, g.forward * 3 * motion};
            const float turn = g.turn * 180 * motion;
            root.setPosition(root.position() + root.rotation() * (v * dt));
            root.setRotation(Quaternion::angleAxis(turn * dt, root.up()) * root.rotation());
        }
    }
    state.counters["per_figure"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFigures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SamePoseWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dd

// Each pair is numerator, then baseline, matched by function name. If a filter leaves either one
// unmeasured, that ratio line is silently omitted.
int main(int argc, char** argv) {
    return dd::bench::runBenchmarksWithRatios(
        argc, argv, {{"BM_AnimatePass", "BM_SamePoseWrites"}, {"BM_AnimatePass", "BM_BaselineBoneWrites"}});
}
