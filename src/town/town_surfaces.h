// Town surfaces: the kinds of material the town is made of (plaster, brick, roof tiles,
// glass, foliage, asphalt, ...). Every scenery mesh keeps one submesh per surface kind and
// colours its pieces with vertex colours, so the whole town shares one material per kind
// (textured with the renderer's tileable surface textures, repeating in metres) and repeated
// pieces can share meshes. Vertex colours are the colours a piece should show: they are
// divided by the average colour of their surface's texture when the mesh is built, so a
// red brick wall stays the red its data asks for. Depends on core and render/material.
#pragma once
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/render/material.h"

namespace dd {

enum class Surface {
    Plaster, Brick, RoofTiles, Trim, Glass, Wood, Metal, Bark, Leaves, Asphalt, Paving, Kerb, Grass, Water,
    Marking, Fabric, Glow, Stone, Soil, MapFlat, Paint, Pickets, Railings, Net, Count
};
DD_ENUM(Surface, {"Plaster", 0}, {"Brick", 1}, {"RoofTiles", 2}, {"Trim", 3}, {"Glass", 4}, {"Wood", 5}, {"Metal", 6},
        {"Bark", 7}, {"Leaves", 8}, {"Asphalt", 9}, {"Paving", 10}, {"Kerb", 11}, {"Grass", 12}, {"Water", 13},
        {"Marking", 14}, {"Fabric", 15}, {"Glow", 16}, {"Stone", 17}, {"Soil", 18}, {"MapFlat", 19}, {"Paint", 20},
        {"Pickets", 21}, {"Railings", 22}, {"Net", 23})

/// The shared material of a surface kind, made on first use (and again if it was freed).
Ref<Material> townMaterial(Surface s);
/// "Town/Brick" and so on.
const char* surfaceName(Surface s);
/// What a vertex colour is multiplied by so that the textured surface shows colour c.
Color surfaceTint(Surface s, const Color& c);
/// The surface's look from afar: far views draw the town's surfaces untextured in the colours
/// they show (the texture's average folded into the vertex colours), so a far block needs
/// only a plain material, a glossy one, one for paint on the ground, and the cut-outs.
enum class FarLook { Plain, Glossy, Decal, Cutout };
FarLook farLook(Surface s);
/// The material a far view draws surfaces of that look with (a cut-out surface keeps its own).
Ref<Material> townFarMaterial(FarLook look);
/// The cut-out material that draws cards from a page of pictures (Town/TreeCards/...).
Ref<Material> townCardMaterial(const Ref<Texture>& page);
/// The average colour of the surface's texture (white for untextured surfaces): what a
/// vertex colour is multiplied by to give the colour the surface shows.
Color surfaceMean(Surface s);
/// The town's own cut-out textures: "Town/Pickets" (a metre of picket fence, boards with
/// pointed tops on two rails, the whole height of the fence) and "Town/Railings" (a metre of
/// upright bars between two rails) and "Town/Net" (a goal net's mesh). Made on first call.
void ensureTownTextures();

}  // namespace dd
