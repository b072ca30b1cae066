#include "platform/render/backends/render_scale.h"

#include <algorithm>

namespace dd {

void RenderScale::frameDone(double ms) {
    if (ms > 250) {
        // A hitch (a scene loading, a stall elsewhere) says nothing about drawing, and what
        // each step cost before it may no longer hold.
        for (Step& st : steps_) st = Step{};
        frames_ = 0;
        return;
    }
    window_[static_cast<std::size_t>(frames_)] = ms;
    if (++frames_ < kWindow) return;
    frames_ = 0;
    std::array<double, kWindow> sorted = window_;
    std::nth_element(sorted.begin(), sorted.begin() + (kWindow - 3), sorted.end());
    const double slow = sorted[kWindow - 3];
    const int step = step_;
    Step& here = steps_[step];
    here.ms = here.tried ? here.ms * 0.5 + slow * 0.5 : slow;
    here.tried = true;
    here.age = 0;
    for (Step& st : steps_) ++st.age;
    // What a step cost is forgotten after a while (the scene changes), so it is tried again.
    auto known = [&](int i) { return steps_[i].tried && steps_[i].age < kRemember; };
    const double budget = kBudgetMs;
    if (here.ms > budget) {
        // Smaller only while smaller has not been seen to cost as much; when it has, the
        // sharper step above if that costs no more.
        const bool smallerHelps = step + 1 < kSteps && (!known(step + 1) || steps_[step + 1].ms < here.ms - 0.5);
        const bool largerSame = step > 0 && known(step - 1) && steps_[step - 1].ms <= here.ms + 0.25;
        // Far over (a heavy scene just started at a large step), two steps at once.
        if (smallerHelps) step_ += here.ms > budget * 1.4 && step + 2 < kSteps && !known(step + 1) ? 2 : 1;
        else if (largerSame) --step_;
    } else if (step > 0) {
        // Larger when it was seen to fit lately, or, not tried lately, when this step leaves
        // room for what the larger one adds; so far under the budget that what the larger
        // one cost then no longer holds, it is tried again.
        if (here.ms < budget * 0.6) steps_[step - 1] = Step{};
        const bool fits = known(step - 1) ? steps_[step - 1].ms <= budget : here.ms < budget * kRoom;
        if (fits) --step_;
    }
}

}  // namespace dd
