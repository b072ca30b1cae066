/*
 * Turns the JSON text of a controller into a ControllerAsset whose parameters, states, poses and
 * bones refer to each other by index instead of by name. parseController runs one Parser over the
 * document, and the Parser fills the asset in a fixed order: parameters first, then layer by layer
 * the state names, the state bodies and the transitions, since each step looks up names stored by
 * an earlier one. Poses and bones have no such step; they join the asset when something first
 * mentions them, with the stock poses above as a fallback. Bad content is thrown as an exception
 * out of the Parser, and parseController logs it and returns null, so a half-filled asset never
 * reaches a caller.
 */
#include "platform/anim/controller.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/anim/anim_json.h"
#include "platform/core/log.h"

namespace dd {

using namespace animjson;

namespace {

// The stock poses of primitive figures. Rest pose: figure faces +Z, arms and legs hang along -Y
// from their pivots, spine points up. Degrees of local rotation: -X swings a limb forward,
// +X bends a knee or leans the spine forward, -Z lifts the left arm sideways, +Z the right one,
// +Z on the hips rolls the body to the figure's left.
const char* kBuiltinPoses = R"({
  "idle": {
    "Spine": {"swing": [1.5, 0, 0]},
    "Head": {"swing": [0, 3, 0], "phase": 0.25},
    "LeftUpperArm": {"base": [0, 0, -6], "swing": [0, 0, -2]},
    "RightUpperArm": {"base": [0, 0, 6], "swing": [0, 0, 2]},
    "LeftLowerArm": {"base": [-10, 0, 0]},
    "RightLowerArm": {"base": [-10, 0, 0]}
  },
  "walk": {
    "Spine": {"base": [3, 0, 0], "swing": [0, 4, 0]},
    "LeftUpperArm": {"base": [0, 0, -5], "swing": [25, 0, 0]},
    "RightUpperArm": {"base": [0, 0, 5], "swing": [25, 0, 0], "phase": 0.5},
    "LeftLowerArm": {"base": [-15, 0, 0]},
    "RightLowerArm": {"base": [-15, 0, 0]},
    "LeftUpperLeg": {"swing": [28, 0, 0], "phase": 0.5},
    "RightUpperLeg": {"swing": [28, 0, 0]},
    "LeftLowerLeg": {"base": [12, 0, 0], "swing": [12, 0, 0], "phase": 0.25},
    "RightLowerLeg": {"base": [12, 0, 0], "swing": [12, 0, 0], "phase": 0.75}
  },
  "run": {
    "Spine": {"base": [12, 0, 0], "swing": [0, 7, 0]},
    "Head": {"base": [-8, 0, 0]},
    "LeftUpperArm": {"base": [0, 0, -8], "swing": [55, 0, 0]},
    "RightUpperArm": {"base": [0, 0, 8], "swing": [55, 0, 0], "phase": 0.5},
    "LeftLowerArm": {"base": [-75, 0, 0]},
    "RightLowerArm": {"base": [-75, 0, 0]},
    "LeftUpperLeg": {"base": [-10, 0, 0], "swing": [48, 0, 0], "phase": 0.5},
    "RightUpperLeg": {"base": [-10, 0, 0], "swing": [48, 0, 0]},
    "LeftLowerLeg": {"base": [35, 0, 0], "swing": [30, 0, 0], "phase": 0.25},
    "RightLowerLeg": {"base": [35, 0, 0], "swing": [30, 0, 0], "phase": 0.75}
  },
  "attack": {
    "Spine": {"base": [5, 25, 0], "ramp": [10, -55, 0], "rampTime": 0.45},
    "RightUpperArm": {"base": [-60, 0, 40], "ramp": [-80, 0, -40], "rampTime": 0.45},
    "RightLowerArm": {"base": [-90, 0, 0], "ramp": [80, 0, 0], "rampTime": 0.45},
    "LeftUpperArm": {"base": [-35, 0, -15]},
    "LeftLowerArm": {"base": [-70, 0, 0]},
    "LeftUpperLeg": {"base": [-20, 0, 0]},
    "RightUpperLeg": {"base": [15, 0, 0]},
    "LeftLowerLeg": {"base": [15, 0, 0]}
  },
  "kick": {
    "Spine": {"base": [-12, 0, 0]},
    "LeftUpperArm": {"base": [0, 0, -35]},
    "RightUpperArm": {"base": [0, 0, 35]},
    "RightUpperLeg": {"base": [30, 0, 0], "ramp": [-110, 0, 0], "rampTime": 0.4},
    "RightLowerLeg": {"base": [70, 0, 0], "ramp": [-70, 0, 0], "rampTime": 0.4},
    "LeftLowerLeg": {"base": [15, 0, 0]}
  },
  "dive_left": {
    "Hips": {"ramp": [0, 0, 75], "rampTime": 0.4},
    "Spine": {"ramp": [0, 0, 15], "rampTime": 0.4},
    "Head": {"ramp": [0, 0, 10], "rampTime": 0.4},
    "LeftUpperArm": {"ramp": [-170, 0, 0], "rampTime": 0.3},
    "RightUpperArm": {"ramp": [-165, 0, 0], "rampTime": 0.3},
    "LeftUpperLeg": {"ramp": [0, 0, -15], "rampTime": 0.4},
    "RightLowerLeg": {"ramp": [30, 0, 0], "rampTime": 0.4}
  },
  "dive_right": {
    "Hips": {"ramp": [0, 0, -75], "rampTime": 0.4},
    "Spine": {"ramp": [0, 0, -15], "rampTime": 0.4},
    "Head": {"ramp": [0, 0, -10], "rampTime": 0.4},
    "LeftUpperArm": {"ramp": [-165, 0, 0], "rampTime": 0.3},
    "RightUpperArm": {"ramp": [-170, 0, 0], "rampTime": 0.3},
    "RightUpperLeg": {"ramp": [0, 0, 15], "rampTime": 0.4},
    "LeftLowerLeg": {"ramp": [30, 0, 0], "rampTime": 0.4}
  },
  "catch": {
    "Spine": {"ramp": [30, 0, 0], "rampTime": 0.3},
    "LeftUpperArm": {"ramp": [-70, 0, 10], "rampTime": 0.3},
    "RightUpperArm": {"ramp": [-70, 0, -10], "rampTime": 0.3},
    "LeftUpperLeg": {"ramp": [-45, 0, 0], "rampTime": 0.3},
    "RightUpperLeg": {"ramp": [-45, 0, 0], "rampTime": 0.3},
    "LeftLowerLeg": {"ramp": [70, 0, 0], "rampTime": 0.3},
    "RightLowerLeg": {"ramp": [70, 0, 0], "rampTime": 0.3}
  },
  "side_step": {
    "LeftUpperArm": {"base": [-20, 0, -30]},
    "RightUpperArm": {"base": [-20, 0, 30]},
    "LeftUpperLeg": {"base": [-15, 0, -4], "swing": [0, 0, -12]},
    "RightUpperLeg": {"base": [-15, 0, 4], "swing": [0, 0, 12], "phase": 0.5},
    "LeftLowerLeg": {"base": [25, 0, 0]},
    "RightLowerLeg": {"base": [25, 0, 0]},
    "Spine": {"base": [15, 0, 0]}
  },
  "jump": {
    "LeftUpperArm": {"base": [-30, 0, -45]},
    "RightUpperArm": {"base": [-30, 0, 45]},
    "LeftUpperLeg": {"base": [-45, 0, 0]},
    "RightUpperLeg": {"base": [-10, 0, 0]},
    "LeftLowerLeg": {"base": [60, 0, 0]},
    "RightLowerLeg": {"base": [30, 0, 0]}
  },
  "crouch": {
    "Spine": {"base": [25, 0, 0]},
    "LeftUpperLeg": {"base": [-70, 0, 0]},
    "RightUpperLeg": {"base": [-70, 0, 0]},
    "LeftLowerLeg": {"base": [100, 0, 0]},
    "RightLowerLeg": {"base": [100, 0, 0]},
    "LeftUpperArm": {"base": [-30, 0, 0]},
    "RightUpperArm": {"base": [-30, 0, 0]}
  },
  "hit": {
    "Spine": {"swing": [-18, 0, 0], "cycles": 0.5},
    "Head": {"swing": [-25, 0, 0], "cycles": 0.5},
    "LeftUpperArm": {"swing": [0, 0, -30], "cycles": 0.5},
    "RightUpperArm": {"swing": [0, 0, 30], "cycles": 0.5}
  },
  "die": {
    "Hips": {"ramp": [-88, 0, 0], "rampTime": 0.6},
    "Head": {"ramp": [-25, 0, 0], "rampTime": 0.6},
    "LeftUpperArm": {"ramp": [0, 0, -70], "rampTime": 0.5},
    "RightUpperArm": {"ramp": [0, 0, 70], "rampTime": 0.5},
    "LeftUpperLeg": {"ramp": [-15, 0, 0], "rampTime": 0.6},
    "LeftLowerLeg": {"ramp": [30, 0, 0], "rampTime": 0.6}
  },
  "aim": {
    "Spine": {"base": [0, -20, 0]},
    "Head": {"base": [0, 20, 0]},
    "LeftUpperArm": {"base": [-90, 20, 0]},
    "LeftLowerArm": {"base": [0, 0, 0]},
    "RightUpperArm": {"base": [-90, -30, 0]},
    "RightLowerArm": {"base": [0, -120, 0]}
  },
  "celebrate": {
    "Spine": {"base": [-8, 0, 0], "swing": [4, 0, 0], "cycles": 2},
    "Head": {"base": [-15, 0, 0]},
    "LeftUpperArm": {"base": [-160, 0, -15], "swing": [0, 0, -15], "cycles": 2},
    "RightUpperArm": {"base": [-160, 0, 15], "swing": [0, 0, 15], "cycles": 2},
    "LeftLowerArm": {"swing": [-20, 0, 0], "cycles": 2},
    "RightLowerArm": {"swing": [-20, 0, 0], "cycles": 2},
    "LeftUpperLeg": {"swing": [-10, 0, 0], "cycles": 2},
    "RightUpperLeg": {"swing": [-10, 0, 0], "cycles": 2, "phase": 0.5}
  }
})";

// The table is parsed on the first call and then kept for the life of the program, so poseIndex
// may hold a pointer into it. A const object cannot gain a missing key through [], which is why
// poseIndex tests contains first.
const Json& builtinPoses() {
    static const Json j = Json::parse(kBuiltinPoses);
    return j;
}

// Lives for one parseController call and writes straight into the asset it refers to. The asset's
// lists only grow while it runs, so an index handed out once stays valid. The code after each fail
// call relies on fail not returning.
struct Parser {
    ControllerAsset& a;
    std::string file;

    // Finds the bone or appends it, so bones are numbered by first mention. If the first pose
    // names two new bones they become 0 and 1, and a later pose that names the first one again
    // gets 0. The name itself is not checked against any list.
    int boneIndex(const std::string& n) {
        auto it = std::find(a.bones.begin(), a.bones.end(), n);
        if (it != a.bones.end()) return static_cast<int>(it - a.bones.begin());
        a.bones.push_back(n);
        return static_cast<int>(a.bones.size()) - 1;
    }

    // Builds the pose from its channels without adding it to the asset; poseIndex does that. Its
    // lasting side effects are on the bone lists: new bones get an index and shifted ones are
    // marked.
    PoseDef parsePose(const std::string& name, const Json& j, const std::string& where) {
        if (!j.is_object()) fail(where, "a pose is an object of bone channels");
        PoseDef p;
        p.name = name;
        for (auto& [bone, c] : j.items()) {
            const std::string w = where + "." + bone;
            if (!c.is_object()) fail(w, "a bone channel is an object");
            PoseChannel ch;
            // May lengthen a.bones, so the bonesMoved flags can be shorter than the bone list from
            // here on.
            ch.bone = boneIndex(bone);
            ch.base = vec3Or(c, "base", Vector3::zero(), w);
            ch.swing = vec3Or(c, "swing", Vector3::zero(), w);
            ch.ramp = vec3Or(c, "ramp", Vector3::zero(), w);
            // A channel that gives neither key gets one cycle and no phase shift.
            ch.cycles = numberOr(c, "cycles", 1, w);
            ch.phase = numberOr(c, "phase", 0, w);
            // A rampTime of 0 or less is stored as 0.0001, so the stored time is always positive.
            ch.rampTime = std::max(1e-4f, numberOr(c, "rampTime", 1, w));
            ch.move = vec3Or(c, "move", Vector3::zero(), w);
            ch.moveRamp = vec3Or(c, "moveRamp", Vector3::zero(), w);
            // The presence of the key decides, not its value: "move": [0, 0, 0] still marks the
            // bone as shifted.
            ch.moves = c.contains("move") || c.contains("moveRamp");
            if (ch.moves) {
                // boneIndex lengthens only the bone list, so the flags must catch up before this
                // write. With 5 bones, 2 flags and a channel for bone 4, the list first grows to 5
                // flags; without that the write would land past its end.
                if (a.bonesMoved.size() < a.bones.size()) a.bonesMoved.resize(a.bones.size(), false);
                a.bonesMoved[static_cast<std::size_t>(ch.bone)] = true;
            }
            p.channels.push_back(ch);
        }
        return p;
    }

    // Returns the index of a pose, parsing it on first use. Two states that name "walk" share one
    // entry. A pose in the controller's own list that no state names is never parsed, so mistakes
    // inside it are not reported.
    int poseIndex(const std::string& name, const Json* own, const std::string& where) {
        for (std::size_t i = 0; i < a.poses.size(); ++i)
            if (a.poses[i].name == name) return static_cast<int>(i);
        const Json* def = nullptr;
        // The controller's own poses come before the stock ones, so its own "idle" replaces the
        // stock "idle" in every state. Looking poses up by name alone in the loop above is enough
        // because own is the same object for the whole parse.
        if (own && own->contains(name)) def = &(*own)[name];
        else if (builtinPoses().contains(name)) def = &builtinPoses()[name];
        if (!def) fail(where, "unknown pose '" + name + "'");
        a.poses.push_back(parsePose(name, *def, "poses." + name));
        return static_cast<int>(a.poses.size()) - 1;
    }

    // Turns the -1 of findParameter into an error, so each index stored through here is a real
    // one. It can only find parameters already read, which is why parse handles them before the
    // layers.
    int param(const std::string& n, const std::string& where) {
        int i = a.findParameter(n);
        if (i < 0) fail(where, "unknown parameter '" + n + "'");
        return i;
    }

    // Accepts a plain number or a parameter reference. 3.5 gives constant 3.5 and leaves param at
    // its default; {"param": "Speed", "scale": 2} gives the index of Speed, scale 2 and constant
    // 0.
    ParamExpr expr(const Json& j, const std::string& where) {
        ParamExpr e;
        if (j.is_number()) {
            e.constant = j.get<float>();
            return e;
        }
        if (!j.is_object()) fail(where, "expected a number or {\"param\": name, \"scale\": k, \"offset\": c}");
        e.param = param(stringOr(j, "param", "", where), where + ".param");
        e.scale = numberOr(j, "scale", 1, where);
        // The offset shares the field that holds a plain number in the other form.
        e.constant = numberOr(j, "offset", 0, where);
        return e;
    }

    // Needs the names of all states in the layer to be present already. The target is looked up in
    // this layer only, so a transition cannot lead into another layer.
    AnimTransition transition(const Json& j, const AnimLayerDef& layer, const std::string& where) {
        if (!j.is_object()) fail(where, "a transition is an object");
        AnimTransition t;
        const std::string to = stringOr(j, "to", "", where);
        t.to = layer.findState(to);
        if (t.to < 0) fail(where + ".to", "unknown state '" + to + "'");
        t.hasExitTime = boolOr(j, "hasExitTime", false, where);
        t.exitTime = numberOr(j, "exitTime", 1, where);
        // A negative duration becomes 0, while a missing one becomes 0.1.
        t.duration = std::max(0.0f, numberOr(j, "duration", 0.1f, where));
        t.offset = numberOr(j, "offset", 0, where);
        t.canTransitionToSelf = boolOr(j, "canTransitionToSelf", false, where);
        // Without this key the condition list stays empty, which is accepted whether or not
        // hasExitTime is set.
        if (auto it = j.find("conditions"); it != j.end()) {
            if (!it->is_array()) fail(where + ".conditions", "expected a list");
            int k = 0;
            for (auto& c : *it) {
                const std::string w = where + ".conditions[" + std::to_string(k++) + "]";
                AnimCondition cond;
                cond.param = param(stringOr(c, "param", "", w), w + ".param");
                const std::string mode = stringOr(c, "mode", "If", w);
                // Mode names must match exactly, including case. A condition without a mode counts
                // as "If".
                static const std::pair<const char*, ConditionMode> modes[] = {
                    {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
                    {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
                    {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
                bool found = false;
                for (auto& [n, m] : modes)
                    if (mode == n) cond.mode = m, found = true;
                if (!found) fail(w + ".mode", "unknown mode '" + mode + "'");
                // Read for every mode, so an "If" condition also carries a threshold, 0 when none
                // is given.
                cond.threshold = numberOr(c, "threshold", 0, w);
                t.conditions.push_back(cond);
            }
        }
        return t;
    }

    // Reads the whole document into the asset. It returns normally only when everything was
    // accepted; the first error ends the parse.
    void parse(const Json& root) {
        if (!root.is_object()) fail(file, "the controller is a JSON object");
        const Json* ownPoses = nullptr;
        // Only a pointer is kept here, because poseIndex parses the poses when states ask for
        // them. It points into root, which outlives this call.
        if (auto it = root.find("poses"); it != root.end()) {
            if (!it->is_object()) fail(file + ": poses", "expected an object of named poses");
            ownPoses = &*it;
        }
        // Must come before the layers: speeds, blends, events, root motion and conditions all
        // resolve parameter names through param.
        if (auto it = root.find("parameters"); it != root.end()) {
            int k = 0;
            for (auto& p : *it) {
                const std::string w = "parameters[" + std::to_string(k++) + "]";
                AnimParamDef d;
                d.name = stringOr(p, "name", "", w);
                if (d.name.empty()) fail(w, "a parameter needs a name");
                const std::string type = stringOr(p, "type", "float", w);
                // Only the default that fits the type is read. An int default goes through a cast
                // that drops the fraction, so 2.7 becomes 2, and a "default" on a trigger is
                // ignored.
                if (type == "float") d.type = AnimParamType::Float, d.defaultFloat = numberOr(p, "default", 0, w);
                else if (type == "int") d.type = AnimParamType::Int, d.defaultInt = static_cast<int>(numberOr(p, "default", 0, w));
                else if (type == "bool") d.type = AnimParamType::Bool, d.defaultBool = boolOr(p, "default", false, w);
                else if (type == "trigger") d.type = AnimParamType::Trigger;
                else fail(w + ".type", "unknown type '" + type + "' (float, int, bool, trigger)");
                // Checked before the insert, because a second entry would redirect the name to a
                // new index while the first parameter stayed in the list.
                if (a.parameterIndex.count(d.name)) fail(w, "duplicate parameter '" + d.name + "'");
                a.parameterIndex[d.name] = static_cast<int>(a.parameters.size());
                a.parameters.push_back(d);
            }
        }
        auto layers = root.find("layers");
        if (layers == root.end() || !layers->is_array() || layers->empty()) fail("layers", "a controller needs at least one layer");
        int li = 0;
        for (auto& lj : *layers) {
            const std::string lw = "layers[" + std::to_string(li) + "]";
            AnimLayerDef layer;
            // Without names the layers become "Base Layer", "Layer 1", "Layer 2" and so on. The
            // name matters beyond display, as it is part of each state's full path hash.
            layer.name = stringOr(lj, "name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li), lw);
            // The first layer has weight 1 whatever the file says. Later layers start at 0 unless
            // they give a weight.
            layer.weight = li == 0 ? 1.0f : numberOr(lj, "weight", 0, lw);
            // The IK pass is on by default for the first layer only.
            layer.ikPass = boolOr(lj, "ikPass", li == 0, lw);
            auto states = lj.find("states");
            if (states == lj.end() || !states->is_array() || states->empty()) fail(lw + ".states", "a layer needs at least one state");
            // Names first, so that transitions can point forward.
            for (auto& sj : *states) {
                AnimStateDef s;
                s.name = stringOr(sj, "name", "", lw + ".states");
                if (s.name.empty()) fail(lw + ".states", "a state needs a name");
                // findState returns the first match, so a second state of the same name could
                // never be reached by name.
                if (layer.findState(s.name) >= 0) fail(lw + ".states", "duplicate state '" + s.name + "'");
                layer.states.push_back(s);
            }
            int si = 0;
            for (auto& sj : *states) {
                // The first loop added exactly one state per entry, so si and sj stay in step. The
                // reference stays valid because this loop does not add to layer.states.
                AnimStateDef& s = layer.states[si];
                const std::string w = lw + ".states[" + s.name + "]";
                s.tag = stringOr(sj, "tag", "", w);
                s.shortNameHash = animHash(s.name);
                // Hashes the "Layer.State" form, for example "Base Layer.Idle", so states of the
                // same name in differently named layers have different paths.
                s.fullPathHash = animHash(layer.name + "." + s.name);
                s.tagHash = animHash(s.tag);
                s.length = numberOr(sj, "length", 1, w);
                // Written as a negated test so that a NaN is refused along with zero and negative
                // lengths.
                if (!(s.length > 0)) fail(w + ".length", "the clip length must be positive");
                s.speed = numberOr(sj, "speed", 1, w);
                // An empty name counts as no parameter; param would reject it as unknown.
                if (auto sp = stringOr(sj, "speedParameter", "", w); !sp.empty()) s.speedParam = param(sp, w + ".speedParameter");
                s.loop = boolOr(sj, "loop", true, w);
                if (auto rm = sj.find("rootMotion"); rm != sj.end()) {
                    // The key alone turns root motion on, even if it holds neither velocity nor
                    // turnRate.
                    s.hasRootMotion = true;
                    if (auto v = rm->find("velocity"); v != rm->end()) {
                        if (!v->is_array() || v->size() != 3) fail(w + ".rootMotion.velocity", "expected [x, y, z]");
                        // Each axis is an expression of its own, so [0, 0, {"param": "Speed"}]
                        // fixes x and y and ties z to a parameter.
                        for (int k = 0; k < 3; ++k) s.velocity[k] = expr((*v)[k], w + ".rootMotion.velocity");
                    }
                    if (auto tr = rm->find("turnRate"); tr != rm->end()) s.turnRate = expr(*tr, w + ".rootMotion.turnRate");
                }
                // A null pose is treated like a missing one, and the state keeps its default pose
                // data.
                if (auto pj = sj.find("pose"); pj != sj.end() && !pj->is_null()) {
                    if (pj->is_string()) {
                        s.pose.pose = poseIndex(pj->get<std::string>(), ownPoses, w + ".pose");
                    } else if (pj->is_object()) {
                        s.pose.blendParam = param(stringOr(*pj, "blend", "", w + ".pose"), w + ".pose.blend");
                        auto list = pj->find("poses");
                        if (list == pj->end() || !list->is_array() || list->empty())
                            fail(w + ".pose.poses", "a blend needs a list of {\"at\": x, \"pose\": name}");
                        // Collected together with their "at" values so that they can be sorted in
                        // the same way as the blend entries.
                        std::vector<std::pair<float, Vector3>> velocities;
                        for (auto& e : *list) {
                            const float at = numberOr(e, "at", 0, w + ".pose.poses");
                            s.pose.blend.push_back({at, poseIndex(stringOr(e, "pose", "", w + ".pose.poses"), ownPoses, w + ".pose.poses")});
                            // An explicit zero velocity counts as given, which matters for the
                            // all-or-none check below.
                            if (e.contains("velocity")) velocities.push_back({at, vec3Or(e, "velocity", Vector3::zero(), w + ".pose.poses")});
                        }
                        // Entries may be listed in any order. Those with equal "at" values keep
                        // their file order.
                        std::stable_sort(s.pose.blend.begin(), s.pose.blend.end(),
                                         [](auto& x, auto& y) { return x.first < y.first; });
                        if (!velocities.empty()) {
                            // With equal counts every entry has a velocity, so blendVelocity ends
                            // up either empty or exactly as long as blend.
                            if (velocities.size() != s.pose.blend.size())
                                fail(w + ".pose.poses", "give a velocity on every blend entry or on none");
                            // Same key and again a stable sort, so velocity i belongs to blend
                            // entry i. Entries at 4, 0 and 2 become 0, 2 and 4 in both lists; an
                            // unstable sort could pair velocities wrongly where two "at" values
                            // are equal.
                            std::stable_sort(velocities.begin(), velocities.end(), [](auto& x, auto& y) { return x.first < y.first; });
                            for (auto& v : velocities) s.pose.blendVelocity.push_back(v.second);
                            // Blend velocities switch root motion on by themselves, without a
                            // rootMotion key on the state.
                            s.hasRootMotion = true;
                        }
                    } else {
                        fail(w + ".pose", "expected a pose name or a blend");
                    }
                }
                if (auto ev = sj.find("events"); ev != sj.end()) {
                    for (auto& e : *ev) {
                        AnimEventDef d;
                        // The time is stored as written, without clamping; a missing one is 0.
                        d.time = numberOr(e, "time", 0, w + ".events");
                        d.function = stringOr(e, "function", "", w + ".events");
                        if (d.function.empty()) fail(w + ".events", "an event needs a function");
                        if (auto arg = e.find("arg"); arg != e.end()) d.arg = plainValue(*arg, w + ".events.arg");
                        // A gate must name a known parameter once "when" is present, while its
                        // lower bound falls back to 0.
                        if (auto when = e.find("when"); when != e.end()) {
                            d.gateParam = param(stringOr(*when, "param", "", w + ".events.when"), w + ".events.when.param");
                            d.gateMin = numberOr(*when, "atLeast", 0, w + ".events.when");
                        }
                        s.events.push_back(d);
                    }
                    // Puts events in time order, with events at the same time left in file order.
                    std::stable_sort(s.events.begin(), s.events.end(), [](auto& x, auto& y) { return x.time < y.time; });
                }
                if (auto hj = sj.find("hooks"); hj != sj.end()) {
                    for (auto& h : *hj) {
                        HookDef d;
                        d.type = stringOr(h, "type", "", w + ".hooks");
                        // Only an empty type is refused here; whether a hook of that type exists
                        // is not checked during parsing.
                        if (d.type.empty()) fail(w + ".hooks", "a hook needs a type");
                        if (auto f = h.find("fields"); f != h.end()) {
                            if (!f->is_object()) fail(w + ".hooks." + d.type + ".fields", "expected an object");
                            for (auto& [k, v] : f->items()) d.fields.push_back({k, plainValue(v, w + ".hooks." + d.type + "." + k)});
                        }
                        s.hooks.push_back(std::move(d));
                    }
                }
                ++si;
            }
            // Goes through the states again from the start, now that every name of the layer can
            // be found.
            si = 0;
            for (auto& sj : *states) {
                if (auto tj = sj.find("transitions"); tj != sj.end()) {
                    int k = 0;
                    for (auto& t : *tj)
                        layer.states[si].transitions.push_back(
                            transition(t, layer, lw + ".states[" + layer.states[si].name + "].transitions[" + std::to_string(k++) + "]"));
                }
                // Also counts states without transitions; otherwise the following transitions
                // would be attached to the wrong state.
                ++si;
            }
            if (auto aj = lj.find("anyStateTransitions"); aj != lj.end()) {
                int k = 0;
                for (auto& t : *aj) layer.anyState.push_back(transition(t, layer, lw + ".anyStateTransitions[" + std::to_string(k++) + "]"));
            }
            // Without this key the layer starts in its first listed state, which exists because an
            // empty list was refused above.
            const std::string def = stringOr(lj, "defaultState", layer.states[0].name, lw);
            layer.defaultState = layer.findState(def);
            if (layer.defaultState < 0) fail(lw + ".defaultState", "unknown state '" + def + "'");
            // The layer joins the asset only when complete. It is moved, so nothing below may read
            // it.
            a.layers.push_back(std::move(layer));
            ++li;
        }
    }
};

}  // namespace

// Returns -1 when no state matches; the parser relies on that both to spot duplicates and to
// report unknown targets.
int AnimLayerDef::findState(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Goes through the name map that is filled alongside the parameter list, and gives -1 for an
// unknown name.
int ControllerAsset::findParameter(const std::string& n) const {
    auto it = parameterIndex.find(n);
    return it == parameterIndex.end() ? -1 : it->second;
}

// Searches in layer order, so the earliest layer of a given name wins; -1 when there is none.
int ControllerAsset::findLayer(const std::string& n) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

// Returns the finished asset or null. The name is used for the asset and for the path in log
// messages; the text comes in as json, and no file is opened here.
std::shared_ptr<ControllerAsset> parseController(const std::string& name, const std::string& json) {
    auto a = std::make_shared<ControllerAsset>();
    a->name = name;
    const std::string file = "controllers/" + name + ".json";
    try {
        Json root = Json::parse(json);
        Parser p{*a, file};
        p.parse(root);
        // Flags were added only as far as shifting channels needed them. Bones first mentioned
        // later are filled in as not shifted, so both lists have equal length and share an index.
        a->bonesMoved.resize(a->bones.size(), false);
    } catch (const Json::exception& e) {
        // Covers malformed JSON as well as values of the wrong type met during the parse.
        log::error(file + ": " + e.what());
        return nullptr;
    } catch (const ContentError& e) {
        log::error(file + ": " + e.what());
        return nullptr;
    }
    return a;
}

// Standard CRC-32 of the bytes, returned as a signed int, so negative hashes are normal:
// "123456789" gives 0xCBF43926, which is -873187034. Case counts, and equal text gives the same
// hash on each run.
int animHash(const std::string& text) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Runs the eight single-bit steps for one byte value in advance, so that hashing needs
            // one lookup per byte. The table is built once, on the first call.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    // Reading the bytes as unsigned keeps characters above 127 from being sign-extended before the
    // xor.
    for (unsigned char ch : text) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace dd
