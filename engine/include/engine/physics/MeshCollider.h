#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh (ground, props), in object space. It stays static even under
// a Rigidbody.
class MeshCollider : public Collider {
  public:
    // Three indices per triangle. A mesh with an index out of range, a count that is
    // not a multiple of three or a non-finite vertex is refused with an error and the
    // collider is left empty.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // A grid of `columns` × `rows` heights (row-major), `cellSize` apart along X and Z,
    // starting at the object's origin.
    bool SetHeightField(int columns, int rows, const std::vector<float>& heights, float cellSize);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void CopyAuthored(const Component& source) override;

  private:
    void BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const override;
    bool staticOnly() const override { return true; }
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace engine
