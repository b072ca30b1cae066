// Renderers: RendererComponent is what every drawn thing shares (enabled flag, materials,
// world bounds); MeshFilter holds the mesh and MeshRenderer draws it with its materials —
// material i draws submesh i (the last submesh again when there are more materials than
// submeshes). `material()` gives this renderer its own copy on first use; `sharedMaterial()`
// is the asset other renderers may share. Depends on core, mesh, material.
#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace dd {

class RendererComponent : public Behaviour {
    DD_OBJECT(RendererComponent, Behaviour)
public:
    RendererComponent();
    ~RendererComponent() override;

    /// Authored materials, shared with whoever else uses them.
    List<Ref<Material>> sharedMaterials;
    /// Layers of shadow casting are not drawn; kept so scene data can carry them.
    bool castShadows = true;
    bool receiveShadows = true;
    /// Drawn only into the sun's shadow map, never in a view: a lighter stand-in that casts the
    /// shadows of something drawn without them.
    bool shadowsOnly = false;

    /// The first shared material, or null.
    Ref<Material> sharedMaterial() const;
    /// Replaces the first shared material (adds one when the list is empty).
    void setSharedMaterial(const Ref<Material>& m);
    /// This renderer's own copy of its first material, made on first use.
    Ref<Material> material();
    /// Gives this renderer m as its first material.
    void setMaterial(const Ref<Material>& m) { setSharedMaterial(m); }
    /// This renderer's own copies of all its materials, made on first use.
    List<Ref<Material>> materials();
    void setMaterials(const List<Ref<Material>>& m) { sharedMaterials = m; }
    /// Axis-aligned world box of what it draws.
    virtual Bounds bounds() const;
    /// Drawn this frame: enabled, on an active object, not being destroyed.
    bool drawn() const { return isActiveAndEnabled() && !destroyPending(); }

    /// Every renderer alive, in creation order.
    static const std::vector<RendererComponent*>& all();

    /// The level-of-detail group that picks the views this renderer draws in (a null id when
    /// it draws in every view), and the levels of that group it draws in (bit i: level i).
    ObjectId lodGroupId() const { return lodGroup_; }
    std::uint32_t lodLevels() const { return lodLevels_; }

private:
    friend class LodGroup;
    ObjectId lodGroup_;
    std::uint32_t lodLevels_ = 0;
    List<Ref<Material>> instanced_;  // copies this renderer owns
    std::vector<bool> isInstance_;
    Ref<Material> instanceFor(std::size_t i);
};

class MeshFilter : public Component {
    DD_OBJECT(MeshFilter, Component)
public:
    Ref<Mesh> sharedMesh;
    Ref<Mesh> mesh() const { return sharedMesh; }
    void setMesh(const Ref<Mesh>& m) { sharedMesh = m; }
};

class MeshRenderer : public RendererComponent {
    DD_OBJECT(MeshRenderer, RendererComponent)
public:
    /// Level of detail: a lighter mesh with the same submeshes, drawn instead when the
    /// renderer's box covers less than `farBelow` of a view's height (and into the shadow
    /// map); null: always the MeshFilter's mesh.
    Ref<Mesh> farMesh;
    float farBelow = 0.35f;
    /// A lighter mesh still (the same submeshes again), drawn when the box covers less than
    /// `farthestBelow` of a view's height; null: the far mesh from there on too.
    Ref<Mesh> farthestMesh;
    float farthestBelow = 0.12f;
    /// Not drawn at all in a view where the box covers less than this share of its height
    /// (a pebble far away); 0: always drawn.
    float cullBelow = 0;
    /// The mesh from the MeshFilter on the same object, or null.
    Ref<Mesh> mesh() const;
    Bounds bounds() const override;
};

/// Makes an object with a primitive mesh and a default grey "Diffuse" material, like the
/// engine's CreatePrimitive (no collider: physics adds those).
GameObject& createPrimitive(PrimitiveType type, const std::string& name = "");
/// A new material with the given colour (and shader), owned by the material library.
Ref<Material> makeColorMaterial(const Color& c, const std::string& shader = "Diffuse");
/// The same, freed when owner is destroyed (a material made for that object alone).
Ref<Material> makeColorMaterial(const Color& c, const GameObject& owner, const std::string& shader = "Diffuse");

}  // namespace dd
