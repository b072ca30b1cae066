// Controller assets: the parsed, shared form of assets/controllers/NAME.json — parameters,
// layers, states (clip length, speed, loop, root-motion velocity, procedural pose, events,
// state hooks), transitions and poses. One asset is shared by every Animator that uses it;
// run-time state lives in the Animator. Depends on core (math, value).
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace dd {

enum class AnimParamType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// A number in an asset: constant, or offset + scale × a parameter's value.
struct ParamExpr {
    float constant = 0;
    int param = -1;  // -1: the constant alone
    float scale = 1;
    bool isZero() const { return param < 0 && constant == 0; }
};

struct AnimParamDef {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimCondition {
    int param = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int to = -1;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.1f;  // seconds of cross-fade
    float offset = 0;       // normalised start time of the destination
    bool canTransitionToSelf = false;  // Any State transitions only
};

/// One bone channel of a procedural pose, in degrees of local rotation on top of the rest pose:
/// base + ramp × smoothstep(t / rampTime) + swing × sin(2π (cycles × t + phase)), t = normalised time.
struct PoseChannel {
    int bone = -1;  // index into ControllerAsset::bones
    Vector3 base;
    Vector3 swing;
    Vector3 ramp;
    float cycles = 1;
    float phase = 0;
    float rampTime = 1;
    // Optional shift of the point from its rest place, in metres of its parent's space:
    // move + moveRamp × smoothstep(t / rampTime) (a body dropping to the ground).
    Vector3 move;
    Vector3 moveRamp;
    bool moves = false;
};

struct PoseDef {
    std::string name;
    std::vector<PoseChannel> channels;
};

/// What a state shows: one pose, or a 1D blend of poses by a parameter.
struct StatePose {
    int pose = -1;           // single pose (index into ControllerAsset::poses), -1: none
    int blendParam = -1;     // blend by this parameter when set
    std::vector<std::pair<float, int>> blend;  // (threshold, pose), ascending thresholds
    // Root-motion velocity of each blend entry (same order as blend), when the entries give
    // one: the state's velocity then follows the blend parameter between them.
    std::vector<Vector3> blendVelocity;
    bool empty() const { return pose < 0 && blend.empty(); }
};

struct AnimEventDef {
    float time = 0;  // normalised
    std::string function;
    Value arg;
    // Fires only while the size of this parameter is at least gateMin (-1: always), so a
    // locomotion blend's footsteps stay quiet while the figure stands.
    int gateParam = -1;
    float gateMin = 0;
};

/// A state hook as the asset names it: a registered StateHook type and authored field values.
struct HookDef {
    std::string type;
    std::vector<std::pair<std::string, Value>> fields;
};

struct AnimStateDef {
    std::string name;
    std::string tag;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    float length = 1;  // seconds at speed 1
    float speed = 1;
    int speedParam = -1;  // multiplier parameter, -1: none
    bool loop = true;
    ParamExpr velocity[3];  // root motion, metres per second in the object's local space
    ParamExpr turnRate;     // root motion, degrees per second about the object's up axis
    bool hasRootMotion = false;
    StatePose pose;
    std::vector<AnimEventDef> events;
    std::vector<HookDef> hooks;
    std::vector<AnimTransition> transitions;
};

struct AnimLayerDef {
    std::string name;
    float weight = 1;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransition> anyState;
    /// Index of the state of this name, or -1.
    int findState(const std::string& n) const;
};

struct ControllerAsset {
    std::string name;
    std::vector<AnimParamDef> parameters;
    std::unordered_map<std::string, int> parameterIndex;
    std::vector<AnimLayerDef> layers;
    std::vector<PoseDef> poses;
    std::vector<std::string> bones;  // every bone name a pose of this asset turns
    std::vector<bool> bonesMoved;    // per bone: some pose also shifts it
    /// Index of the parameter of this name, or -1.
    int findParameter(const std::string& n) const;
    /// Index of the layer of this name, or -1.
    int findLayer(const std::string& n) const;
};

/// Parses controller JSON; on bad content logs one error naming the asset and key and returns nullptr.
std::shared_ptr<ControllerAsset> parseController(const std::string& name, const std::string& json);

/// The stable 32-bit hash of a state, tag or parameter name (CRC-32 of the text).
int animHash(const std::string& text);

}  // namespace dd
