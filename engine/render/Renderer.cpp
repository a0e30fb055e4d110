/*
 * Keeps the enabled mesh renderers and outlines in one registry per type, which All() exposes. A
 * renderer finds its mesh through the filter on its own object and shares its materials with
 * others until material() makes a private copy. Its bounds() carries the mesh's box into world
 * space.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "Registry.h"
#include "engine/core/GameObject.h"

namespace engine {

using MeshRegistry = detail::Registry<MeshRenderer>;
using OutlineRegistry = detail::Registry<Outline>;

void MeshRenderer::OnEnable() {
    MeshRegistry::Add(this);
}
void MeshRenderer::OnDisable() {
    MeshRegistry::Remove(this);
}
// Runs after OnDisable as well as without it, so Remove has to accept a pointer that is no longer
// listed.
MeshRenderer::~MeshRenderer() {
    MeshRegistry::Remove(this);
}
const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return MeshRegistry::List();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsMaterial_ = false;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    ownsMaterial_ = false;
}

// The first call copies the first material, so that changes made through the pointer stay with
// this renderer; a missing one becomes a default Material. Later calls return the same copy until
// a setter or CopyAuthored clears ownsMaterial_. The copy belongs to materials_[0], not to the
// caller.
Material* MeshRenderer::material() {
    if (!ownsMaterial_) {
        auto copy = materials_.empty() || !materials_[0]
                        ? std::make_shared<Material>()
                        : std::make_shared<Material>(*materials_[0]);
        if (materials_.empty())
            materials_.push_back(copy);
        else
            materials_[0] = copy;
        ownsMaterial_ = true;
    }
    return materials_[0].get();
}

// The filter is cached and looked up again only when it is gone or no longer alive. The static
// empty pointer gives the returned reference something to refer to when there is no filter.
const std::shared_ptr<Mesh>& MeshRenderer::mesh() const {
    static const std::shared_ptr<Mesh> none;
    MeshFilter* filter = filter_.get();
    if (!filter || !filter->alive()) {
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter ? filter->sharedMesh() : none;
}

Bounds MeshRenderer::bounds() const {
    const auto& m = mesh();
    if (!m) return {transform()->position(), {}};
    const Matrix4x4& w = transform()->localToWorldMatrix();
    const Bounds& local = m->bounds();
    Vector3 c = w.MultiplyPoint3x4(local.center);
    // Extents of the transformed box: sum of the absolute axis contributions.
    Vector3 e;
    for (int r = 0; r < 3; ++r) {
        // Example: extents (2, 1, 1) turned 90 degrees about z give e.x = 1 and e.y = 2.
        float s = std::fabs(w.at(r, 0)) * local.extents.x +
                  std::fabs(w.at(r, 1)) * local.extents.y + std::fabs(w.at(r, 2)) * local.extents.z;
        (r == 0 ? e.x : r == 1 ? e.y : e.z) = s;
    }
    return {c, e};
}

void MeshRenderer::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const MeshRenderer&>(source);
    materials_ = s.materials_;
    // The materials are now shared with the source, even one it had made its own, so material()
    // must copy again here.
    ownsMaterial_ = false;
    castShadows = s.castShadows;
    receiveShadows = s.receiveShadows;
}

void Outline::OnEnable() {
    OutlineRegistry::Add(this);
}
void Outline::OnDisable() {
    OutlineRegistry::Remove(this);
}
Outline::~Outline() {
    OutlineRegistry::Remove(this);
}
const std::vector<Outline*>& Outline::All() {
    return OutlineRegistry::List();
}

Color Outline::ColorOfIndex(int index) {
    switch (index) {
        case 1:
            return {0.1f, 1.0f, 0.2f, 1};
        case 2:
            return {1.0f, 0.1f, 0.1f, 1};
        default:
            return {0.0f, 1.0f, 1.0f, 1};
    }
}

void Outline::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const Outline&>(source);
    colorIndex_ = s.colorIndex_;
    width = s.width;
}

}  // namespace engine
