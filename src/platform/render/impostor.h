// Impostors: a mesh drawn once on the CPU into a frame of a shared texture, as seen from one
// side, so that far copies of it can be flat cut-out cards instead of the mesh (the trees of a
// town, a crowd). A frame holds the mesh's colours lit by a soft key light from above (the
// scene's sun still lights the card as a whole), its cover as alpha (a cut-out material keeps
// what is at least half covered), and the colour bled into the empty texels round the
// silhouette so filtering never darkens its edge. Frames fill pages of the atlas row by row;
// a page is a texture of its own, updated where a frame was drawn. Depends on core, mesh,
// texture.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace dd {

/// Where a mesh's picture lies: its page, its texture rectangle (uv, y up) and the part of
/// the mesh's side view it shows (metres in the view's right and up axes, the mesh's origin
/// at 0).
struct ImpostorFrame {
    Ref<Texture> page;
    Vector2 uvMin, uvMax;
    Vector2 min, max;
};

/// How one submesh is coloured in a picture: its vertex colours times tint, times its
/// texture (repeating, at uv times scale) when it has one.
struct ImpostorPaint {
    Color tint = Color::white();
    Ref<Texture> texture;
    Vector2 scale{1, 1};
};

class ImpostorAtlas {
public:
    /// Pages of pageSize² texels cut into frames of frameSize² texels, named prefix + page.
    ImpostorAtlas(std::string prefix, int pageSize = 1024, int frameSize = 64);

    /// Draws m seen from its +z side turned by yawDeg about y (x to the right, y up), each
    /// submesh painted as paints[submesh] says (plain vertex colours past the list), into a new
    /// frame, and returns it. An empty mesh gives a frame with a null page.
    ImpostorFrame add(const Mesh& m, const std::vector<ImpostorPaint>& paints, float yawDeg = 0);
    /// Frames drawn so far.
    int count() const { return frames_; }

private:
    std::string prefix_;
    int pageSize_, frameSize_;
    int frames_ = 0;
    std::vector<Ref<Texture>> pages_;
};

}  // namespace dd
