#include "cast/figure_mesh.h"

#include <map>
#include <tuple>

namespace dd::cast {

Vector3 ringPoint(const Ring& r, Vector3 ax, Vector3 az, float phi) {
    const float c = std::cos(phi), s = std::sin(phi);
    const float e = 2.0f / r.power;
    const float x = (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), e) * r.rx;
    float z = (s < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(s), e) * r.rz;
    if (s > 0) z += r.front * s * s;
    return r.c + ax * x + az * z;
}

void blob(Builder& b, int slot, Vector3 c, Vector3 r, Mix m, int lon, int lat, Color col) {
    ellipsoid(
        b, c, lon, lat, [&](float, float) { return r; }, [&](float, float) { return slot; }, m, col);
}

std::vector<Vector3> smoothNormals(const Builder& b) {
    std::vector<Vector3> acc(b.v.size(), Vector3::zero());
    struct Key {
        long long x, y, z;
        bool operator<(const Key& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    };
    std::map<Key, std::vector<int>> same;
    for (std::size_t i = 0; i < b.v.size(); ++i)
        same[{std::llround(b.v[i].x * 1e4), std::llround(b.v[i].y * 1e4), std::llround(b.v[i].z * 1e4)}].push_back(
            static_cast<int>(i));
    for (const auto& list : b.sub)
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vector3 f = Vector3::cross(b.v[list[i + 1]] - b.v[list[i]], b.v[list[i + 2]] - b.v[list[i]]);
            for (int k = 0; k < 3; ++k) acc[list[i + k]] += f;
        }
    std::vector<Vector3> out(b.v.size());
    for (const auto& [key, ids] : same) {
        Vector3 sum = Vector3::zero();
        for (int i : ids) sum += acc[i];
        const Vector3 n = sum.magnitude() > 1e-12f ? sum.normalized() : Vector3::up();
        for (int i : ids) out[i] = n;
    }
    return out;
}

}  // namespace dd::cast
