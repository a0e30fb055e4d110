/*
 * Stores a triangle mesh, given directly or made from a grid of heights, and builds a Bullet
 * triangle shape from it. Both ways in end in SetMesh, which checks the data before BuildShape can
 * hand it to Bullet.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include "States.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Reports the first problem found. A refused mesh replaces the old one with an empty one, and the
// change is still announced, so the former shape does not linger. Empty lists are valid and return
// true.
bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    std::string problem;
    if (triangles.size() % 3 != 0) {
        problem = std::to_string(triangles.size()) + " indices are not whole triangles";
    } else {
        for (size_t i = 0; i < vertices.size() && problem.empty(); ++i)
            if (!Finite(vertices[i])) problem = "vertex " + std::to_string(i) + " is not finite";
        for (size_t i = 0; i < triangles.size() && problem.empty(); ++i)
            if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
                problem = "index " + std::to_string(i) + " (" + std::to_string(triangles[i]) +
                          ") is outside the " + std::to_string(vertices.size()) + " vertices";
    }
    if (!problem.empty()) {
        Log::Error("MeshCollider on '" + gameObject()->name() + "': " + problem);
        vertices.clear();
        triangles.clear();
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
    return problem.empty();
}

bool MeshCollider::SetHeightField(int columns, int rows, const std::vector<float>& heights,
                                  float cellSize) {
    // Writing !(cellSize > 0) also refuses NaN. The size test comes after the checks on columns
    // and rows, so negative counts are never cast.
    if (columns < 2 || rows < 2 || heights.size() != static_cast<size_t>(columns) * rows ||
        !(cellSize > 0) || !std::isfinite(cellSize)) {
        Log::Error("MeshCollider on '" + gameObject()->name() + "': a height field of " +
                   std::to_string(columns) + " x " + std::to_string(rows) + " needs that many (" +
                   "at least 2 x 2) heights and a positive cell size; got " +
                   std::to_string(heights.size()) + " heights");
        // Clears the previous mesh; SetMesh returns true for empty lists, hence the separate
        // false.
        SetMesh({}, {});
        return false;
    }
    std::vector<Vector3> vertices;
    vertices.reserve(heights.size());
    // Heights are stored row by row, starting at the local origin. With 3 columns and a cell size
    // of 2, x = 2 and z = 1 reads heights[5] and lands at (4, height, 2).
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x)
            vertices.push_back(
                {x * cellSize, heights[static_cast<size_t>(z * columns + x)], z * cellSize});
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>((columns - 1) * (rows - 1) * 6));
    for (int z = 0; z + 1 < rows; ++z)
        for (int x = 0; x + 1 < columns; ++x) {
            // Each cell becomes two triangles, both wound so that their normals point up. With 3
            // columns the first cell gives 0, 3, 1 and 1, 3, 4.
            const int i = z * columns + x;
            triangles.insert(triangles.end(),
                             {i, i + columns, i + 1, i + 1, i + columns, i + columns + 1});
        }
    return SetMesh(std::move(vertices), std::move(triangles));
}

void MeshCollider::CopyAuthored(const Component& source) {
    if (const auto* other = dynamic_cast<const MeshCollider*>(&source))
        SetMesh(other->vertices_, other->triangles_);
}

void MeshCollider::BuildShape(physics_detail::ShapeBuild& out, Vector3 scale) const {
    // An empty mesh leaves the output without a shape.
    if (triangles_.empty()) return;
    out.meshVertices.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        // The scale is baked into the vertices, so a new scale needs a new build.
        const Vector3 s = Vector3::Scale(v, scale);
        out.meshVertices.insert(out.meshVertices.end(), {s.x, s.y, s.z});
    }
    out.meshIndices = triangles_;
    // Bullet keeps pointers into these arrays and to this interface, not copies. They must stay in
    // place, neither resized nor freed, for as long as the shape is used.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.meshIndices.size() / 3), out.meshIndices.data(), 3 * sizeof(int),
        static_cast<int>(vertices_.size()), out.meshVertices.data(), 3 * sizeof(btScalar));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
}

}  // namespace engine
