/*
 * Turns bone transforms into the matrices that bend a mesh and into a box round the body.
 * skinMatrices works through the bones in order and adds a squashed copy of one of them, timed by
 * eyeOpening. Nothing is cached, so each call sees the bones as they stand then.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(SkinnedMeshRenderer) {
    t.field("bones", &SkinnedMeshRenderer::bones);
    t.field("blinkBone", &SkinnedMeshRenderer::blinkBone);
    t.field("blinkCenter", &SkinnedMeshRenderer::blinkCenter);
    t.field("boundsPadding", &SkinnedMeshRenderer::boundsPadding);
    t.field("farMesh", &SkinnedMeshRenderer::farMesh);
    t.field("farBelow", &SkinnedMeshRenderer::farBelow);
}

Bounds SkinnedMeshRenderer::bounds() const {
    bool any = false;
    Bounds b;
    for (const Ref<Transform>& bone : bones) {
        const Transform* t = bone.get();
        if (!t) continue;
        const Vector3 p = t->position();
        // The first living bone starts the box; growing a default box instead could pull in a
        // point the body is nowhere near.
        if (!any) b = Bounds{p, Vector3::zero()};
        else b.encapsulate(p);
        any = true;
    }
    if (!any) return RendererComponent::bounds();
    const Vector3 s = transform().lossyScale();
    // Padding is in the object's own units, so the largest axis scale turns it into world units;
    // fabs keeps a mirrored object from shrinking the box.
    b.expand(2 * boundsPadding * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
    return b;
}

float SkinnedMeshRenderer::eyeOpening(float seconds) const {
    // Every few seconds, a different rhythm for every person so a crowd never blinks as one.
    const std::uint64_t id = instanceId();
    // The id gives a period from 2.6 to about 4.6 seconds, and the phase shifts the start by less
    // than one period.
    const float period = 2.6f + static_cast<float>((id * 2654435761u) % 1000) / 500.0f;
    const float phase = static_cast<float>((id * 40503u) % 997) / 997.0f * period;
    const float t = std::fmod(seconds + phase, period);
    constexpr float shut = 0.14f;
    if (t >= shut) return 1;
    // A V over 0.14 seconds: 1 at t = 0, 0.1 at t = 0.07, then back to 1. It stops at 0.1, so the
    // squash never flattens the vertices completely.
    return 0.1f + 0.9f * std::fabs(t / shut * 2 - 1);
}

bool SkinnedMeshRenderer::skinMatrices(std::vector<Matrix4x4>& out, float seconds) const {
    Mesh* m = mesh().get();
    if (!m || m->bindPoses().size() < bones.size()) return false;
    // out may already hold other matrices, so this start index serves both the rollback and the
    // blink bone lookup.
    const std::size_t first = out.size();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Transform* t = bones[i].get();
        if (!t) {
            out.resize(first);
            return false;
        }
        // Read right to left: the bind pose takes a vertex from mesh space to bone space, then the
        // bone's matrix takes it to the world.
        out.push_back(t->localToWorldMatrix() * m->bindPoses()[i]);
    }
    if (blinkBone >= 0 && blinkBone < bones.count()) {
        const float open = eyeOpening(seconds);
        // Moves blinkCenter to the origin, scales y only, and moves back. It stands to the right
        // of the bone matrix, so it acts in mesh space before the bone's pose.
        const Matrix4x4 squash = Matrix4x4::translate(blinkCenter) * Matrix4x4::scale({1, open, 1}) *
                                 Matrix4x4::translate(-blinkCenter);
        out.push_back(out[first + blinkBone] * squash);
    }
    return true;
}

}  // namespace dd
