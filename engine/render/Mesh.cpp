/*
 * Builds, checks and measures triangle meshes, and makes the primitive shapes. A shape function
 * starts a named mesh with one empty sub-mesh, appends vertices and triangles through the Builder,
 * and ends with Apply, which checks the data, fills in missing normals and texture coordinates,
 * and computes the bounds. Code that edits the arrays by hand needs the same last step, because
 * Apply is what renews the bounds and the version. Shared keeps one cached copy of a primitive per
 * process and attaches coarser proxy meshes that the render queue swaps in for shadows and distant
 * objects.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "GpuLifetime.h"

namespace engine {

namespace {
// Atomic, so meshes built on different threads at the same moment still get different ids.
// Counting starts at 1, which leaves 0 free.
std::atomic<uint64_t> nextMeshId{1};

// Collects triangles whose front face is the side their vertex normals point to,
// whatever order the generator listed the corners in.
struct Builder {
    Mesh& mesh;
    uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(t);
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    // Compares the geometric normal of a, b, c with the sum of the corner normals and swaps two
    // corners if they disagree. Example: (0,0,0), (1,0,0), (0,0,1) with normals up has the cross
    // product (0,-1,0), so the dot product is negative and a, c, b is stored. The corners must
    // already be added with their normals, and sub-mesh 0 must exist, which Start sees to.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh.vertices;
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        auto& out = mesh.subMeshes[0];
        if (Vector3::Dot(face, n) >= 0) {
            out.insert(out.end(), {a, b, c});
        } else {
            out.insert(out.end(), {a, c, b});
        }
    }
    // The corners must follow the outline of the quad, in either direction, because the split runs
    // along the diagonal a to c. Tri settles the winding of each half.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

std::shared_ptr<Mesh> Start(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->subMeshes.assign(1, {});
    return m;
}

// A surface of revolution around Y from a profile of (radius, height, normal) rows.
struct ProfilePoint {
    float radius, y;
    Vector2 normal;  // (outward, up)
};
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices count from here, so a surface can be added to a mesh that already holds other parts.
    // The profile needs at least two rows, since the v coordinate divides by rows - 1.
    const uint32_t base = static_cast<uint32_t>(b.mesh.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            // The loop runs to s == segments, so the first column is repeated at the full turn.
            // The copy has the same place but u = 1 instead of 0; without it the last strip would
            // squeeze the whole texture in backwards.
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            const ProfilePoint& p = profile[static_cast<size_t>(r)];
            Vector3 n = Vector3{c * p.normal.x, p.normal.y, sn * p.normal.x}.normalized();
            b.Add({c * p.radius, p.y, sn * p.radius}, n,
                  {static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rows - 1)});
        }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // Vertices lie row by row. With base 0, 4 segments and a stride of 5, r = 1 and s = 2
            // give i0 = 7, i1 = 8, i2 = 13 and i3 = 12.
            uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
            // This reference stays valid through the Tri calls, which append indices but no
            // vertices. The distance tests use a small tolerance because the cosine at a pole may
            // round to slightly more or less than zero.
            const auto& v = b.mesh.vertices;
            // Skip the degenerate triangles at the poles.
            if ((v[i0] - v[i1]).sqrMagnitude() > 1e-12f) b.Tri(i0, i1, i2);
            if ((v[i2] - v[i3]).sqrMagnitude() > 1e-12f) b.Tri(i0, i2, i3);
        }
}

// A cap gets its own centre and rim vertices instead of reusing those of the side: the normals
// differ there, and sharing them would shade the hard edge as if it were round.
void Disc(Builder& b, float y, float radius, bool up, int segments) {
    Vector3 n = up ? Vector3::up() : Vector3::down();
    uint32_t center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        b.Tri(center, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

// Reports the id and not the address. The counter only goes up, so a later mesh that happens to
// reuse this memory is still told apart.
Mesh::~Mesh() {
    detail::NoteReleasedMesh(id_);
}

// Leftover indices that make no full triangle are not counted: 7 indices give 2.
size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

// Sums the face normals at each corner and normalizes at the end. The cross product is left at its
// full length, twice the triangle's area, so large faces weigh more than slivers. Vertices shared
// between faces come out smooth; a hard edge needs separate vertices. Triangles with an index out
// of range are skipped, so this can run before Apply has checked the mesh.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (const auto& sub : subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) n = n.normalized();
}

// Call this after changing the arrays. A failed check empties the mesh, so no half-valid data is
// left to draw, and still raises the version because the contents changed. The caller may pass
// null for the error text. Indices are checked first, since the later steps rely on them.
bool Mesh::Apply(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "mesh '" + name + "': " + why;
        vertices.clear();
        normals.clear();
        uv.clear();
        subMeshes.clear();
        bounds_ = {};
        ++version_;
        return false;
    };
    for (const auto& sub : subMeshes) {
        if (sub.size() % 3 != 0) return fail("a sub-mesh's index count is not a multiple of 3");
        for (uint32_t i : sub)
            if (i >= vertices.size()) return fail("index " + std::to_string(i) + " out of range");
    }
    for (const auto& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("a vertex is not a finite number");
    // Normals of the right count are kept as given; any other count replaces them all. Texture
    // coordinates follow the same rule but are filled with zeros.
    if (normals.size() != vertices.size()) RecalculateNormals();
    if (uv.size() != vertices.size()) uv.assign(vertices.size(), Vector2{});
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const auto& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        // Stored as centre and half size: x from -1 to 3 gives centre 1 and extent 2.
        bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    ++version_;
    return true;
}

// Uses four vertices per face, 24 in all, so that each face keeps its own flat normal.
std::shared_ptr<Mesh> Mesh::Box() {
    auto m = Start("Box");
    Builder b{*m};
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            // The other two axes span the face. For the +X face, u is half of up and v is half of
            // forward. They do not flip for the negative side, which would reverse the winding if
            // Tri did not correct it.
            Vector3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
            Vector3 c = n * 0.5f;
            uint32_t i0 = b.Add(c - u - v, n, {0, 0});
            uint32_t i1 = b.Add(c + u - v, n, {1, 0});
            uint32_t i2 = b.Add(c + u + v, n, {1, 1});
            uint32_t i3 = b.Add(c - u + v, n, {0, 1});
            b.Quad(i0, i1, i2, i3);
        }
    m->Apply();
    return m;
}

// Revolves a half circle of radius 0.5 from the bottom pole to the top. Two rings are the least
// that give a row between the poles, and three segments the least that enclose a volume.
std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = Start("Sphere");
    Builder b{*m};
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float a = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    Revolve(b, profile, segments);
    m->Apply();
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = Start("Capsule");
    Builder b{*m};
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float a =
            -Mathf::PI / 2 + Mathf::PI / 2 * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back(
            {0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    // The lower half ends at y = -0.5 and this one begins at y = 0.5, both with radius 0.5 and a
    // level normal. Revolve joins those two rows, and that band is the straight side. The whole
    // capsule runs from y = -1 to 1.
    for (int r = 0; r <= rings; ++r) {
        float a = Mathf::PI / 2 * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back(
            {0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    Revolve(b, profile, segments);
    m->Apply();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    segments = std::max(segments, 3);
    auto m = Start("Cylinder");
    Builder b{*m};
    Revolve(b, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, segments);
    Disc(b, 1.0f, 0.5f, true, segments);
    Disc(b, -1.0f, 0.5f, false, segments);
    m->Apply();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(int segments) {
    segments = std::max(segments, 3);
    auto m = Start("Cone");
    Builder b{*m};
    // Side normals lean up by the slope (radius 0.5 over height 1).
    Vector2 n = Vector2{1.0f, 0.5f} / Vector2{1.0f, 0.5f}.magnitude();
    // The tip keeps a tiny radius instead of zero. At 20 segments neighbouring tip vertices are
    // about 0.00003 apart, which is still above Revolve's tolerance, so no side triangles are
    // dropped.
    Revolve(b, {{0.5f, -0.5f, n}, {0.0001f, 0.5f, n}}, segments);
    Disc(b, -0.5f, 0.5f, false, segments);
    m->Apply();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(int divisions) {
    divisions = std::max(divisions, 1);
    auto m = Start("Plane");
    Builder b{*m};
    const float step = 10.0f / static_cast<float>(divisions);
    const uint32_t stride = static_cast<uint32_t>(divisions + 1);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x)
            b.Add({-5.0f + step * static_cast<float>(x), 0, -5.0f + step * static_cast<float>(z)},
                  Vector3::up(),
                  {static_cast<float>(x) / static_cast<float>(divisions),
                   static_cast<float>(z) / static_cast<float>(divisions)});
    for (uint32_t z = 0; z < static_cast<uint32_t>(divisions); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(divisions); ++x) {
            // With 2 divisions the stride is 3, so the cell x = 1, z = 1 has the corners 4, 5, 8
            // and 7.
            uint32_t i = z * stride + x;
            b.Quad(i, i + 1, i + stride + 1, i + stride);
        }
    m->Apply();
    return m;
}

std::shared_ptr<Mesh> Mesh::Shared(Primitive p) {
    // The primitives never change once built, so every run of the process shares them; the
    // lock makes the first runs that ask build each one once.
    static std::mutex mutex;
    static std::shared_ptr<Mesh> cache[7];
    std::lock_guard lock(mutex);
    // The cache is indexed by the enum value, so a new primitive needs a larger array as well as a
    // case below. The lock is held while building, so nobody sees a mesh whose proxies are not
    // attached yet; the shape functions must therefore not call Shared themselves.
    auto& slot = cache[static_cast<int>(p)];
    if (!slot) {
        switch (p) {
            case Primitive::Box:
                slot = Box();
                break;
            case Primitive::Sphere:
                slot = Sphere();
                slot->shadowProxy = Sphere(8, 6);
                // Four segments and two rings make an octahedron of 8 triangles.
                slot->distantProxy = Sphere(4, 2);
                break;
            case Primitive::Capsule:
                slot = Capsule();
                slot->shadowProxy = Capsule(8, 2);
                // A cylinder has the same radius and height as the capsule, and from far away the
                // outlines look alike.
                slot->distantProxy = Cylinder(4);
                break;
            case Primitive::Cylinder:
                slot = Cylinder();
                slot->shadowProxy = Cylinder(8);
                slot->distantProxy = Cylinder(4);
                break;
            case Primitive::Cone:
                slot = Cone();
                slot->shadowProxy = Cone(8);
                slot->distantProxy = Cone(4);
                break;
            case Primitive::Plane:
                slot = Plane();
                break;
            case Primitive::Quad: {
                slot = Start("Quad");
                Builder b{*slot};
                Vector3 n = Vector3::back();
                // C++ does not fix the order in which these Add calls run, so the vertex numbering
                // may vary between compilers. Each index still reaches the right corner.
                b.Quad(b.Add({-0.5f, -0.5f, 0}, n, {0, 0}), b.Add({0.5f, -0.5f, 0}, n, {1, 0}),
                       b.Add({0.5f, 0.5f, 0}, n, {1, 1}), b.Add({-0.5f, 0.5f, 0}, n, {0, 1}));
                slot->Apply();
                break;
            }
        }
    }
    return slot;
}

}  // namespace engine
