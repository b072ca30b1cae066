// Font files found the way the desktop finds them: through fontconfig, by family and style,
// wherever the system or the player installed them. Private to the renderer's font loading.
// Depends on fontconfig.
#pragma once
#include <string>

namespace dd {

/// The file of the font fontconfig picks for a pattern ("Quicksand:bold"); with `family`
/// given, only a font of that family counts (an icon font has no stand-in). "" when none.
std::string findFontFile(const std::string& pattern, const std::string& family = "");

}  // namespace dd
