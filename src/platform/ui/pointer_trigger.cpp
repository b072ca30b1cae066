#include "platform/ui/pointer_trigger.h"

#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"

namespace dd {

DD_REGISTER(PointerTrigger) {
    t.field("onPointerDown", &PointerTrigger::onPointerDown);
    t.field("onPointerUp", &PointerTrigger::onPointerUp);
    t.field("onPointerClick", &PointerTrigger::onPointerClick);
    t.field("onPointerEnter", &PointerTrigger::onPointerEnter);
    t.field("onPointerExit", &PointerTrigger::onPointerExit);
}

void PointerTrigger::Awake() { ensureRectTransform(gameObject()); }

}  // namespace dd
