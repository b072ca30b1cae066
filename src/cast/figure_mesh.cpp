/*
 * Computes points on rounded loft rings, and wraps the general ellipsoid for parts with constant
 * radii and one slot.
 */
#include "cast/figure_mesh.h"


namespace dd::cast {

Vector3 ringPoint(const Ring& r, Vector3 ax, Vector3 az, float phi) {
    const float c = std::cos(phi), s = std::sin(phi);
    // Power 2 gives exponent 1, a true ellipse; power 4 gives 0.5, lifting 0.71 at 45 degrees to
    // 0.84, which is boxier.
    const float e = 2.0f / r.power;
    const float x = (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), e) * r.rx;
    float z = (s < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(s), e) * r.rz;
    // Squaring fades the bulge to nothing at the sides, so the halves meet.
    if (s > 0) z += r.front * s * s;
    return r.c + ax * x + az * z;
}

void blob(Builder& b, int slot, Vector3 c, Vector3 r, Mix m, int lon, int lat, Color col) {
    ellipsoid(
        b, c, lon, lat, [&](float, float) { return r; }, [&](float, float) { return slot; }, m, col);
}

}  // namespace dd::cast
