// Small helpers the game-flow screens share: showing and hiding authored objects, the
// diagnostic log wrapper, and the guarded read of a stored index.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

/// Switches the object that carries c on or off; a missing reference raises NullReferenceError.
template <class T>
void setShown(const Ref<T>& c, bool on) {
    if constexpr (std::is_same_v<T, GameObject>) c->setActive(on);
    else c->gameObject().setActive(on);
}

/// The diagnostic wrapper: writes msg to the log; if that throws, writes "Analytic Error".
void googleAnalytic(const std::string& msg);

/// The stored int under key when it lies in [0, count); otherwise logs one error naming the
/// key and its value and returns fallback. Stored indices come from the player's device and
/// may have been edited by hand, so screens read them through this before indexing a list.
int storedIndex(const std::string& key, int count, int fallback = 0);

/// A balance as a label shows it: a stored debt (which no purchase can make, since buying
/// checks the price first) shows as 0 rather than as a large negative number.
std::string balanceLabel(int balance);

}  // namespace dd
