/*
 * Turns the list of shapes into one flat mesh, taking the colour from each shape and the surface
 * once for all. Each shape is built round the origin of its own pushed frame, which carries its
 * place, turn and level.
 */
#include "town/town_map.h"

#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownMapShape) {
    t.field("center", &TownMapShape::center);
    t.field("size", &TownMapShape::size);
    t.field("angle", &TownMapShape::angle);
    t.field("color", &TownMapShape::color);
    t.field("round", &TownMapShape::round);
    t.field("layer", &TownMapShape::layer);
}

DD_REGISTER(TownMap) {
    t.field("shapes", &TownMap::shapes);
    t.field("step", &TownMap::step);
}

// Shapes enter the key in list order, so the same shapes reordered make another mesh.
std::string TownMap::meshKey() const {
    MeshKey k("m");
    k << step;
    for (const TownMapShape& s : shapes) k << s.center.x << s.center.y << s.size.x << s.size.y << s.angle << s.color << s.round << s.layer;
    return k.str();
}

void TownMap::buildMesh(MeshBuilder& b) const {
    b.surface = Surface::MapFlat;
    for (const TownMapShape& s : shapes) {
        b.color = s.color;
        // Level times step is the height: layer 3 at 0.02 lies at 0.06.
        b.push({s.center.x, static_cast<float>(s.layer) * step, s.center.y}, s.angle);
        const float hx = s.size.x / 2, hz = s.size.y / 2;
        if (s.round) {
            // A fan of 28 triangles; half extents as separate radii make it an ellipse.
            const int n = 28;
            for (int i = 0; i < n; ++i) {
                const float a0 = 2 * PI * static_cast<float>(i) / n, a1 = 2 * PI * static_cast<float>(i + 1) / n;
                b.tri(Vector3::zero(), {std::cos(a0) * hx, 0, std::sin(a0) * hz}, {std::cos(a1) * hx, 0, std::sin(a1) * hz},
                      Vector3::up());
            }
        } else {
            b.quad({-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, Vector3::up());
        }
        b.pop();
    }
}

}  // namespace dd
