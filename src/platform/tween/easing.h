// Easing: the standard easing curves tweens and eased Bezier sampling use to shape time.
// Depends on core/math.h.
#pragma once
#include <optional>
#include <string_view>

namespace dd {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Number of Ease values, for iterating over all curves.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Eased progress for t in [0, 1] (t is clamped); exactly 0 at t = 0 and 1 at t = 1.
/// Back and Elastic curves leave [0, 1] in between, on purpose.
float ease(Ease curve, float t);
/// from + (to - from) * ease(curve, t).
float ease(Ease curve, float from, float to, float t);
/// The curve's name as written in content ("OutBack").
std::string_view easeName(Ease curve);
/// Curve from its name (exact, case-sensitive); nothing for an unknown name.
std::optional<Ease> parseEase(std::string_view name);

}  // namespace dd
