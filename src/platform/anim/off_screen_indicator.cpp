/*
 * Tracks world targets and works out where their on-screen markers or screen-edge arrows belong.
 * The entries live in the current AnimSystem, while the view source, drawer and fallback screen
 * size sit in one process-wide config. updateAll() takes a view, projects each target through
 * compute() and writes the result into its entry; OnGUI() refreshes the entries and passes them to
 * the drawer. With no AnimSystem, adding logs an error and the other list operations do nothing or
 * return empty results.
 */
#include "platform/anim/off_screen_indicator.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

namespace {
struct Config {
    OffScreenIndicator::ViewProvider provider;
    OffScreenIndicator::Drawer drawer;
    float width = 1280, height = 720;
};
// A function-local static is built on first use, so another source file's static initialiser can
// install a provider or drawer whatever the initialisation order.
Config& config() {
    static Config c;
    return c;
}

// The main camera's transform, with the field of view read by name from its camera
// component so that this module needs no renderer.
bool defaultView(ScreenView& v) {
    GameObject* cam = GameObject::findWithTag("MainCamera");
    if (!cam) return false;
    v.position = cam->transform().position();
    v.rotation = cam->transform().rotation();
    v.width = config().width;
    v.height = config().height;
    // A missing Camera type, component or field, or a value that isn't a positive number, leaves
    // v.fieldOfView as the caller had it; the view still counts as available.
    if (const TypeInfo* ct = TypeRegistry::instance().find("Camera")) {
        if (Component* c = cam->getComponent(*ct)) {
            if (const FieldInfo* f = ct->field("fieldOfView"); f && f->get) {
                const Value fov = f->get(f->self(c));
                if (fov.isNumber() && fov.toFloat() > 0) v.fieldOfView = fov.toFloat();
            }
        }
    }
    return true;
}

std::vector<IndicatorEntry>* entries() {
    AnimSystem* s = AnimSystem::current();
    return s ? &s->indicators() : nullptr;
}

void prune(std::vector<IndicatorEntry>& list) {
    std::erase_if(list, [](const IndicatorEntry& e) { return !e.target || e.target->gameObject().destroyPending(); });
}
}  // namespace

void OffScreenIndicator::addIndicator(Transform& target, int style) {
    auto* list = entries();
    if (!list) {
        log::error("OffScreenIndicator.addIndicator: no AnimSystem is installed in this world");
        return;
    }
    prune(*list);
    for (IndicatorEntry& e : *list)
        if (e.target.get() == &target) {
            // A target has at most one entry, so adding it again only changes the style and keeps
            // the last computed placement.
            e.style = style;
            return;
        }
    IndicatorEntry e;
    e.target = Ref<Transform>(target);
    e.style = style;
    list->push_back(e);
    // Places the new entry at once, so readers needn't wait for the next update.
    updateAll();
}

void OffScreenIndicator::removeIndicator(Transform& target) {
    // Also drops entries whose target reference has become empty.
    if (auto* list = entries()) std::erase_if(*list, [&](const IndicatorEntry& e) { return !e.target || e.target.get() == &target; });
}

void OffScreenIndicator::removeAll() {
    if (auto* list = entries()) list->clear();
}

// The pointer refers into the live list, so adding, removing or pruning entries can invalidate it.
const IndicatorEntry* OffScreenIndicator::find(const Transform& target) {
    if (auto* list = entries())
        for (const IndicatorEntry& e : *list)
            if (e.target.get() == &target) return &e;
    return nullptr;
}

// Returns a copy, so OnGUI's loop stays valid even if a drawer changes the list.
std::vector<IndicatorEntry> OffScreenIndicator::indicators() {
    auto* list = entries();
    if (!list) return {};
    prune(*list);
    return *list;
}

// Returns pixels in x and y, with y growing along the camera's up, and signed depth in z. On a
// 1280 by 720 view, a point straight ahead lands at (640, 360).
Vector3 OffScreenIndicator::project(const ScreenView& v, const Vector3& world) {
    const Vector3 local = Quaternion::inverse(v.rotation) * (world - v.position);
    const float tanHalf = std::tan(v.fieldOfView * 0.5f * mathf::Deg2Rad);
    const float aspect = v.height > 0 ? v.width / v.height : 1.0f;
    // Keeps the divisions below finite for a point in the eye's plane.
    const float z = std::fabs(local.z) < 1e-5f ? 1e-5f : std::fabs(local.z);
    const float nx = local.x / (z * tanHalf * aspect), ny = local.y / (z * tanHalf);
    return {(nx + 1) * 0.5f * v.width, (ny + 1) * 0.5f * v.height, local.z};
}

void OffScreenIndicator::compute(const ScreenView& v, const Vector3& world, float margin, IndicatorEntry& out) {
    const Vector3 s = project(v, world);
    out.distance = Vector3::distance(v.position, world);
    out.behindCamera = s.z <= 0;
    // The margin plays no part here: a point inside the border strip still counts as on screen.
    out.onScreen = s.z > 0 && s.x >= 0 && s.x <= v.width && s.y >= 0 && s.y <= v.height;
    if (out.onScreen) {
        out.screenPosition = {s.x, s.y};
        out.edgeAngle = 0;
        return;
    }
    const Vector2 c{v.width * 0.5f, v.height * 0.5f};
    Vector2 d{s.x - c.x, s.y - c.y};
    // project() divides by the distance's magnitude, so a point behind the eye keeps its side.
    if (d.sqrMagnitude() < 1e-6f) d = {0, -1};  // straight behind: point down
    // The floor of 1 keeps the box from collapsing or inverting when the margin exceeds half the
    // screen.
    const float hx = std::max(1.0f, c.x - margin), hy = std::max(1.0f, c.y - margin);
    // Scales d until it first meets the box. With 1280 by 720 and margin 48, hx is 592 and hy 312;
    // d = (1184, 100) gives k = min(0.5, 3.12) = 0.5, so the arrow sits at (1232, 410). For a
    // point behind the camera k may exceed 1, pushing it out to the edge.
    const float k = std::min(std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : mathf::Infinity,
                             std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : mathf::Infinity);
    out.screenPosition = c + d * k;
    out.edgeAngle = std::atan2(d.y, d.x) * mathf::Rad2Deg;
}

void OffScreenIndicator::setViewProvider(ViewProvider p) { config().provider = std::move(p); }

bool OffScreenIndicator::currentView(ScreenView& out) {
    // An installed provider has the final say: if it returns false, defaultView is not tried.
    if (config().provider) return config().provider(out);
    return defaultView(out);
}

void OffScreenIndicator::setScreenSize(float width, float height) {
    config().width = width;
    config().height = height;
}

void OffScreenIndicator::setDrawer(Drawer d) { config().drawer = std::move(d); }

void OffScreenIndicator::updateAll() {
    auto* list = entries();
    if (!list || list->empty()) return;
    // Must precede the loop, which dereferences every target.
    prune(*list);
    ScreenView view;
    const bool haveView = currentView(view);
    const Ref<OffScreenIndicator> look = findObjectOfType<OffScreenIndicator>();
    const float margin = look ? look->edgeMargin : 48.0f;
    const float lift = look ? look->heightOffset : 2.0f;
    for (IndicatorEntry& e : *list) {
        if (!haveView) {
            // Without a view only this flag changes; position, angle and distance keep their last
            // values.
            e.onScreen = false;
            continue;
        }
        compute(view, e.target->position() + Vector3::up() * lift, margin, e);
    }
}

void OffScreenIndicator::AddIndicator(Transform* target, int style) {
    if (!target) {
        log::warning("OffScreenIndicator on '" + name() + "': AddIndicator without a target");
        return;
    }
    addIndicator(*target, style);
}

void OffScreenIndicator::RemoveIndicator(Transform* target) {
    if (target) removeIndicator(*target);
}

void OffScreenIndicator::OnGUI() {
    if (!config().drawer) return;
    updateAll();  // the overlay may run before the animation system's pass this frame
    for (const IndicatorEntry& e : indicators()) config().drawer(*this, e);
}

DD_REGISTER(OffScreenIndicator) {
    t.field("edgeMargin", &OffScreenIndicator::edgeMargin);
    t.field("arrowSize", &OffScreenIndicator::arrowSize);
    t.field("markerSize", &OffScreenIndicator::markerSize);
    t.field("heightOffset", &OffScreenIndicator::heightOffset);
    t.field("destinationColor", &OffScreenIndicator::destinationColor);
    t.field("targetColor", &OffScreenIndicator::targetColor);
    t.field("arrowTexture", &OffScreenIndicator::arrowTexture);
    t.field("destinationTexture", &OffScreenIndicator::destinationTexture);
    t.field("targetTexture", &OffScreenIndicator::targetTexture);
    t.op("AddIndicator", &OffScreenIndicator::AddIndicator);
    t.op("RemoveIndicator", &OffScreenIndicator::RemoveIndicator);
}

}  // namespace dd
