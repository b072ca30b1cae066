/*
 * Keeps one registered component for the whole program and hands it out as a GameManagerLink
 * through a dynamic cast.
 */
#include "story/game_manager_link.h"

namespace dd {
namespace {
Ref<Component> g_manager;
}

GameManagerLink* GameManagerLink::live() { return dynamic_cast<GameManagerLink*>(g_manager.get()); }

void GameManagerLink::setLive(Component* manager) { g_manager = Ref<Component>(manager); }

}  // namespace dd
