/*
 * Applies a level's tuning to the archery scene, hangs props on a figure, removes objects after a
 * delay and draws the radar. The tuning runs once in Awake and writes to the fruit templates
 * themselves, so clones must be made after it. The radar works each frame from the lists of live
 * fruit and targets and needs ArcheryManager to have chosen its Player. The four behaviours share
 * no state with each other.
 */
#include "archery/archery_level_tuning.h"

#include <algorithm>
#include <cmath>

#include "archery/archery_manager.h"
#include "archery/fruit_smasher.h"
#include "archery/taget.h"
#include "flow/flow_util.h"
#include "flow/prefs_manager.h"
#include "platform/core/content_error.h"
#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"

namespace dd {

// ---- ArcheryLevelTuning ---------------------------------------------------------------

int ArcheryLevelTuning::level() const { return storedIndex(keys::ArcheryActivity, std::max(FruitSpeed.count(), 1)); }

void ArcheryLevelTuning::Awake() {
    // An empty speed table still yields a level, because level() passes a size of at least 1; the
    // bounds test below then skips the scaling. The factor multiplies the template's speed in
    // place, so a speed of 4 with a factor of 1.5 becomes 6, and a template listed twice would be
    // scaled twice.
    const int lvl = level();
    // The templates are inactive scene objects: their clones copy the tuned speed.
    if (lvl < FruitSpeed.count())
        for (auto& t : FruitTemplates)
            if (GameObject* g = t.get())
                if (auto f = g->getComponent<FruitSmasher>()) f->Speed *= FruitSpeed[lvl];
    // PracticeLevels holds zero-based levels, while the label adds 1: level 0 reads "LEVEL 1".
    if (GameObject* p = PracticeTargets.get())
        p->setActive(std::find(PracticeLevels.begin(), PracticeLevels.end(), lvl) != PracticeLevels.end());
    if (Text* l = LevelLabel.get()) l->text = "LEVEL " + std::to_string(lvl + 1);
}

DD_REGISTER(ArcheryLevelTuning) {
    t.field("FruitSpeed", &ArcheryLevelTuning::FruitSpeed);
    t.field("FruitTemplates", &ArcheryLevelTuning::FruitTemplates);
    t.field("PracticeLevels", &ArcheryLevelTuning::PracticeLevels);
    t.field("PracticeTargets", &ArcheryLevelTuning::PracticeTargets);
    t.field("LevelLabel", &ArcheryLevelTuning::LevelLabel);
}

// ---- HandProp -------------------------------------------------------------------------

namespace {
// Searches depth first, finishing one child's whole branch before the next child, so the first
// match in that order wins when names repeat. The root itself is not tested; null means no
// descendant has the name.
Transform* findNamed(Transform& root, const std::string& name) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* r = findNamed(*c, name)) return r;
    }
    return nullptr;
}
}  // namespace

void HandProp::Start() {
    GameObject* p = prop.get();
    if (!p) {
        contentError(*this, "prop", "no prop to hold");
        return;
    }
    Transform* at = findNamed(transform(), point);
    if (!at) {
        contentError(*this, "point", "no point '" + point + "' in the figure to hold '" + p->name() + "'");
        return;
    }
    if (p->transform().parent() == at) return;
    // The local pose is read before the parent changes and written back afterwards, so the same
    // numbers now count from the new point. Local scale is not saved here.
    const Vector3 pos = p->transform().localPosition();
    const Quaternion rot = p->transform().localRotation();
    p->transform().setParent(at, false);
    p->transform().setLocalPosition(pos);
    p->transform().setLocalRotation(rot);
}

DD_REGISTER(HandProp) {
    t.field("point", &HandProp::point);
    t.field("prop", &HandProp::prop);
}

// ---- TimedDestroy ---------------------------------------------------------------------

void TimedDestroy::OnEnable() { destroy(&gameObject(), lifetime); }

// OnEnable reads lifetime when it requests the removal, so set it before the object is switched
// on.
DD_REGISTER(TimedDestroy) { t.field("lifetime", &TimedDestroy::lifetime); }

// ---- FruitRadar -----------------------------------------------------------------------

void FruitRadar::Update() {
    ArcheryManager* m = ArcheryManager::instance.get();
    GameObject* player = m ? m->Player.get() : nullptr;
    // Without a player the dots and the shown count stay as the last update left them.
    if (!player) return;
    const Vector3 centre = player->transform().position();
    const float yaw = player->transform().eulerAngles().y;
    const float rad = yaw * mathf::Deg2Rad;
    struct Blip {
        Vector3 at;
        Color color;
    };
    std::vector<Blip> blips;
    for (FruitSmasher* f : FruitSmasher::live())
        if (!f->gameObject().destroyPending() && f->Fruit && f->Fruit->activeSelf())
            blips.push_back({f->transform().position(), fruitColor});
    for (Taget* t : Taget::live())
        if (!t->gameObject().destroyPending()) blips.push_back({t->transform().position(), targetColor});

    // The pool only grows and its dots are reused: after five blips, a frame with three hides the
    // last two instead of destroying them.
    while (dots_.size() < blips.size()) {
        GameObject& dot = GameObject::create("Blip");
        dot.transform().setParent(&transform(), false);
        dot.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {16, 16});
        Image& img = dot.addComponent<Image>();
        img.sprite = "Archery/Dot";
        img.raycastTarget = false;
        dots_.push_back(Ref<GameObject>(dot));
    }
    shown_ = 0;
    // Runs over the pool rather than the blips, so that surplus dots are reached and switched off.
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        GameObject* dot = dots_[i].get();
        if (!dot) continue;
        if (i >= blips.size()) {
            dot->setActive(false);
            continue;
        }
        const Vector3 d = blips[i].at - centre;
        // Turned so that the archer's facing points up the radar.
        Vector2 p{d.x * std::cos(rad) - d.z * std::sin(rad), d.x * std::sin(rad) + d.z * std::cos(rad)};
        // Scales world units to canvas units, so range must not be zero. With yaw 90 and a fruit
        // 10 units along +x, the turn gives (0, 10), and 66 / 32 makes it about 20.6 units
        // straight up.
        p = p * (radius / range);
        // A blip beyond the range is held on the rim in its true direction: 40 units away scales
        // to 82.5 and is pulled back to 66.
        if (p.magnitude() > radius) p = p.normalized() * radius;
        dot->setActive(true);
        dot->getComponent<RectTransform>()->anchoredPosition = p;
        dot->getComponent<Image>()->color = blips[i].color;
        ++shown_;
    }
}

DD_REGISTER(FruitRadar) {
    t.field("range", &FruitRadar::range);
    t.field("radius", &FruitRadar::radius);
    t.field("fruitColor", &FruitRadar::fruitColor);
    t.field("targetColor", &FruitRadar::targetColor);
    t.property("shown", &FruitRadar::shown, nullptr);
}

}  // namespace dd
