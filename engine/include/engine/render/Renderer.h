#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> mesh_;
};

// Draws its object's MeshFilter mesh with one material per slot (slot i draws
// sub-mesh i; slots past the last sub-mesh draw the last one again, as an
// overlay). Renderers with the same mesh and material are drawn together.
class MeshRenderer : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0 (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of slot 0, made on first use so a change does not
    // reach the other renderers sharing the material.
    Material* material();

    bool castShadows = true;
    bool receiveShadows = true;

    // World bounds of the mesh (zero size when there is no mesh).
    Bounds bounds() const;
    const std::shared_ptr<Mesh>& mesh() const;
    void CopyAuthored(const Component& source) override;

    // Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsMaterial_ = false;
    mutable Ref<MeshFilter> filter_;
};

// A coloured silhouette drawn around the MeshRenderer of its object.
// Colour index 0 cyan, 1 green, 2 red.
class Outline : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~Outline() override;

    int colorIndex() const { return colorIndex_; }
    void SetColorIndex(int index) { colorIndex_ = index; }
    // Width in pixels.
    float width = 3.0f;
    Color color() const { return ColorOfIndex(colorIndex_); }
    static Color ColorOfIndex(int index);
    void CopyAuthored(const Component& source) override;

    static const std::vector<Outline*>& All();

  private:
    int colorIndex_ = 0;
};

}  // namespace engine
