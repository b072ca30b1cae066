// Dropdown: a caption showing the chosen option; a click opens the list of options on top
// of everything (a click outside closes it), choosing one sets value and runs onValueChanged
// with its index. The list is built from plain ui objects while open. Depends on ui Selectable.
#pragma once
#include <string>

#include "platform/core/list.h"
#include "platform/ui/selectable.h"

namespace dd {

class Dropdown : public Selectable {
    DD_OBJECT(Dropdown, Selectable)
public:
    List<std::string> options;
    /// Index of the chosen option; change it with setValue.
    int value = 0;
    Ref<Text> captionText;
    EventList<int> onValueChanged;
    /// Height of one row of the open list, in canvas units.
    float itemHeight = 40;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Chooses an option (clamped to the options) and runs onValueChanged when it changed.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void addOptions(const List<std::string>& more);
    void clearOptions();
    void refreshShownValue();
    /// Opens the option list.
    void show();
    /// Closes the option list.
    void hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    /// The open list's object, or null.
    GameObject* listObject() const { return list_.get(); }
    void pointerClick(const PointerEventData& e) override;

private:
    void set(int v, bool notify);
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace dd
