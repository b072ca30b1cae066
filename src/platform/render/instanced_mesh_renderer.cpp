/*
 * Holds the copies as a plain list and turns them into one world-space box on request. The editing
 * methods only change the list and mark the cached local box stale, so many edits between two
 * queries cost a single walk over the copies, made by the next bounds() call.
 */
#include "platform/render/instanced_mesh_renderer.h"

#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(InstancedMeshRenderer) {
    t.property("count", &InstancedMeshRenderer::count, nullptr);
    t.op("Clear", &InstancedMeshRenderer::clear);
}

Ref<Mesh> InstancedMeshRenderer::mesh() const {
    Ref<MeshFilter> f = getComponent<MeshFilter>();
    return f ? f->sharedMesh : Ref<Mesh>();
}

void InstancedMeshRenderer::setInstances(std::vector<MeshInstance> instances) {
    instances_ = std::move(instances);
    boundsDirty_ = true;
}

void InstancedMeshRenderer::add(const Vector3& position, const Quaternion& rotation, const Vector3& scale, const Color& c) {
    instances_.push_back({Matrix4x4::trs(position, rotation, scale), c});
    boundsDirty_ = true;
}

void InstancedMeshRenderer::setInstance(int i, const MeshInstance& instance) {
    if (i < 0 || i >= count()) return;
    instances_[i] = instance;
    boundsDirty_ = true;
}

void InstancedMeshRenderer::clear() {
    instances_.clear();
    boundsDirty_ = true;
}

Bounds InstancedMeshRenderer::bounds() const {
    Mesh* m = mesh().get();
    // The stale mark survives this early return, so the local box is still built once a mesh and
    // copies exist.
    if (!m || instances_.empty()) return RendererComponent::bounds();
    if (boundsDirty_ || meshVersion_ != m->version()) {
        const Bounds mb = m->bounds();
        bool first = true;
        for (const MeshInstance& in : instances_) {
            // Row r of the matrix in absolute values gives the half-size along axis r: extents (1,
            // 2, 3) turned 90 degrees about y become (3, 2, 1).
            Vector3 e;
            for (int r = 0; r < 3; ++r)
                e[r] = std::fabs(in.model.m[r]) * mb.extents.x + std::fabs(in.model.m[4 + r]) * mb.extents.y +
                       std::fabs(in.model.m[8 + r]) * mb.extents.z;
            const Bounds b{in.model.multiplyPoint3x4(mb.center), e};
            // The first box replaces the cached one; growing it instead would keep the old extent
            // for ever.
            if (first) localBounds_ = b;
            else localBounds_.encapsulate(b);
            first = false;
        }
        boundsDirty_ = false;
        meshVersion_ = m->version();
    }
    // Applied on every call and never cached, so moving the object needs no stale mark.
    const Matrix4x4 w = transform().localToWorldMatrix();
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(w.m[r]) * localBounds_.extents.x + std::fabs(w.m[4 + r]) * localBounds_.extents.y +
               std::fabs(w.m[8 + r]) * localBounds_.extents.z;
    return Bounds{w.multiplyPoint3x4(localBounds_.center), e};
}

}  // namespace dd
