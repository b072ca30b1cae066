/*
 * Keeps a chosen index within a list of options, mirrors it in a caption, and builds the pop-up
 * list from scratch at each opening. Every index change by setter goes through set, which clamps,
 * refreshes the caption and then notifies. Opening creates two objects, a full-screen catcher and
 * the list with one button per option; their callbacks lead back to setValue and hide. The refs
 * list_ and blocker_ hold the open state, and hide clears both.
 */
#include "platform/ui/dropdown.h"

#include "platform/core/type_builder.h"
#include "platform/ui/canvas.h"

namespace dd {

DD_REGISTER(Dropdown) {
    t.field("options", &Dropdown::options);
    t.field("value", &Dropdown::value);
    t.field("captionText", &Dropdown::captionText);
    t.field("onValueChanged", &Dropdown::onValueChanged);
    t.field("itemHeight", &Dropdown::itemHeight);
    t.op("SetValue", &Dropdown::setValue);
    t.op("Show", &Dropdown::show);
    t.op("Hide", &Dropdown::hide);
    t.op("RefreshShownValue", &Dropdown::refreshShownValue);
}

namespace {
constexpr int kListOrder = 30000;  // the open list sits above every authored canvas
}

// Brings an authored value into range and fills the caption without running listeners.
void Dropdown::Start() { set(value, false); }

// The catcher is not a child of the dropdown, so disabling the dropdown would leave it on screen
// without this hide.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    hide();
}

void Dropdown::OnDestroy() { hide(); }

// With three options, 7 becomes 2, and listeners run only if value was not already 2. An empty
// list gives 0, which avoids clamping to an upper bound of -1.
void Dropdown::set(int v, bool notify) {
    const int n = options.count();
    v = n == 0 ? 0 : mathf::clamp(v, 0, n - 1);
    const bool changed = v != value;
    value = v;
    refreshShownValue();
    if (changed && notify) onValueChanged.invoke(value);
}

void Dropdown::setValue(int v) { set(v, true); }
void Dropdown::setValueWithoutNotify(int v) { set(v, false); }

// Rows of a list that is already open are not rebuilt; new options appear at the next show.
void Dropdown::addOptions(const List<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    value = 0;
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    if (!captionText) return;
    // The public value can be out of range here, or options empty; the caption is then blank.
    captionText->text = value >= 0 && value < options.count() ? options[value] : std::string();
}

void Dropdown::pointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    if (isExpanded()) hide();
    else show();
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled()) return;
    Ref<Dropdown> self(this);

    // A screen-wide catcher under the list: a click anywhere else closes it.
    GameObject& blocker = GameObject::create("Blocker");
    Canvas& bc = blocker.addComponent<Canvas>();
    bc.sortingOrder = kListOrder - 1;
    Image& shade = blocker.addComponent<Image>();
    // Hit tests ignore colour, so a fully clear image still catches the click.
    shade.color = Color::clear();
    Button& close = blocker.addComponent<Button>();
    close.transition = Transition::None;
    close.onClick.addListener([self] {
        if (self) self->hide();
    });
    blocker_ = Ref<GameObject>(blocker);

    GameObject& list = GameObject::create("Dropdown List");
    list.transform().setParent(&transform(), false);
    RectTransform& lrt = list.addComponent<RectTransform>();
    // Hangs the list from the dropdown's bottom edge at the same width; three rows of 40 make it
    // 120 high.
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {1, 0};
    lrt.pivot = {0.5f, 1};
    lrt.anchoredPosition = {0, 0};
    lrt.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
    Canvas& lc = list.addComponent<Canvas>();
    lc.overrideSorting = true;
    lc.sortingOrder = kListOrder;
    list.addComponent<Image>().color = Color{0.95f, 0.95f, 0.95f, 1};
    list_ = Ref<GameObject>(list);

    for (int i = 0; i < options.count(); ++i) {
        GameObject& item = GameObject::create("Item " + std::to_string(i) + ": " + options[i]);
        item.transform().setParent(&list.transform(), false);
        RectTransform& rt = item.addComponent<RectTransform>();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        // Rows stack downward from the list's top: at height 40, row 2 starts at -80.
        rt.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        rt.sizeDelta = {0, itemHeight};
        Image& bg = item.addComponent<Image>();
        bg.color = i == value ? Color{0.8f, 0.85f, 1, 1} : Color::white();
        Button& b = item.addComponent<Button>();
        b.onClick.addListener([self, i] {
            if (!self) return;
            self->setValue(i);
            self->hide();
        });
        GameObject& label = GameObject::create("Item Label");
        label.transform().setParent(&item.transform(), false);
        label.addComponent<RectTransform>().stretchToParent();
        Text& t = label.addComponent<Text>();
        t.text = options[i];
        t.alignment = TextAnchor::MiddleLeft;
        t.raycastTarget = false;
        if (captionText) t.fontSize = captionText->fontSize;
    }
}

void Dropdown::hide() {
    if (auto* l = list_.get()) destroy(l);
    if (auto* b = blocker_.get()) destroy(b);
    // Clearing the refs makes isExpanded false at once and a repeated hide harmless.
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace dd
