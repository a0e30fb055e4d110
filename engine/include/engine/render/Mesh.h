#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Axis-aligned box in some space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half sizes
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

// Triangles with normals and texture coordinates, split into sub-meshes (one per
// material slot). Meshes are shared between renderers; a change bumps `version()`
// so backends upload it again.
class Mesh {
  public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    // Triangle indices of each sub-mesh.
    std::vector<std::vector<uint32_t>> subMeshes;
    // A coarser mesh of the same shape that the shadow pass draws instead (the
    // shared round primitives have one).
    std::shared_ptr<const Mesh> shadowProxy;
    // A coarser mesh still that cameras draw where the mesh covers only a few pixels.
    std::shared_ptr<const Mesh> distantProxy;

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    size_t triangleCount() const;
    const Bounds& bounds() const { return bounds_; }

    // Call after editing the arrays: checks them, fills missing normals and uvs,
    // recomputes the bounds. Returns false (and leaves the mesh empty) when an
    // index is out of range or the arrays disagree.
    bool Apply(std::string* error = nullptr);
    void RecalculateNormals();

    // Unit primitives centred on the origin (capsule and cylinder 2 high, 1 wide;
    // plane 10 x 10 on XZ facing up; cone 1 high, apex up).
    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Sphere(int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> Capsule(int segments = 12, int rings = 4);
    static std::shared_ptr<Mesh> Cylinder(int segments = 12);
    static std::shared_ptr<Mesh> Cone(int segments = 12);
    static std::shared_ptr<Mesh> Plane(int divisions = 10);
    // One shared instance of each primitive (so identical parts batch together), the same
    // for every run of the process: never edited.
    enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
    static std::shared_ptr<Mesh> Shared(Primitive p);

  private:
    uint64_t id_;
    uint32_t version_ = 0;
    Bounds bounds_;
};

}  // namespace engine
