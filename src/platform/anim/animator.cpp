// One file over 700 lines on purpose: the parameters, the state machine, the pose pass, root
// motion, IK, the state hooks and the recorder all work on the animator's one private record.
#include "platform/anim/animator.h"

#include "platform/core/small_vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/anim/anim_assets.h"
#include "platform/anim/anim_system.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {

// Plays a controller's layered state machines on a figure and turns them into bone poses. Each
// animate call advances the layers, writes the pose, fires animation events, moves the root, runs
// IK, then state hooks, and records last, so a step sees the results of those before it. Advancing
// a layer only queues events and enter/exit notices; the code they reach runs later from those
// lists. As that code may destroy the animator or swap its controller, animate checks both again
// after each step that calls out. Playback of recorded frames replaces the whole pass.
constexpr int kMaxLoopsPerFrame = 16;
constexpr int kRecorderCap = 36000;  // ten minutes at 60 frames a second

// Indexed by the HumanBodyBones value, so the order here must follow that enum. A name moved or
// left out would make boneName and getBoneTransform pair the later bones with the wrong points of
// the figure.
const char* const kBoneNames[] = {"Hips",          "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
                                  "LeftFoot",      "RightFoot",     "Spine",         "Chest",        "Neck",
                                  "Head",          "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
                                  "LeftLowerArm",  "RightLowerArm", "LeftHand",      "RightHand"};


// Eases from 0 to 1 with no slope at either end; input outside that range is clamped first. For
// example 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
float smooth01(float x) {
    x = mathf::clamp01(x);
    return x * x * (3 - 2 * x);
}

// The part of a normalized time within its loop, in 0..1. It uses floor and not truncation, so
// times before zero wrap as well: 2.25 gives 0.25 and -0.25 gives 0.75.
float wrap01(float t) { return t - std::floor(t); }

// Depth-first search below root, which is not itself tested. When a name occurs twice, the first
// in child order wins, and a match deep under an early child comes before one directly under a
// later child.
Transform* findDescendant(const Transform& root, const std::string& name) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* r = findDescendant(*c, name)) return r;
    }
    return nullptr;
}

}  // namespace

const char* boneName(HumanBodyBones b) {
    const int i = static_cast<int>(b);
    if (i < 0 || i >= static_cast<int>(HumanBodyBones::LastBone)) return "";
    return kBoneNames[i];
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Awake() {
    awake_ = true;
    bindAsset();
}

void Animator::OnEnable() {
    // Without the keep flag, parameters, layer weights and states return to their defaults and the
    // default states are queued for entry again. When bindAsset has just done the same, nothing is
    // entered twice, because resetRuntime empties the queue first.
    if (!keepAnimatorStateOnDisable && asset_) resetRuntime();
    if (AnimSystem* s = AnimSystem::current()) s->addAnimator(*this);
    else log::warning("Animator on '" + name() + "': no AnimSystem in this world yet; it animates once one is installed");
}

void Animator::OnDisable() {
    if (AnimSystem* s = AnimSystem::current()) s->removeAnimator(*this);
}

// ---- controller -----------------------------------------------------------------------

void Animator::setController(const std::string& n) {
    // Binds at once, so parameters and states of the new controller can be used right after the
    // call. Writing the controller field directly works too, but takes effect at the next animate,
    // which compares it with boundName_.
    controller = n;
    bindAsset();
}

void Animator::bindAsset() {
    // Stored before the load and kept even when the load fails. Otherwise animate would find the
    // names different and try the missing file again every frame.
    boundName_ = controller;
    asset_ = controller.empty() ? nullptr : AnimAssets::controller(controller);
    // Everything sized or indexed by the old controller goes, including queued hooks and events,
    // whose layer and state numbers would mean something else in the new one. The rest poses
    // recorded by bindBones stay, as they belong to the figure.
    hooks_.clear();
    hasUpdateHooks_ = false;
    bones_.clear();
    bonesBound_ = false;
    params_.clear();
    layers_.clear();
    pendingHooks_.clear();
    pendingEvents_.clear();
    if (!asset_) return;
    const std::string file = "controllers/" + asset_->name + ".json";
    hooks_.resize(asset_->layers.size());
    for (std::size_t l = 0; l < asset_->layers.size(); ++l) {
        const AnimLayerDef& layer = asset_->layers[l];
        hooks_[l].resize(layer.states.size());
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            for (const HookDef& h : layer.states[s].hooks) {
                auto hook = StateHook::create(h.type);
                if (!hook) {
                    log::error(file + ": state '" + layer.states[s].name + "' names unknown state hook type '" + h.type + "'");
                    // An unknown type is logged and left out while the state's other hooks are
                    // still added. The list therefore has no gaps, which hookAt relies on when
                    // runHooks counts up until it gets null.
                    continue;
                }
                for (auto& [field, value] : h.fields) {
                    // A field that is unknown, has no setter or refuses the value is logged; the
                    // hook is still used and keeps whatever that field held before.
                    const FieldInfo* f = hook->type().field(field);
                    if (!f || !f->set || !f->set(f->self(hook.get()), value))
                        log::error(file + ": state '" + layer.states[s].name + "', hook '" + h.type + "': cannot set field '" + field + "'");
                }
                hooks_[l][s].push_back(std::move(hook));
                hasUpdateHooks_ = true;
            }
        }
    }
    // The scratch buffers get one slot for each controller bone here, so the pose pass can index
    // them by bone number without allocating. Final holds the layered result, Cur and Next the two
    // sides of a transition, A and B the two sides of a blend.
    const std::size_t nb = asset_->bones.size();
    for (auto* b : {&bufFinal_, &bufCur_, &bufNext_, &bufA_, &bufB_}) b->assign(nb, Quaternion::identity());
    for (auto* m : {&maskFinal_, &maskCur_, &maskNext_, &maskA_, &maskB_}) m->assign(nb, 0);
    for (auto* p : {&posFinal_, &posCur_, &posNext_, &posA_, &posB_}) p->assign(nb, Vector3::zero());
    // Lets the pose pass and the recorder skip bone positions altogether when the controller only
    // turns bones.
    anyMoved_ = std::find(asset_->bonesMoved.begin(), asset_->bonesMoved.end(), true) != asset_->bonesMoved.end();
    resetRuntime();
}

void Animator::resetRuntime() {
    if (!asset_) return;
    // Starts from fresh records so that the damping velocity and raised triggers of the earlier
    // run are gone too, then copies the controller's defaults over them.
    params_.assign(asset_->parameters.size(), ParamState{});
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const AnimParamDef& d = asset_->parameters[i];
        params_[i].f = d.defaultFloat;
        params_[i].i = d.defaultInt;
        params_[i].b = d.defaultBool;
    }
    layers_.assign(asset_->layers.size(), LayerRt{});
    pendingHooks_.clear();
    pendingEvents_.clear();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        layers_[l].weight = asset_->layers[l].weight;
        // The state begins unadvanced and fresh, so an event placed at time 0 is due on the first
        // update.
        layers_[l].cur = Play{asset_->layers[l].defaultState, 0, 0, true};
        // Entry of the default state is queued like any other, with kind 0 for an entry; kind 2
        // stands for an exit. The hook runs in the next runHooks and not inside the reset.
        pendingHooks_.push_back({0, static_cast<int>(l), layers_[l].cur.state, infoOf(static_cast<int>(l), layers_[l].cur)});
    }
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    velocity_ = Vector3::zero();
}

void Animator::bindBones() {
    bonesBound_ = true;
    bones_.assign(asset_ ? asset_->bones.size() : 0, BoneBind{});
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = findDescendant(transform(), asset_->bones[i]);
        // A bone the figure lacks keeps an empty binding. The slot has to stay because poses
        // address bones by index; applyPose passes over it.
        if (!t) continue;
        // Rest poses are remembered by transform id. By the time of a second bind the bone usually
        // carries an animated rotation, and taking that as rest would add the pose on top of
        // itself with each rebind.
        auto known = std::find_if(restPoses_.begin(), restPoses_.end(), [&](const auto& r) { return r.first == t->id(); });
        if (known == restPoses_.end()) {
            restPoses_.push_back({t->id(), t->localRotation()});
            known = restPoses_.end() - 1;
        }
        const bool moved = i < asset_->bonesMoved.size() && asset_->bonesMoved[i];
        Vector3 restPosition = t->localPosition();
        if (moved) {
            auto place = std::find_if(restPositions_.begin(), restPositions_.end(), [&](const auto& r) { return r.first == t->id(); });
            if (place == restPositions_.end()) {
                restPositions_.push_back({t->id(), t->localPosition()});
                place = restPositions_.end() - 1;
            }
            restPosition = place->second;
        }
        bones_[i] = {Ref<Transform>(t), known->second, restPosition, moved};
    }
}

void Animator::rebind() {
    // The bones are searched again at the next animate, and human bones that were not found get
    // another try. Needed after parts of the figure are added or replaced, since a failed search
    // is otherwise not repeated.
    bonesBound_ = false;
    for (auto& f : humanLooked_) f = false;
}

// ---- parameters -----------------------------------------------------------------------

int Animator::paramIndex(const std::string& n, const char* op) const {
    const int i = asset_ ? asset_->findParameter(n) : -1;
    // Warns once for each name on this animator, so a script that sets a missing parameter every
    // frame does not flood the log. The callers then ignore the write or return zero or false.
    if (i < 0 && std::find(warned_.begin(), warned_.end(), n) == warned_.end()) {
        warned_.push_back(n);
        log::warning("Animator on '" + name() + "': " + op + ": parameter '" + n + "' does not exist" +
                     (asset_ ? " in controller '" + asset_->name + "'" : " (no controller)"));
    }
    return i;
}

// Gives any parameter as a float so conditions, speeds and blends share one path: bools and
// triggers become 1 or 0, ints are converted, and an index out of range counts as 0.
float Animator::paramValue(int i) const {
    if (i < 0 || i >= static_cast<int>(params_.size())) return 0;
    const ParamState& p = params_[static_cast<std::size_t>(i)];
    switch (asset_->parameters[static_cast<std::size_t>(i)].type) {
        case AnimParamType::Float: return p.f;
        case AnimParamType::Int: return static_cast<float>(p.i);
        default: return p.b ? 1.0f : 0.0f;
    }
}

// A negative parameter index marks a plain constant. Otherwise, with constant 1, scale 2 and a
// parameter at 0.5, the result is 1 + 2 * 0.5 = 2.
float Animator::evalExpr(const ParamExpr& e) const { return e.param < 0 ? e.constant : e.constant + e.scale * paramValue(e.param); }

void Animator::setFloat(const std::string& n, float v) {
    if (int i = paramIndex(n, "setFloat"); i >= 0) {
        // Both number fields are written, so the value can also be read through getInteger, cut
        // towards zero: setting 2.7 leaves 2 there. setInteger does the same the other way round.
        params_[static_cast<std::size_t>(i)].f = v;
        params_[static_cast<std::size_t>(i)].i = static_cast<int>(v);
    }
}

void Animator::setFloat(const std::string& n, float v, float dampTime, float dt) {
    if (int i = paramIndex(n, "setFloat"); i >= 0) {
        ParamState& p = params_[static_cast<std::size_t>(i)];
        // Moves part of the way towards v on each call. The velocity kept in the parameter carries
        // the smoothing from call to call, so the caller has to repeat this every frame with that
        // frame's dt.
        p.f = mathf::smoothDamp(p.f, v, p.velocity, dampTime, std::numeric_limits<float>::infinity(), dt);
    }
}

float Animator::getFloat(const std::string& n) const {
    const int i = paramIndex(n, "getFloat");
    return i < 0 ? 0 : params_[static_cast<std::size_t>(i)].f;
}

void Animator::setInteger(const std::string& n, int v) {
    if (int i = paramIndex(n, "setInteger"); i >= 0) {
        params_[static_cast<std::size_t>(i)].i = v;
        params_[static_cast<std::size_t>(i)].f = static_cast<float>(v);
    }
}

int Animator::getInteger(const std::string& n) const {
    const int i = paramIndex(n, "getInteger");
    return i < 0 ? 0 : params_[static_cast<std::size_t>(i)].i;
}

void Animator::setBool(const std::string& n, bool v) {
    if (int i = paramIndex(n, "setBool"); i >= 0) params_[static_cast<std::size_t>(i)].b = v;
}

bool Animator::getBool(const std::string& n) const {
    const int i = paramIndex(n, "getBool");
    return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}

void Animator::setTrigger(const std::string& n) {
    // A trigger is a bool that stays raised until a transition testing it is taken, or until
    // resetTrigger. One set during a cross-fade therefore waits for the fade to end.
    if (int i = paramIndex(n, "setTrigger"); i >= 0) params_[static_cast<std::size_t>(i)].b = true;
}

void Animator::resetTrigger(const std::string& n) {
    if (int i = paramIndex(n, "resetTrigger"); i >= 0) params_[static_cast<std::size_t>(i)].b = false;
}

bool Animator::hasParameter(const std::string& n) const { return asset_ && asset_->findParameter(n) >= 0; }

// ---- states ---------------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

std::string Animator::getLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return "";
    return asset_->layers[static_cast<std::size_t>(layer)].name;
}

int Animator::getLayerIndex(const std::string& n) const { return asset_ ? asset_->findLayer(n) : -1; }

float Animator::stateSpeed(const AnimStateDef& s) const {
    // The optional parameter multiplies the state's own speed: speed 1.5 with the parameter at 2
    // gives 3, and a parameter at 0 holds the state still.
    return s.speed * (s.speedParam >= 0 ? paramValue(s.speedParam) : 1.0f);
}

AnimatorStateInfo Animator::infoOf(int layer, const Play& p) const {
    // Copies the state's data as it stands now. Queued hooks carry such a copy, so an exit hook
    // still receives the time at which its state was left even after the layer has moved on.
    AnimatorStateInfo info;
    if (!asset_ || p.state < 0) return info;
    const AnimLayerDef& l = asset_->layers[static_cast<std::size_t>(layer)];
    const AnimStateDef& s = l.states[static_cast<std::size_t>(p.state)];
    info.name = s.name;
    info.tag = s.tag;
    info.layerName = l.name;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = p.time;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier = s.speedParam >= 0 ? paramValue(s.speedParam) : 1.0f;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        log::error("Animator on '" + name() + "': layer " + std::to_string(layer) + " is out of range (" +
                   std::to_string(layerCount()) + " layers)");
        return {};
    }
    return infoOf(layer, layers_[static_cast<std::size_t>(layer)].cur);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        log::error("Animator on '" + name() + "': layer " + std::to_string(layer) + " is out of range");
        return {};
    }
    const LayerRt& L = layers_[static_cast<std::size_t>(layer)];
    return L.inTransition ? infoOf(layer, L.next) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].inTransition;
}

bool Animator::hasState(int layer, const std::string& n) const {
    return layer >= 0 && layer < layerCount() && asset_->layers[static_cast<std::size_t>(layer)].findState(n) >= 0;
}

void Animator::setLayerWeight(int layer, float w) {
    if (layer < 0 || layer >= layerCount()) {
        log::error("Animator on '" + name() + "': setLayerWeight: layer " + std::to_string(layer) + " is out of range");
        return;
    }
    layers_[static_cast<std::size_t>(layer)].weight = mathf::clamp01(w);
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    // The base layer counts as full weight whatever was stored for it, which matches how applyPose
    // treats layer 0.
    return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::jumpTo(int layer, int to, float time) {
    LayerRt& L = layers_[static_cast<std::size_t>(layer)];
    // Exits are queued before the entry, and a running transition has two states to leave.
    // runHooks needs this order to recognise a state that is left and entered again in one pass.
    pendingHooks_.push_back({2, layer, L.cur.state, infoOf(layer, L.cur)});
    if (L.inTransition) pendingHooks_.push_back({2, layer, L.next.state, infoOf(layer, L.next)});
    L.inTransition = false;
    // Time and previous time are equal, so nothing between 0 and the start point counts as passed.
    // Being fresh, the state can still fire an event lying exactly on the start time.
    L.cur = Play{to, time, time, true};
    pendingHooks_.push_back({0, layer, to, infoOf(layer, L.cur)});
}

void Animator::startTransition(int layer, int to, float duration, float offset) {
    LayerRt& L = layers_[static_cast<std::size_t>(layer)];
    // A fade without length becomes a cut, so a running transition normally has a positive
    // duration to divide by.
    if (duration <= 0) {
        jumpTo(layer, to, offset);
        return;
    }
    if (L.inTransition) {  // a new cross-fade starts from where the running one was heading
        // The state being faded out is left now, before its fade has finished, and the former
        // target becomes current with its time intact. It was already entered when its own fade
        // began, so no second entry is queued for it.
        pendingHooks_.push_back({2, layer, L.cur.state, infoOf(layer, L.cur)});
        L.cur = L.next;
    }
    L.inTransition = true;
    L.elapsed = 0;
    L.duration = duration;
    L.next = Play{to, offset, offset, true};
    pendingHooks_.push_back({0, layer, to, infoOf(layer, L.next)});
}

namespace {
struct StateRef {
    int layer = -1, state = -1;
};
}  // namespace

void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
    if (!asset_) {
        log::warning("Animator on '" + name() + "': play('" + stateName + "') without a controller");
        return;
    }
    int l = layer, s = -1;
    // A negative layer means any: the first layer that has a state of this name is used. An
    // explicit layer is searched alone, and one beyond the last ends in the warning below.
    if (l < 0) {
        for (int i = 0; i < layerCount() && s < 0; ++i)
            if ((s = asset_->layers[static_cast<std::size_t>(i)].findState(stateName)) >= 0) l = i;
    } else if (l < layerCount()) {
        s = asset_->layers[static_cast<std::size_t>(l)].findState(stateName);
    }
    if (s < 0) {
        log::warning("Animator on '" + name() + "': play: state '" + stateName + "' could not be found");
        return;
    }
    LayerRt& L = layers_[static_cast<std::size_t>(l)];
    // Minus infinity stands for no time given. The call then leaves a state that is already
    // playing undisturbed, and starts any other at 0. During a transition it goes through, even
    // when the state asked for is the one being left. A finite time restarts the state in each
    // case.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (L.cur.state == s && !L.inTransition) return;
        normalizedTime = 0;
    }
    jumpTo(l, s, normalizedTime);
}

void Animator::crossFadeInFixedTime(const std::string& stateName, float duration, int layer, float offset) {
    if (!asset_) return;
    int l = layer, s = -1;
    if (l < 0) {
        for (int i = 0; i < layerCount() && s < 0; ++i)
            if ((s = asset_->layers[static_cast<std::size_t>(i)].findState(stateName)) >= 0) l = i;
    } else if (l < layerCount()) {
        s = asset_->layers[static_cast<std::size_t>(l)].findState(stateName);
    }
    if (s < 0) {
        log::warning("Animator on '" + name() + "': crossFade: state '" + stateName + "' could not be found");
        return;
    }
    // The duration is in seconds, while the offset is a normalized start time within the target
    // state.
    startTransition(l, s, duration, offset);
}

void Animator::crossFade(const std::string& stateName, float normalizedDuration, int layer, float offset) {
    if (!asset_) return;
    const int l = layer < 0 ? 0 : layer;
    float len = 1;
    if (l < layerCount()) {
        const LayerRt& L = layers_[static_cast<std::size_t>(l)];
        // The duration is a fraction of the current state's length, not the target's: 0.25 while a
        // 2-second state plays makes a fade of 0.5 seconds.
        len = asset_->layers[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(L.cur.state)].length;
    }
    crossFadeInFixedTime(stateName, normalizedDuration * len, layer, offset);
}

// ---- the animation pass ---------------------------------------------------------------

bool Animator::conditionsHold(const AnimTransition& t) const {
    // All conditions must hold, so an empty list holds at once. Greater and Less are written as
    // negated comparisons so that a NaN parameter fails them instead of passing.
    for (const AnimCondition& c : t.conditions) {
        const float v = paramValue(c.param);
        switch (c.mode) {
            case ConditionMode::If: if (v == 0) return false; break;
            case ConditionMode::IfNot: if (v != 0) return false; break;
            case ConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case ConditionMode::Less: if (!(v < c.threshold)) return false; break;
            case ConditionMode::Equals: if (v != c.threshold) return false; break;
            case ConditionMode::NotEqual: if (v == c.threshold) return false; break;
        }
    }
    return true;
}

bool Animator::exitTimeReached(const AnimTransition& t, const Play& p, const AnimStateDef& s) const {
    // Without looping, time runs on past 1 and is compared directly. The same goes for exit times
    // of 1 or more: 1.5 in a looping state means after one and a half loops, which a time within
    // one loop could not express.
    if (!s.loop || t.exitTime >= 1) return p.time >= t.exitTime;
    // A looping state may leave at the exit time of any loop.
    if (wrap01(p.time) >= t.exitTime) return true;
    // Catches a step that jumps over the rest of a loop. With exit time 0.8 and a step from 0.7 to
    // 1.1, the time within the loop is only 0.1, but floor(0.3) = 0 exceeds floor(-0.1) = -1, so
    // the exit point was passed.
    return std::floor(p.time - t.exitTime) > std::floor(p.prev - t.exitTime) && p.time >= t.exitTime;
}

void Animator::consumeTriggers(const AnimTransition& t) {
    // Lowers just the triggers this transition tests; others stay raised for later. Call it only
    // once the transition is certain to be taken, or a trigger is used up with nothing to show for
    // it.
    for (const AnimCondition& c : t.conditions)
        if (asset_->parameters[static_cast<std::size_t>(c.param)].type == AnimParamType::Trigger)
            params_[static_cast<std::size_t>(c.param)].b = false;
}

void Animator::collectEvents(int layer, const Play& p) {
    const AnimStateDef& s = asset_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    // An event is due when its time lies after the previous time and up to the current one, so two
    // neighbouring steps cannot both fire it. Backward play, with time below the previous time,
    // fires nothing.
    if (s.events.empty() || p.time < p.prev) return;
    const float a = p.prev, b = p.time;
    auto due = [&](float t) { return (t > a || (p.fresh && t >= a)) && t <= b; };
    for (std::size_t e = 0; e < s.events.size(); ++e) {
        const float et = s.events[e].time;
        // The gate is read when the event is passed, not when it is delivered. It compares the
        // size of the parameter without its sign, so -0.5 passes a minimum of 0.4.
        if (s.events[e].gateParam >= 0 && std::fabs(paramValue(s.events[e].gateParam)) < s.events[e].gateMin) continue;
        if (!s.loop) {
            if (due(et)) pendingEvents_.push_back({layer, p.state, static_cast<int>(e)});
            continue;
        }
        // Each loop k puts the event at k + et. From 0.9 to 1.2 with et = 0.1, k0 is 0 and k1 is
        // 1; k = 0 lies at 0.1, already past, k = 1 at 1.1 fires, and k = 2 at 2.1 is too late.
        // The cap on n bounds the work when one step spans very many loops.
        const int k0 = static_cast<int>(std::floor(a - et)), k1 = static_cast<int>(std::floor(b - et));
        for (int k = std::max(k0, 0), n = 0; k <= k1 + 1 && n < kMaxLoopsPerFrame; ++k, ++n)
            if (due(static_cast<float>(k) + et)) pendingEvents_.push_back({layer, p.state, static_cast<int>(e)});
    }
}

void Animator::updateLayer(int layer, float dt) {
    LayerRt& L = layers_[static_cast<std::size_t>(layer)];
    const AnimLayerDef& def = asset_->layers[static_cast<std::size_t>(layer)];
    auto advance = [&](Play& p) {
        const AnimStateDef& s = def.states[static_cast<std::size_t>(p.state)];
        p.prev = p.time;
        // State time is normalized, so seconds are divided by the length: a 0.5-second step in a
        // 2-second state at speed 1 adds 0.25. The dt given here already contains the animator's
        // own speed.
        p.time += dt * stateSpeed(s) / s.length;
        collectEvents(layer, p);
        p.fresh = false;
    };
    advance(L.cur);
    if (L.inTransition) {
        advance(L.next);
        L.elapsed += dt;
        // The target takes over with its time intact and only the old state's exit is queued. The
        // code then goes on, so the new current state may start another transition in this same
        // update.
        if (L.elapsed >= L.duration) {
            pendingHooks_.push_back({2, layer, L.cur.state, infoOf(layer, L.cur)});
            L.cur = L.next;
            L.inTransition = false;
        }
    }
    // A running fade is not interrupted by conditions; only play and the crossFade calls can do
    // that. Parameters changed meanwhile are looked at once it ends.
    if (L.inTransition) return;
    // Transitions from any state are tried before the state's own, each list in file order. The
    // first that fits is taken and ends the search, so a layer starts at most one transition per
    // update.
    for (const AnimTransition& t : def.anyState) {
        if (t.to == L.cur.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && !exitTimeReached(t, L.cur, def.states[static_cast<std::size_t>(L.cur.state)])) continue;
        if (!conditionsHold(t)) continue;
        consumeTriggers(t);
        startTransition(layer, t.to, t.duration, t.offset);
        return;
    }
    const AnimStateDef& s = def.states[static_cast<std::size_t>(L.cur.state)];
    for (const AnimTransition& t : s.transitions) {
        if (!t.hasExitTime && t.conditions.empty()) continue;  // could never be taken on purpose
        if (t.hasExitTime && !exitTimeReached(t, L.cur, s)) continue;
        if (!conditionsHold(t)) continue;
        consumeTriggers(t);
        startTransition(layer, t.to, t.duration, t.offset);
        return;
    }
}

void Animator::evalPose(const PoseDef& p, float t, Quaternion* out, std::uint8_t* mask, Vector3* moved) {
    constexpr float kTau = 6.2831853f;
    for (const PoseChannel& c : p.channels) {
        Vector3 e = c.base;
        // The ramp reaches its full value at rampTime and stays there: with rampTime 0.5 and t =
        // 0.25 it stands at smooth01(0.5) = 0.5, half the ramp. Both the rotation and the offset
        // below use it.
        const float ramp = smooth01(t / c.rampTime);
        if (c.ramp.x != 0 || c.ramp.y != 0 || c.ramp.z != 0) e += c.ramp * ramp;
        // t runs over one loop, so the swing joins up at the end of a looping state only when
        // cycles is a whole number. Phase is a fraction of a cycle, not an angle.
        if (c.swing.x != 0 || c.swing.y != 0 || c.swing.z != 0) e += c.swing * std::sin(kTau * (c.cycles * t + c.phase));
        out[c.bone] = Quaternion::euler(e);
        mask[c.bone] = 1;
        if (moved) moved[c.bone] = c.moves ? c.move + c.moveRamp * ramp : Vector3::zero();
    }
}

void Animator::evalStatePose(const AnimStateDef& s, float nt, Quaternion* out, std::uint8_t* mask, Vector3* moved) {
    const std::size_t n = bones_.size();
    // Only the mask is cleared. Rotations of bones the pose does not touch are left over from
    // earlier use, so readers have to check the mask first.
    std::fill(mask, mask + n, 0);
    if (moved) std::fill(moved, moved + n, Vector3::zero());
    if (s.pose.empty()) return;
    const float t = s.loop ? wrap01(nt) : mathf::clamp01(nt);
    if (s.pose.pose >= 0) {
        evalPose(asset_->poses[static_cast<std::size_t>(s.pose.pose)], t, out, mask, moved);
        return;
    }
    const auto& bl = s.pose.blend;
    const float v = paramValue(s.pose.blendParam);
    // Finds the first blend point not below v, which requires the points in ascending order.
    // Beyond either end the nearest pose is used alone. With points 0, 2 and 6 and v = 3, poses 2
    // and 6 mix at f = (3 - 2) / 4 = 0.25.
    std::size_t hi = 0;
    while (hi < bl.size() && bl[hi].first < v) ++hi;
    if (hi == 0 || hi == bl.size()) {
        evalPose(asset_->poses[static_cast<std::size_t>(bl[hi == 0 ? 0 : bl.size() - 1].second)], t, out, mask, moved);
        return;
    }
    const auto& lo = bl[hi - 1];
    const float f = (v - lo.first) / std::max(1e-6f, bl[hi].first - lo.first);
    std::fill(maskA_.begin(), maskA_.end(), 0);
    std::fill(maskB_.begin(), maskB_.end(), 0);
    if (moved) {
        std::fill(posA_.begin(), posA_.end(), Vector3::zero());
        std::fill(posB_.begin(), posB_.end(), Vector3::zero());
    }
    evalPose(asset_->poses[static_cast<std::size_t>(lo.second)], t, bufA_.data(), maskA_.data(), moved ? posA_.data() : nullptr);
    evalPose(asset_->poses[static_cast<std::size_t>(bl[hi].second)], t, bufB_.data(), maskB_.data(), moved ? posB_.data() : nullptr);
    for (std::size_t b = 0; b < n; ++b) {
        if (!maskA_[b] && !maskB_[b]) continue;
        // Pose rotations are relative to rest, so a bone that only one of the two poses touches
        // blends with identity, that is, with its rest rotation.
        out[b] = Quaternion::slerp(maskA_[b] ? bufA_[b] : Quaternion::identity(), maskB_[b] ? bufB_[b] : Quaternion::identity(), f);
        mask[b] = 1;
        if (moved) moved[b] = Vector3::lerp(posA_[b], posB_[b], f);
    }
}

void Animator::applyPose() {
    const std::size_t n = bones_.size();
    if (n == 0) return;
    std::fill(maskFinal_.begin(), maskFinal_.end(), 0);
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const LayerRt& L = layers_[l];
        // Layers are applied in order, each over the result so far. A layer without weight is
        // skipped before its pose is evaluated.
        const float w = l == 0 ? 1.0f : L.weight;
        if (w <= 0) continue;
        const AnimLayerDef& def = asset_->layers[l];
        Vector3* pc = anyMoved_ ? posCur_.data() : nullptr;
        evalStatePose(def.states[static_cast<std::size_t>(L.cur.state)], L.cur.time, bufCur_.data(), maskCur_.data(), pc);
        if (L.inTransition) {
            Vector3* pn = anyMoved_ ? posNext_.data() : nullptr;
            evalStatePose(def.states[static_cast<std::size_t>(L.next.state)], L.next.time, bufNext_.data(), maskNext_.data(), pn);
            // The fade is linear in time: 0.1 seconds into a 0.4-second transition, the next state
            // has a share of 0.25.
            const float tw = L.duration > 0 ? mathf::clamp01(L.elapsed / L.duration) : 1.0f;
            for (std::size_t b = 0; b < n; ++b) {
                if (!maskCur_[b] && !maskNext_[b]) continue;
                bufCur_[b] = Quaternion::slerp(maskCur_[b] ? bufCur_[b] : Quaternion::identity(),
                                               maskNext_[b] ? bufNext_[b] : Quaternion::identity(), tw);
                if (pc) posCur_[b] = Vector3::lerp(maskCur_[b] ? posCur_[b] : Vector3::zero(), maskNext_[b] ? posNext_[b] : Vector3::zero(), tw);
                // Set last, because the rotation and the offset above both need to know whether
                // the current state itself posed this bone.
                maskCur_[b] = 1;
            }
        }
        for (std::size_t b = 0; b < n; ++b) {
            if (!maskCur_[b]) continue;
            // The first layer to touch a bone blends from rest, a later one from what lies below.
            // A layer at 0.25 thus turns a bone a quarter of the way from the base pose to its
            // own, and at full weight it replaces that pose. maskFinal_ may change only after the
            // offset has been worked out too.
            if (w >= 1 || !maskFinal_[b]) bufFinal_[b] = w >= 1 ? bufCur_[b] : Quaternion::slerp(Quaternion::identity(), bufCur_[b], w);
            else bufFinal_[b] = Quaternion::slerp(bufFinal_[b], bufCur_[b], w);
            if (pc) posFinal_[b] = (w >= 1 || !maskFinal_[b]) ? posCur_[b] * mathf::min(w, 1.0f) : Vector3::lerp(posFinal_[b], posCur_[b], w);
            maskFinal_[b] = 1;
        }
    }
    posed_.clear();
    for (std::size_t b = 0; b < n; ++b) {
        Transform* t = bones_[b].t.get();
        if (!t) continue;
        // Bones that no layer poses are put back to rest each frame, so a pose does not stick when
        // its state ends. It also wipes last frame's IK from these bones before the new one is
        // applied.
        const Quaternion rot = maskFinal_[b] ? bones_[b].rest * bufFinal_[b] : bones_[b].rest;
        if (bones_[b].moved) {
            const Vector3 pos = bones_[b].restPosition + (maskFinal_[b] ? posFinal_[b] : Vector3::zero());
            t->setLocalPoseUnmarked(rot, &pos);
        } else {
            t->setLocalPoseUnmarked(rot, nullptr);
        }
        posed_.push_back(t);
    }
    // The loop writes local poses through the unmarked setter, so the transforms it touched are
    // collected and announced here in one call.
    Transform::markPosed(posed_);
}

Vector3 Animator::blendVelocity(const AnimStateDef& s) const {
    const auto& bl = s.pose.blend;
    const auto& vel = s.pose.blendVelocity;
    const float v = paramValue(s.pose.blendParam);
    // Uses the same search and the same share as the pose blend in evalStatePose. The two need to
    // stay alike, or the figure travels at a speed that does not fit its mixed steps.
    std::size_t hi = 0;
    while (hi < bl.size() && bl[hi].first < v) ++hi;
    if (hi == 0) return vel.front();
    if (hi == bl.size()) return vel.back();
    const float f = (v - bl[hi - 1].first) / std::max(1e-6f, bl[hi].first - bl[hi - 1].first);
    return Vector3::lerp(vel[hi - 1], vel[hi], f);
}

void Animator::rootMotion(float dt) {
    Vector3 v = Vector3::zero();
    float turn = 0;
    if (!layers_.empty()) {
        const LayerRt& L = layers_[0];
        const AnimLayerDef& def = asset_->layers[0];
        auto motion = [&](const Play& p, Vector3& vel, float& tr) {
            const AnimStateDef& s = def.states[static_cast<std::size_t>(p.state)];
            if (!s.hasRootMotion) return;
            // The animator's speed is multiplied in here because this method gets the unscaled dt.
            // Passing it the scaled step would apply the speed twice.
            const float f = stateSpeed(s) * speed;
            vel = (s.pose.blendVelocity.empty() ? Vector3(evalExpr(s.velocity[0]), evalExpr(s.velocity[1]), evalExpr(s.velocity[2]))
                                                : blendVelocity(s)) * f;
            tr = evalExpr(s.turnRate) * f;
        };
        motion(L.cur, v, turn);
        if (L.inTransition) {
            // A state without root motion leaves these at zero, so moving from a run into such a
            // state slows the figure down over the length of the fade.
            Vector3 vn = Vector3::zero();
            float tn = 0;
            motion(L.next, vn, tn);
            const float w = L.duration > 0 ? mathf::clamp01(L.elapsed / L.duration) : 1.0f;
            v = Vector3::lerp(v, vn, w);
            turn = mathf::lerp(turn, tn, w);
        }
    }
    Transform& tr = transform();
    // Velocities are in the figure's own axes and are turned into world space here; turn is in
    // degrees per second. All three results are stored before the hooks below run.
    deltaPosition_ = tr.rotation() * (v * dt);
    deltaRotation_ = Quaternion::angleAxis(turn * dt, tr.up());
    velocity_ = dt > 0 ? deltaPosition_ / dt : Vector3::zero();

    bool taken = false;
    // Ids are gathered first and resolved one by one, since a hook may add or remove components
    // while the list would still be in use.
    SmallVector<ObjectId, 16> ids;
    for (auto& c : gameObject().components()) {
        if (!c->is<Behaviour>()) continue;
        auto* b = static_cast<Behaviour*>(c.get());
        if (b == this || c->destroyPending() || !b->isActiveAndEnabled()) continue;
        if (b->mayOverrideAnimatorMove()) ids.push_back(b->id());
    }
    for (ObjectId id : ids) {
        auto* b = static_cast<Behaviour*>(Object::resolve(id));
        if (!b) continue;
        guarded(b, "OnAnimatorMove", [&] { b->OnAnimatorMove(); });
        // The base hook clears the flag: only a class that overrides it takes the motion.
        if (Object::resolve(id) && b->mayOverrideAnimatorMove()) taken = true;
    }
    // Any component that overrides the hook takes over the movement, and the figure is then not
    // moved here, whatever applyRootMotion says.
    if (!taken && applyRootMotion && (deltaPosition_.sqrMagnitude() > 0 || turn != 0)) {
        tr.setPosition(tr.position() + deltaPosition_);
        tr.setRotation(deltaRotation_ * tr.rotation());
    }
}

Transform* Animator::bone(HumanBodyBones b) const { return getBoneTransform(b).get(); }

Ref<Transform> Animator::getBoneTransform(HumanBodyBones b) const {
    const int i = static_cast<int>(b);
    if (i < 0 || i >= static_cast<int>(HumanBodyBones::LastBone)) return {};
    // A search that fails is remembered, so asking for a bone the figure lacks does not walk the
    // whole tree each time; rebind allows another try.
    if (!humanBones_[i] && !humanLooked_[i]) {
        humanLooked_[i] = true;
        humanBones_[i] = Ref<Transform>(findDescendant(transform(), kBoneNames[i]));
    }
    return humanBones_[i];
}

// The goal number is cut to 0..3, so an out-of-range value wraps to another goal instead of
// reading past the array. Goals and weights persist between frames until they are set again.
void Animator::setIKPosition(AvatarIKGoal g, Vector3 p) { ik_[static_cast<int>(g) & 3].position = p; }
void Animator::setIKRotation(AvatarIKGoal g, Quaternion q) { ik_[static_cast<int>(g) & 3].rotation = q; }
void Animator::setIKPositionWeight(AvatarIKGoal g, float w) { ik_[static_cast<int>(g) & 3].positionWeight = mathf::clamp01(w); }
void Animator::setIKRotationWeight(AvatarIKGoal g, float w) { ik_[static_cast<int>(g) & 3].rotationWeight = mathf::clamp01(w); }
Vector3 Animator::getIKPosition(AvatarIKGoal g) const { return ik_[static_cast<int>(g) & 3].position; }
Quaternion Animator::getIKRotation(AvatarIKGoal g) const { return ik_[static_cast<int>(g) & 3].rotation; }
float Animator::getIKPositionWeight(AvatarIKGoal g) const { return ik_[static_cast<int>(g) & 3].positionWeight; }
float Animator::getIKRotationWeight(AvatarIKGoal g) const { return ik_[static_cast<int>(g) & 3].rotationWeight; }
void Animator::setLookAtPosition(Vector3 p) { lookAtPosition_ = p; }
void Animator::setLookAtWeight(float w, float body, float head, float, float) {
    lookAtWeight_ = mathf::clamp01(w);
    lookAtBody_ = mathf::clamp01(body);
    lookAtHead_ = mathf::clamp01(head);
}

void Animator::ikPass() {
    bool any = false;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        // Components are called once for each layer that asks for IK, with the layer's number, but
        // the goals are applied once after all of them. When two calls set the same goal, the
        // later one counts.
        if (!asset_->layers[l].ikPass) continue;
        any = true;
        SmallVector<ObjectId, 16> ids;
        for (auto& c : gameObject().components()) {
            if (!c->is<Behaviour>()) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            if (b != this && !c->destroyPending() && b->isActiveAndEnabled()) ids.push_back(b->id());
        }
        for (ObjectId id : ids)
            if (auto* b = static_cast<Behaviour*>(Object::resolve(id)))
                guarded(b, "OnAnimatorIK", [&] { b->OnAnimatorIK(static_cast<int>(l)); });
    }
    if (any) applyIK();
}

namespace {
// Turns bone so that the point `from` (carried by the bone) moves towards `goal`, by weight w.
void aimBone(Transform& bone, Vector3 from, Vector3 goal, float w) {
    const Vector3 pivot = bone.position();
    const Vector3 a = from - pivot, b = goal - pivot;
    // With the carried point or the goal practically on the pivot there is no direction to turn
    // towards, so the bone stays as it is.
    if (a.sqrMagnitude() < 1e-10f || b.sqrMagnitude() < 1e-10f) return;
    const Quaternion q = Quaternion::slerp(Quaternion::identity(), Quaternion::fromToRotation(a, b), w);
    bone.setRotation(q * bone.rotation());
}
}  // namespace

void Animator::applyIK() {
    struct Chain {
        HumanBodyBones upper, lower, end;
    };
    // Indexed by the same goal number as ik_, so the order of the rows has to match the
    // AvatarIKGoal values.
    static const Chain chains[4] = {
        {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
        {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
        {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand}};
    for (int g = 0; g < 4; ++g) {
        const IKGoal& goal = ik_[g];
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        Transform* end = bone(chains[g].end);
        if (!end) continue;
        if (goal.positionWeight > 0) {
            // The upper bone turns first and carries the rest along; the lower then aims from the
            // end's new position, read afresh. This is a single pass without solving for length:
            // at full weight the end lies on the line from the lower joint to the goal, and may
            // fall short of it or beyond.
            if (Transform* up = bone(chains[g].upper)) aimBone(*up, end->position(), goal.position, goal.positionWeight);
            if (Transform* lo = bone(chains[g].lower)) aimBone(*lo, end->position(), goal.position, goal.positionWeight);
        }
        // Comes after the position step, because turning the bones above would carry the end out
        // of the rotation set here.
        if (goal.rotationWeight > 0) end->setRotation(Quaternion::slerp(end->rotation(), goal.rotation, goal.rotationWeight));
    }
    if (lookAtWeight_ > 0) {
        auto look = [&](HumanBodyBones which, float w) {
            Transform* t = bone(which);
            if (!t || w <= 0) return;
            const Vector3 dir = lookAtPosition_ - t->position();
            if (dir.sqrMagnitude() < 1e-8f) return;
            Quaternion q = Quaternion::fromToRotation(t->forward(), dir);
            // The limit applies before the weight: a target 120 degrees off is cut to 80, and a
            // weight of 0.5 then turns the bone by 40.
            q = Quaternion::rotateTowards(Quaternion::identity(), q, 80.0f);  // no owl necks
            t->setRotation(Quaternion::slerp(Quaternion::identity(), q, w) * t->rotation());
        };
        // The spine goes first so that the head, when carried by it, aims from its final place.
        // With both weights at 1 the spine still covers only half the angle.
        look(HumanBodyBones::Spine, lookAtWeight_ * lookAtBody_ * 0.5f);
        look(HumanBodyBones::Head, lookAtWeight_ * lookAtHead_);
    }
}

StateHook* Animator::hookAt(int layer, int state, int i) const {
    if (layer < 0 || layer >= static_cast<int>(hooks_.size())) return nullptr;
    auto& states = hooks_[static_cast<std::size_t>(layer)];
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    auto& list = states[static_cast<std::size_t>(state)];
    return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

void Animator::runHooks() {
    // Nothing queued and no hooks in the controller means there is nobody to call.
    if (pendingHooks_.empty() && !hasUpdateHooks_) return;
    // The list changes hands with a kept spare, so neither side allocates once warm.
    std::vector<PendingHook> pending;
    pending.swap(spareHooks_);
    pending.clear();
    // Works on a list of its own, so notices queued by a hook, for instance by calling play, wait
    // for the next frame instead of growing the list being walked.
    pending.swap(pendingHooks_);
    struct GiveBack {
        std::vector<PendingHook>& list;
        std::vector<PendingHook>& spare;
        ~GiveBack() {
            list.clear();
            if (spare.capacity() < list.capacity()) spare.swap(list);
        }
    } giveBack{pending, spareHooks_};
    // An exit whose state is entered again in this same pass (a replay of the playing state)
    // goes before that entry, so flags set on entry survive.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // Replaying state 3 queues exit 3, enter 3; the exit is marked -1 and runs first. Going
        // from 3 to 5 leaves the kinds alone, giving enter 5, then the updates, then exit 3.
        if (pending[i].kind != 2) continue;
        for (std::size_t j = i + 1; j < pending.size(); ++j)
            if (pending[j].kind == 0 && pending[j].layer == pending[i].layer && pending[j].state == pending[i].state) pending[i].kind = -1;
    }
    std::stable_sort(pending.begin(), pending.end(), [](const PendingHook& a, const PendingHook& b) {
        auto rank = [](int k) { return k == -1 ? -1 : (k == 0 ? 0 : 2); };
        return rank(a.kind) < rank(b.kind);
    });
    const Ref<Animator> self(this);
    auto call = [&](int layer, int state, const AnimatorStateInfo& info, void (StateHook::*fn)(Animator&, const AnimatorStateInfo&, int),
                    const char* what) {
        for (int i = 0;; ++i) {
            // Checked before each hook, as the previous one may have destroyed the animator. The
            // hook is also looked up anew by index, because a change of controller empties the
            // lists.
            if (!self) return;
            StateHook* h = hookAt(layer, state, i);
            if (!h) return;
            guarded(this, what, [&] { (h->*fn)(*this, info, layer); });
        }
    };
    auto runPending = [&](bool early) {
        for (const PendingHook& p : pending) {
            if ((p.kind == -1) != early || p.kind == 0) continue;
            call(p.layer, p.state, p.info, &StateHook::OnStateExit, "OnStateExit");
        }
    };
    runPending(true);
    for (const PendingHook& p : pending)
        if (p.kind == 0) call(p.layer, p.state, p.info, &StateHook::OnStateEnter, "OnStateEnter");
    if (!self || !asset_) return;
    for (std::size_t l = 0; l < layers_.size() && l < hooks_.size(); ++l) {
        // A copy, since an update hook may start a transition or rebuild the layers while this
        // layer is still being handled.
        const LayerRt L = layers_[l];
        if (L.cur.state >= 0 && !hooks_[l][static_cast<std::size_t>(L.cur.state)].empty())
            call(static_cast<int>(l), L.cur.state, infoOf(static_cast<int>(l), L.cur), &StateHook::OnStateUpdate, "OnStateUpdate");
        if (!self || l >= layers_.size()) return;
        if (L.inTransition && !hooks_[l][static_cast<std::size_t>(L.next.state)].empty())
            call(static_cast<int>(l), L.next.state, infoOf(static_cast<int>(l), L.next), &StateHook::OnStateUpdate, "OnStateUpdate");
        if (!self || l >= layers_.size()) return;
    }
    runPending(false);
}

void Animator::fireEvents() {
    if (pendingEvents_.empty()) return;
    // The list changes hands with a kept spare, so neither side allocates once warm.
    std::vector<PendingEvent> events;
    events.swap(spareEvents_);
    events.clear();
    events.swap(pendingEvents_);
    struct GiveBack {
        std::vector<PendingEvent>& list;
        std::vector<PendingEvent>& spare;
        ~GiveBack() {
            list.clear();
            if (spare.capacity() < list.capacity()) spare.swap(list);
        }
    } giveBack{events, spareEvents_};
    const Ref<Animator> self(this);
    // Holding the old asset keeps the queued indices and the event's argument valid. Events
    // already taken from the queue are thus still delivered after a swap.
    const std::shared_ptr<const ControllerAsset> asset = asset_;  // an event may swap the controller
    for (const PendingEvent& e : events) {
        if (!self) return;
        const AnimEventDef& ev = asset->layers[static_cast<std::size_t>(e.layer)]
                                     .states[static_cast<std::size_t>(e.state)]
                                     .events[static_cast<std::size_t>(e.event)];
        const std::span<const Value> args = ev.arg.isNone() ? std::span<const Value>() : std::span<const Value>(&ev.arg, 1);
        SmallVector<ObjectId, 16> ids;
        // Unlike the move and IK hooks, this includes disabled behaviours and the animator itself.
        // The list is made anew for each event because the one before may have changed the
        // components.
        for (auto& c : gameObject().components())
            if (c->is<Behaviour>() && !c->destroyPending()) ids.push_back(c->id());
        bool received = false;
        for (ObjectId id : ids) {
            Object* o = Object::resolve(id);
            if (!o) continue;
            // An operation that accepts the event's argument is preferred; failing that, one of
            // the same name without arguments is called and the argument dropped. Every component
            // with a match receives the event.
            const OpInfo* op = o->type().findOp(ev.function, args);
            std::span<const Value> used = args;
            if (!op && !args.empty()) {
                op = o->type().findOp(ev.function, {});
                used = {};
            }
            if (!op) continue;
            received = true;
            guarded(o, ev.function.c_str(), [&] { op->call(op->self(o), used); });
        }
        // Shares the warned list with missing parameters; the prefix keeps an event and a
        // parameter of the same name apart, so each gets its own single warning.
        if (!received && std::find(warned_.begin(), warned_.end(), "event:" + ev.function) == warned_.end()) {
            warned_.push_back("event:" + ev.function);
            log::warning("Animator on '" + name() + "': animation event '" + ev.function + "' has no receiver");
        }
    }
}

void Animator::animate(float dt) {
    if (controller != boundName_) bindAsset();
    if (!asset_) return;
    if (!bonesBound_) bindBones();
    if (playback_) {
        showPlayback();
        return;
    }
    // Speed scales state times and transition progress. The recorder gets the plain dt, so
    // recorded times stay in frame time whatever the speed.
    const float sdt = dt * speed;
    for (std::size_t l = 0; l < layers_.size(); ++l) updateLayer(static_cast<int>(l), sdt);
    applyPose();
    const Ref<Animator> self(this);
    fireEvents();
    if (!self || !asset_ || layers_.empty()) return;
    rootMotion(dt);
    if (!self || !asset_) return;
    ikPass();
    if (!self || !asset_) return;
    runHooks();
    if (!self || !asset_) return;
    if (recording_) record(dt);
}

// ---- recorder -------------------------------------------------------------------------

void Animator::startRecording(int frameCount) {
    if (playback_) stopPlayback();
    frames_.clear();
    recording_ = true;
    // Zero or a negative count means up to the built-in cap. Starting again discards the frames of
    // the previous recording.
    recordLimit_ = frameCount > 0 ? frameCount : kRecorderCap;
    recordClock_ = 0;
}

void Animator::stopRecording() { recording_ = false; }

void Animator::record(float dt) {
    // Tested before adding, so a limit of 3 keeps three frames and the fourth call ends the
    // recording.
    if (static_cast<int>(frames_.size()) >= recordLimit_) {
        recording_ = false;
        if (recordLimit_ == kRecorderCap) log::warning("Animator on '" + name() + "': recorder is full; recording stopped");
        return;
    }
    // The first frame stays at time 0, so its dt does not count and the recording starts at zero.
    if (!frames_.empty()) recordClock_ += dt;
    Frame f;
    f.time = recordClock_;
    f.position = transform().position();
    f.rotation = transform().rotation();
    for (const LayerRt& L : layers_) f.layers.push_back({L.cur.state, L.inTransition ? L.next.state : -1, L.cur.time, L.next.time, L.inTransition});
    f.bones.reserve(bones_.size());
    // Taken from the transforms, not the pose buffers, so the rotations include IK and whatever
    // the hooks changed.
    for (const BoneBind& b : bones_) f.bones.push_back(b.t ? b.t->localRotation() : Quaternion::identity());
    if (anyMoved_)
        for (const BoneBind& b : bones_) f.bonePositions.push_back(b.t ? b.t->localPosition() : b.restPosition);
    frames_.push_back(std::move(f));
}

// -1 tells an empty recorder from one whose first frame is at 0.
float Animator::recorderStartTime() const { return frames_.empty() ? -1.0f : frames_.front().time; }
float Animator::recorderStopTime() const { return frames_.empty() ? -1.0f : frames_.back().time; }

void Animator::startPlayback() {
    if (recording_) stopRecording();
    if (frames_.empty()) {
        log::warning("Animator on '" + name() + "': startPlayback: nothing has been recorded");
        return;
    }
    // Saved only when playback begins. A second call during playback would otherwise overwrite the
    // live layers with replayed ones, and stopPlayback could not bring them back.
    if (!playback_) savedLayers_ = layers_;
    playback_ = true;
    playbackTime_ = mathf::clamp(playbackTime_, recorderStartTime(), recorderStopTime());
}

void Animator::stopPlayback() {
    if (!playback_) return;
    playback_ = false;
    // The saved layers are dropped when their number no longer fits, as after a change of
    // controller. The figure itself stays where playback left it until the next pass.
    if (savedLayers_.size() == layers_.size()) layers_ = savedLayers_;
}

void Animator::setPlaybackTime(float t) {
    if (frames_.empty()) {
        playbackTime_ = 0;
        return;
    }
    playbackTime_ = mathf::clamp(t, recorderStartTime(), recorderStopTime());
    if (playback_) showPlayback();
}

void Animator::showPlayback() {
    if (frames_.empty()) return;
    // Finds the first frame later than the wanted time. With frames at 0, 0.1 and 0.2, time 0.15
    // gives j = 2, i = 1 and f = 0.5; time 0.2 finds none, so both indices are the last frame and
    // f is 0.
    auto it = std::upper_bound(frames_.begin(), frames_.end(), playbackTime_, [](float t, const Frame& f) { return t < f.time; });
    const std::size_t j = it == frames_.end() ? frames_.size() - 1 : static_cast<std::size_t>(it - frames_.begin());
    const std::size_t i = j == 0 ? 0 : (it == frames_.end() ? j : j - 1);
    const Frame& a = frames_[i];
    const Frame& b = frames_[j];
    const float f = b.time > a.time ? mathf::clamp01((playbackTime_ - a.time) / (b.time - a.time)) : 0.0f;
    Transform& tr = transform();
    tr.setPosition(Vector3::lerp(a.position, b.position, f));
    tr.setRotation(Quaternion::slerp(a.rotation, b.rotation, f));
    for (std::size_t l = 0; l < layers_.size() && l < a.layers.size(); ++l) {
        LayerRt& L = layers_[l];
        const LayerSnap& s = a.layers[l];
        L.cur = Play{s.state, s.time, s.time, false};
        // Times are mixed only when both frames are in the same state, since progress in two
        // different states cannot be compared. Otherwise the earlier frame's time holds.
        if (b.layers.size() > l && b.layers[l].state == s.state) L.cur.time = mathf::lerp(s.time, b.layers[l].time, f);
        L.inTransition = s.inTransition;
        if (s.inTransition) L.next = Play{s.next, s.nextTime, s.nextTime, false};
    }
    // Bounded by all three lists, because the bones may have been bound anew since the recording
    // was made.
    for (std::size_t k = 0; k < bones_.size() && k < a.bones.size() && k < b.bones.size(); ++k)
        if (Transform* t = bones_[k].t.get()) {
            t->setLocalRotation(Quaternion::slerp(a.bones[k], b.bones[k], f));
            if (bones_[k].moved && k < a.bonePositions.size() && k < b.bonePositions.size())
                t->setLocalPosition(Vector3::lerp(a.bonePositions[k], b.bonePositions[k], f));
        }
    // Playback places the figure directly, so the motion values are cleared; those of the last
    // live frame would otherwise linger.
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    velocity_ = Vector3::zero();
}

// ---- reflection -----------------------------------------------------------------------

DD_REGISTER(Animator) {
    // This plain field is picked up at the next animate, whereas the runtimeAnimatorController
    // property goes through setController and binds at once.
    t.field("controller", &Animator::controller);
    t.field("applyRootMotion", &Animator::applyRootMotion);
    t.field("speed", &Animator::speed);
    t.field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    t.property("runtimeAnimatorController", [](Animator& a) { return a.runtimeAnimatorController(); },
               [](Animator& a, std::string n) { a.setController(n); });
    t.property("playbackTime", &Animator::playbackTime, &Animator::setPlaybackTime);
    // No setter is given, so the recorder's start and stop times can only be read.
    t.property("recorderStartTime", &Animator::recorderStartTime, nullptr);
    t.property("recorderStopTime", &Animator::recorderStopTime, nullptr);
    // The cast picks the undamped overload, as setFloat alone would be ambiguous here.
    t.op("SetFloat", static_cast<void (Animator::*)(const std::string&, float)>(&Animator::setFloat));
    t.op("GetFloat", &Animator::getFloat);
    t.op("SetInteger", &Animator::setInteger);
    t.op("GetInteger", &Animator::getInteger);
    t.op("SetBool", &Animator::setBool);
    t.op("GetBool", &Animator::getBool);
    t.op("SetTrigger", &Animator::setTrigger);
    t.op("ResetTrigger", &Animator::resetTrigger);
    t.op("Play", &Animator::playState);
    t.op("CrossFade", &Animator::crossFadeState);
    t.op("SetLayerWeight", &Animator::setLayerWeight);
    t.op("GetLayerWeight", &Animator::getLayerWeight);
    t.op("StartRecording", &Animator::startRecording);
    t.op("StopRecording", &Animator::stopRecording);
    t.op("StartPlayback", &Animator::startPlayback);
    t.op("StopPlayback", &Animator::stopPlayback);
}

}  // namespace dd
