// Typed text: how every story label shows a line — cleared, then one character every
// 0.04 s of scaled time, then the whole text once more and one frame's wait. Shared by the
// dialogue manager, the tutorial pager and the objective line. Depends on dd_core, dd_ui.
#pragma once
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/ui/graphic.h"

namespace dd {

/// Seconds of scaled time between two typed characters.
constexpr float kTypingInterval = 0.04f;

/// The typing sequence for label; run it with StartCoroutine. Characters are UTF-8 code
/// points, so a multi-byte letter appears whole.
Co typeText(Ref<Text> label, std::string text);

/// The lengths (in bytes) of text's first 1, 2, ... code points.
std::vector<std::size_t> characterEnds(const std::string& text);

}  // namespace dd
