#include "flow/control_links.h"

namespace dd {

namespace {
// Held as checked references: a manager destroyed without clearing its entry reads as none.
Ref<Component> g_family;
Ref<Component> g_archery;
}  // namespace

FamilyControlsLink* FamilyControlsLink::live() { return dynamic_cast<FamilyControlsLink*>(g_family.get()); }
void FamilyControlsLink::setLive(Component* manager) { g_family = Ref<Component>(manager); }
ArcheryControlsLink* ArcheryControlsLink::live() { return dynamic_cast<ArcheryControlsLink*>(g_archery.get()); }
void ArcheryControlsLink::setLive(Component* manager) { g_archery = Ref<Component>(manager); }

}  // namespace dd
