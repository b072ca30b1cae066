#include "story/activity_manager_link.h"

namespace dd {

namespace {
// A checked reference: a manager destroyed without clearing its entry reads as none.
Ref<Component> g_manager;
}  // namespace

ActivityManagerLink* ActivityManagerLink::live() { return dynamic_cast<ActivityManagerLink*>(g_manager.get()); }
void ActivityManagerLink::setLive(Component* manager) { g_manager = Ref<Component>(manager); }

}  // namespace dd
