// Files: folders the game keeps for its player (saved progress, the log, caches) are the
// player's own, so they are created readable by their user alone. Depends on nothing.
#pragma once
#include <string>

namespace dd {

/// Creates folder and its missing parents, each new one readable by its user alone (0700);
/// folders that already exist keep their modes. False with the reason when it cannot.
bool createPrivateFolders(const std::string& folder, std::string& error);

}  // namespace dd
