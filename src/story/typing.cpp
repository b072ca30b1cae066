#include "story/typing.h"

#include "platform/core/time.h"

namespace dd {

std::vector<std::size_t> characterEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        ++i;
        // Continuation bytes only; a broken sequence ends at the first byte that isn't one.
        for (std::size_t k = 1; k < len && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) ++i;
        ends.push_back(i);
    }
    return ends;
}

Co typeText(Ref<Text> label, std::string text) {
    label->setText("");
    // Characters are due on a fixed 0.04 s schedule, so frame rounding doesn't add up over a
    // long line; still at most one character per frame, and nothing moves at time scale 0.
    double due = Time::state().time;
    // Named locals only across the waits: a temporary kept alive over a suspension (the
    // range of a range-for) is not safely placed in the sequence's frame by every compiler.
    const std::vector<std::size_t> ends = characterEnds(text);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        label->setText(text.substr(0, ends[i]));
        due += kTypingInterval;
        const float wait = static_cast<float>(due - Time::state().time);
        co_await Seconds{wait};
    }
    label->setText(text);
    co_await NextFrame{};
}

}  // namespace dd
