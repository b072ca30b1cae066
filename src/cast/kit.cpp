#include "cast/body_parts.h"

namespace dd::cast {

void buildNumbers(Builder& b, const Skeleton& k, const TorsoShape& ts, float s) {
    // Patches on the torso's surface, in their own slots: the back number big, the front one small.
    for (int side = 0; side < 2; ++side) {
        const bool back = side == 0;
        const float cy = back ? k.at[Spine].y + 0.25f * s : k.at[Spine].y + 0.3f * s;
        const float halfH = (back ? 0.115f : 0.06f) * s, halfAng = back ? 0.55f : 0.3f;
        const float centreAng = back ? -kPi / 2 : kPi / 2 + (0.0f);
        const int n = 4;
        const int base = static_cast<int>(b.positions().size());
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float fy = static_cast<float>(i) / n, fx = static_cast<float>(j) / n;
                const float y = cy + (fy * 2 - 1) * halfH;
                // Both read left to right from outside: the back runs the other way round.
                const float ang = centreAng + (fx * 2 - 1) * halfAng;
                b.add(torsoSurface(ts, y, ang, 0.004f * s), {fx, fy}, torsoMix(k, y, s));
            }
        const Vector3 out{0, 0, back ? -1.0f : 1.0f};
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int a = base + i * (n + 1) + j, d = a + n + 1;
                const int slot = back ? Figures::BackNumber : Figures::FrontNumber;
                b.tri(slot, a, a + 1, d + 1, out);
                b.tri(slot, a, d + 1, d, out);
            }
    }
}

}  // namespace dd::cast
