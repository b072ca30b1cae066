// Animator: plays a controller asset on a figure. Holds the parameters and per-layer state
// machine of one object, poses the figure's named points procedurally, produces root motion
// (applied to the transform, or handed to behaviours that override OnAnimatorMove), runs the
// IK pass (OnAnimatorIK + crude arm / leg / look-at goals), calls animation events and state
// hooks, and records / plays back its own output. The AnimSystem drives every Animator once a
// frame in the animation pass. Depends on core, anim controller assets and state hooks.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/controller.h"
#include "platform/anim/state_hook.h"
#include "platform/core/game_object.h"

namespace dd {

enum class HumanBodyBones {
    Hips, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest, Neck, Head,
    LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand, RightHand, LastBone
};
DD_ENUM(HumanBodyBones, {"Hips", 0}, {"LeftUpperLeg", 1}, {"RightUpperLeg", 2}, {"LeftLowerLeg", 3}, {"RightLowerLeg", 4},
        {"LeftFoot", 5}, {"RightFoot", 6}, {"Spine", 7}, {"Chest", 8}, {"Neck", 9}, {"Head", 10}, {"LeftShoulder", 11},
        {"RightShoulder", 12}, {"LeftUpperArm", 13}, {"RightUpperArm", 14}, {"LeftLowerArm", 15}, {"RightLowerArm", 16},
        {"LeftHand", 17}, {"RightHand", 18})

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
DD_ENUM(AvatarIKGoal, {"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3})

/// The name of a bone as figures name their points ("LeftHand"...).
const char* boneName(HumanBodyBones b);

/// A snapshot of one playing state, as getCurrentAnimatorStateInfo returns it.
struct AnimatorStateInfo {
    std::string name;  // empty: no state
    std::string tag;
    std::string layerName;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;  // whole part = completed loops
    float length = 0;          // seconds at speed 1
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    /// True for the state's own name or its "Layer.State" path.
    bool isName(const std::string& n) const { return !name.empty() && (n == name || n == layerName + "." + name); }
    bool isTag(const std::string& t) const { return !name.empty() && t == tag; }
    int nameHash() const { return fullPathHash; }
};

class Animator : public Behaviour {
    DD_OBJECT(Animator, Behaviour)
public:
    Animator();
    ~Animator() override;

    // ---- authored ------------------------------------------------------------------
    std::string controller;        // asset name under controllers/
    bool applyRootMotion = false;  // move the transform by the animation when no behaviour takes OnAnimatorMove
    float speed = 1;               // playback speed of every layer
    bool keepAnimatorStateOnDisable = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- controller ----------------------------------------------------------------
    /// Swaps the controller asset; parameters and states start over from the new asset's defaults.
    void setController(const std::string& name);
    const std::string& runtimeAnimatorController() const { return controller; }
    /// The bound asset, or nullptr when none is set or it failed to load.
    const ControllerAsset* asset() const { return asset_.get(); }
    bool hasController() const { return asset_ != nullptr; }

    // ---- parameters ----------------------------------------------------------------
    void setFloat(const std::string& name, float value);
    /// Moves the parameter towards value like SmoothDamp, reaching it in about dampTime seconds.
    void setFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    /// Sets a trigger; it stays set until a transition that tests it fires, or resetTrigger.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    /// True when the controller has a parameter of this name.
    bool hasParameter(const std::string& name) const;

    // ---- states --------------------------------------------------------------------
    int layerCount() const;
    std::string getLayerName(int layer) const;
    /// Index of the layer of this name, or -1.
    int getLayerIndex(const std::string& name) const;
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    /// The destination of the running transition; an empty info when none runs.
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    /// Jumps to a state (layer -1: the first layer that has it). With the default time a state
    /// that already plays goes on; another one starts at 0.
    void play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Cross-fades to a state over durationSeconds.
    void crossFadeInFixedTime(const std::string& stateName, float durationSeconds, int layer = -1, float normalizedTimeOffset = 0);
    /// Cross-fades over a duration given as a fraction of the current state's length.
    void crossFade(const std::string& stateName, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
    /// play(stateName) for event lists and scripts.
    void playState(const std::string& stateName) { play(stateName); }
    /// crossFadeInFixedTime(stateName, seconds) for event lists and scripts.
    void crossFadeState(const std::string& stateName, float seconds) { crossFadeInFixedTime(stateName, seconds); }
    /// True when the layer has a state of this name.
    bool hasState(int layer, const std::string& stateName) const;
    void setLayerWeight(int layer, float weight);
    float getLayerWeight(int layer) const;

    // ---- root motion ---------------------------------------------------------------
    /// World-space displacement of the last animation pass.
    Vector3 deltaPosition() const { return deltaPosition_; }
    /// Rotation of the last animation pass (world space, about the object's up axis).
    Quaternion deltaRotation() const { return deltaRotation_; }
    /// deltaPosition / frame time of the last animation pass.
    Vector3 velocity() const { return velocity_; }

    // ---- bones and IK --------------------------------------------------------------
    /// The figure's point of this name ("LeftHand"...), or null when the figure has none.
    Ref<Transform> getBoneTransform(HumanBodyBones bone) const;
    void setIKPosition(AvatarIKGoal goal, Vector3 position);
    void setIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 getIKPosition(AvatarIKGoal goal) const;
    Quaternion getIKRotation(AvatarIKGoal goal) const;
    float getIKPositionWeight(AvatarIKGoal goal) const;
    float getIKRotationWeight(AvatarIKGoal goal) const;
    void setLookAtPosition(Vector3 position);
    /// Look-at strength overall, for the spine and for the head (eyes and clamp are accepted and ignored).
    void setLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0, float clampWeight = 0.5f);
    /// Finds the figure's named points again (after the figure was rebuilt).
    void rebind();

    // ---- recorder ------------------------------------------------------------------
    /// Starts recording every animation pass; frameCount 0 records until stopRecording.
    void startRecording(int frameCount);
    void stopRecording();
    bool isRecording() const { return recording_; }
    /// Puts the animator into playback: the state machine stands still and the recorded
    /// frame at playbackTime is shown instead.
    void startPlayback();
    void stopPlayback();
    bool isPlayingBack() const { return playback_; }
    float playbackTime() const { return playbackTime_; }
    /// Playback time in recorder seconds, clamped to the recorded span.
    void setPlaybackTime(float t);
    /// Recorder time of the first recorded frame, -1 when nothing is recorded.
    float recorderStartTime() const;
    /// Recorder time of the last recorded frame, -1 when nothing is recorded.
    float recorderStopTime() const;
    int recordedFrameCount() const { return static_cast<int>(frames_.size()); }

    // ---- driven by the AnimSystem --------------------------------------------------
    /// One animation pass of dt seconds (state machines, events, root motion, IK, hooks, recorder).
    void animate(float dt);
    int systemSlot = -1;

private:
    struct ParamState {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // damped floats
    };
    struct Play {
        int state = -1;
        float time = 0;  // normalised
        float prev = 0;
        bool fresh = true;  // events at the very start time still due
    };
    struct LayerRt {
        Play cur, next;
        bool inTransition = false;
        float elapsed = 0, duration = 0;
        float weight = 0;
    };
    struct PendingHook {
        int kind;  // 0 enter, 2 exit
        int layer;
        int state;
        AnimatorStateInfo info;
    };
    struct BoneBind {
        Ref<Transform> t;
        Quaternion rest;
        Vector3 restPosition;
        bool moved = false;  // some pose of the asset shifts this point
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0, rotationWeight = 0;
    };
    struct LayerSnap {
        int state, next;
        float time, nextTime;
        bool inTransition;
    };
    struct Frame {
        float time;
        Vector3 position;
        Quaternion rotation;
        std::vector<LayerSnap> layers;
        std::vector<Quaternion> bones;
        std::vector<Vector3> bonePositions;  // only for assets that shift points
    };

    void bindAsset();
    void resetRuntime();
    void bindBones();
    int paramIndex(const std::string& name, const char* op) const;
    float paramValue(int i) const;
    float evalExpr(const ParamExpr& e) const;
    float stateSpeed(const AnimStateDef& s) const;
    AnimatorStateInfo infoOf(int layer, const Play& p) const;
    bool conditionsHold(const AnimTransition& t) const;
    bool exitTimeReached(const AnimTransition& t, const Play& p, const AnimStateDef& s) const;
    void consumeTriggers(const AnimTransition& t);
    void startTransition(int layer, int to, float duration, float offset);
    void jumpTo(int layer, int to, float time);
    void updateLayer(int layer, float dt);
    void collectEvents(int layer, const Play& p);
    void evalStatePose(const AnimStateDef& s, float t, Quaternion* out, std::uint8_t* mask, Vector3* moved);
    void evalPose(const PoseDef& p, float t, Quaternion* out, std::uint8_t* mask, Vector3* moved);
    Vector3 blendVelocity(const AnimStateDef& s) const;
    void applyPose();
    void rootMotion(float dt);
    void ikPass();
    void applyIK();
    void runHooks();
    void fireEvents();
    void record(float dt);
    void showPlayback();
    StateHook* hookAt(int layer, int state, int i) const;
    Transform* bone(HumanBodyBones b) const;

    std::shared_ptr<const ControllerAsset> asset_;
    std::string boundName_;
    std::vector<ParamState> params_;
    std::vector<LayerRt> layers_;
    std::vector<std::vector<std::vector<std::unique_ptr<StateHook>>>> hooks_;  // [layer][state][i]
    std::vector<PendingHook> pendingHooks_;
    std::vector<PendingHook> spareHooks_;  // the room runHooks hands back
    bool hasUpdateHooks_ = false;          // any state of the controller carries a hook
    struct PendingEvent {
        int layer, state, event;
    };
    std::vector<PendingEvent> pendingEvents_;
    std::vector<PendingEvent> spareEvents_;  // the room fireEvents hands back
    std::vector<BoneBind> bones_;
    std::vector<Transform*> posed_;  // this frame's bones, marked changed together
    // Each posed point's resting rotation, taken the first time any controller binds it, so a
    // controller swapped in mid-pose poses from the true rest and not from the last pose.
    std::vector<std::pair<ObjectId, Quaternion>> restPoses_;
    std::vector<std::pair<ObjectId, Vector3>> restPositions_;
    bool bonesBound_ = false;
    mutable Ref<Transform> humanBones_[static_cast<int>(HumanBodyBones::LastBone)];
    mutable bool humanLooked_[static_cast<int>(HumanBodyBones::LastBone)] = {};
    std::vector<Quaternion> bufFinal_, bufCur_, bufNext_, bufA_, bufB_;
    // Shifts of the points from their rest places (zero where a pose does not move them).
    std::vector<Vector3> posFinal_, posCur_, posNext_, posA_, posB_;
    bool anyMoved_ = false;
    std::vector<std::uint8_t> maskFinal_, maskCur_, maskNext_, maskA_, maskB_;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_ = Quaternion::identity();
    Vector3 velocity_;
    IKGoal ik_[4];
    Vector3 lookAtPosition_;
    float lookAtWeight_ = 0, lookAtBody_ = 0, lookAtHead_ = 1;
    bool recording_ = false, playback_ = false;
    int recordLimit_ = 0;
    float recordClock_ = 0;
    float playbackTime_ = 0;
    std::vector<Frame> frames_;
    std::vector<LayerRt> savedLayers_;
    mutable std::vector<std::string> warned_;
    bool awake_ = false;
};

}  // namespace dd
