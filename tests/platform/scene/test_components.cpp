/*
 * Ties the scene test components to the type registry and supplies the few behaviours that need a
 * body. The registrations pair a string with a member or method, so the string is the name that is
 * looked up, whatever the member is called. Awake copies speed and target into separate fields, so
 * a later change to either doesn't hide what it saw, and appends to a log shared by every probe.
 * Curves go through a reader of their own, installed during static initialisation.
 */
#include "platform/scene/test_components.h"

#include "platform/scene/json_fields.h"

namespace dd {

std::vector<std::string>& ScProbe::awakeLog() {
    // Built on first use and kept for the whole process, so entries add up until a caller clears
    // the returned reference.
    static std::vector<std::string> log;
    return log;
}

void ScProbe::Awake() {
    speedAtAwake = speed;
    targetAtAwake = static_cast<bool>(target);
    awakeLog().push_back(name() + ":" + title);
}

DD_REGISTER_AS(ScSlot, "ScSlot") {
    t.field("label", &ScSlot::label);
    t.field("button", &ScSlot::button);
    t.field("count", &ScSlot::count);
}

DD_REGISTER(ScProbe) {
    t.field("flag", &ScProbe::flag);
    t.field("count", &ScProbe::count);
    t.field("speed", &ScProbe::speed);
    t.field("title", &ScProbe::title);
    t.field("v2", &ScProbe::v2);
    t.field("v3", &ScProbe::v3);
    t.field("v4", &ScProbe::v4);
    t.field("q", &ScProbe::q);
    t.field("color", &ScProbe::color);
    t.field("tint", &ScProbe::tint);
    t.field("mood", &ScProbe::mood);
    t.field("target", &ScProbe::target);
    t.field("other", &ScProbe::other);
    t.field("go", &ScProbe::go);
    t.field("numbers", &ScProbe::numbers);
    t.field("slots", &ScProbe::slots);
    t.field("onDone", &ScProbe::onDone);
    t.field("onValue", &ScProbe::onValue);
    t.field("curve", &ScProbe::curve);
    t.op("Ping", &ScProbe::Ping);
    t.op("SetCount", &ScProbe::SetCount);
    t.op("SetSpeed", &ScProbe::SetSpeed);
    t.op("Say", &ScProbe::Say);
    t.op("Follow", &ScProbe::Follow);
}

DD_REGISTER(ScBody) { t.field("mass", &ScBody::mass); }

DD_REGISTER(ScWatcher) {
    t.field("count", &ScWatcher::count);
    t.field("probe", &ScWatcher::probe);
    // Setting peek stores no bool: setPeek ignores its argument and takes a snapshot of the other
    // values.
    t.property("peek", &ScWatcher::peek, &ScWatcher::setPeek);
}

namespace {
// Keys are an array of numbers, each 0..1.
[[maybe_unused]] const bool curveReader = [] {
    SceneLoader::registerCustomField("ScCurve", [](void* field, const SceneJson& j, const ErrorSink& error) {
        if (!j.is_array()) {
            error("expected an array of curve keys");
            return false;
        }
        // Filled apart from the field and moved in after the last key passes, so [0.5, 1.5] fails
        // without leaving 0.5 behind.
        ScCurve c;
        for (const SceneJson& k : j) {
            if (!k.is_number() || k.get<double>() < 0 || k.get<double>() > 1) {
                error("curve keys are numbers in 0..1");
                return false;
            }
            c.keys.push_back(k.get<float>());
        }
        *static_cast<ScCurve*>(field) = std::move(c);
        return true;
    });
    return true;
}();
}  // namespace

}  // namespace dd
