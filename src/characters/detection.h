// Detection: who is hunting the player. The one record is the live hub's list of guards that
// have seen him and not yet forgotten him; everything else follows from it: a guard's Detect
// (it is on the list), the player's Detect and the hub's eye (someone is on it). Guards change
// the record only through here, so those can never disagree — a guard that forgets or dies no
// longer clears the eye while another one still hunts him. Without a hub the record is kept
// here. Depends on the character hub, the guard and the player.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class Enemy;
class Player;

class Detection {
public:
    /// guard has seen player: listed (once). True when this is news — the guard was not
    /// hunting him before — and the eye flashes for it.
    static bool seen(Enemy& guard, Player* player);
    /// guard forgets the player (it lost him, he hid, or it died): off the list.
    static void forgotten(Enemy& guard);
    /// Whether any guard is hunting the player.
    static bool anyone();
    /// The guards hunting the player, in the order they found him (stale entries dropped).
    static List<Ref<Enemy>>& hunters();

private:
    /// Brings the player's flag and the hub's eye in line with the record.
    static void publish(Player* player);
};

}  // namespace dd
