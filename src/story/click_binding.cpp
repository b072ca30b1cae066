#include "story/click_binding.h"

namespace dd {

// Clearing must come first, or fn itself would be dropped.
void replaceClickHandler(Button& button, std::function<void()> fn) {
    button.onClick.removeAllListeners();
    button.onClick.addListener(std::move(fn));
}

}  // namespace dd
