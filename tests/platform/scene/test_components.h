// Small component types for the scene tests and the scene-loader fuzz target: one field of
// every kind the loader reads, a few operations for event lists, and an Awake that records
// what it saw.
#pragma once
#include <string>
#include <vector>

#include "platform/core/type_builder.h"

namespace dd {

enum class ScMood { Calm = 0, Angry = 3 };
DD_ENUM(ScMood, {"Calm", 0}, {"Angry", 3})

struct ScSlot {
    DD_STRUCT(ScSlot)
    std::string label;
    Ref<GameObject> button;
    int count = 0;
};

// A field kind the core doesn't know: read by a custom reader the tests install.
struct ScCurve {
    std::vector<float> keys;
};
template <>
struct ValueTraits<ScCurve> {
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t;
            t.kind = Kind::Custom;
            t.name = "ScCurve";
            t.copy = [](void* dst, const void* src) { *static_cast<ScCurve*>(dst) = *static_cast<const ScCurve*>(src); };
            return t;
        }();
        return &d;
    }
};

class ScProbe : public Behaviour {
    DD_OBJECT(ScProbe, Behaviour)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q;
    Color color;
    Color tint;
    ScMood mood = ScMood::Calm;
    Ref<Transform> target;
    Ref<ScProbe> other;
    Ref<GameObject> go;
    List<int> numbers;
    List<ScSlot> slots;
    EventList<> onDone;
    EventList<float> onValue;
    ScCurve curve;

    // What Awake saw, and calls made through event lists.
    float speedAtAwake = -1;
    bool targetAtAwake = false;
    int pings = 0;
    int enables = 0;

    void Awake() override;
    void OnEnable() override { ++enables; }
    void Ping() { ++pings; }
    void SetCount(int c) { count = c; }
    void SetSpeed(float s) { speed = s; }
    void Say(const std::string& s) { title = s; }
    void Follow(Transform* t) { target = t; }

    /// "<object>:<title>" for every Awake, in order.
    static std::vector<std::string>& awakeLog();
};

// A property whose setter looks at other values as scene data sets it: what it saw shows
// the order the loader sets values in.
class ScWatcher : public Behaviour {
    DD_OBJECT(ScWatcher, Behaviour)
public:
    int count = 0;
    Ref<ScProbe> probe;
    int countSeen = -1;
    float probeSpeedSeen = -1;
    bool peek() const { return countSeen >= 0; }
    void setPeek(bool) {
        countSeen = count;
        ScProbe* p = probe.get();
        probeSpeedSeen = p ? p->speed : -2;
    }
};

class ScBody : public Component {
    DD_OBJECT(ScBody, Component)
public:
    float mass = 1;
};

}  // namespace dd
