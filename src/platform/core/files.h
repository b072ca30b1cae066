// Files: folders the game keeps for its player (saved progress, the log, settings, caches) are
// the player's own, so they are created readable by their user alone, in the XDG places.
// Depends on nothing.
#pragma once
#include <string>

namespace dd {

/// The game's folder of one XDG kind: $VAR/dadsday when VAR holds an absolute path (the XDG
/// rules ignore a relative one), else HOME/fallback/dadsday ("~/.config/dadsday" for
/// userFolder("XDG_CONFIG_HOME", ".config")).
std::string userFolder(const char* var, const char* fallback);

/// Creates folder and its missing parents, each new one readable by its user alone (0700);
/// folders that already exist keep their modes. False with the reason when it cannot.
bool createPrivateFolders(const std::string& folder, std::string& error);

}  // namespace dd
