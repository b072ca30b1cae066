/*
 * Lays out a centred row of icons for a number of targets, choosing between one icon per target
 * and a single icon with a count. Show asks shownIcons how many to draw, then sets visibility and
 * x positions from that.
 */
#include "archery/objective_fruit_row.h"

#include <algorithm>
#include <string>

#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"

namespace dd {

DD_REGISTER(ObjectiveFruitRow) {
    t.field("icons", &ObjectiveFruitRow::icons);
    t.field("countLabel", &ObjectiveFruitRow::countLabel);
    t.field("spacing", &ObjectiveFruitRow::spacing);
    t.op("Show", &ObjectiveFruitRow::Show);
}

int ObjectiveFruitRow::shownIcons(int targets) const {
    if (targets <= 0) return 0;
    // With 5 icons, 5 targets give 5 icons, while 6 give 1 and the count.
    return targets <= icons.count() ? targets : 1;
}

// At spacing 84, 3 targets on 5 icons start at -84 and sit at -84, 0 and 84. With 25 targets the
// one icon sits at -42, and a label 100 wide is centred at -42 + 42 + 50 = 50.
void ObjectiveFruitRow::Show(int targets) {
    const int shown = shownIcons(targets);
    const bool counted = targets > icons.count() && shown > 0;
    // The single icon of a long row moves left so that icon and count sit centred together.
    const float first = counted ? -spacing * 0.5f : -spacing * static_cast<float>(shown - 1) * 0.5f;
    for (int i = 0; i < icons.count(); ++i) {
        GameObject* icon = icons[i].get();
        if (!icon) continue;
        icon->setActive(i < shown);
        if (auto rect = icon->getComponent<RectTransform>())
            rect->anchoredPosition.x = first + spacing * static_cast<float>(i);
    }
    if (Text* label = countLabel.get()) {
        label->gameObject().setActive(counted);
        if (counted) {
            label->text = "\u00d7 " + std::to_string(targets);
            if (auto rect = label->gameObject().getComponent<RectTransform>())
                rect->anchoredPosition.x = first + spacing * 0.5f + rect->sizeDelta.x * 0.5f;
        }
    }
}

}  // namespace dd
