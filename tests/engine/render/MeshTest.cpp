/*
 * Tests mesh, material and outline data on the CPU, with neither an engine nor a renderer
 * installed. One parameterised test walks the triangles of the built-in shapes, and the others
 * cover hand-filled meshes, material parameters with their fallbacks, and the outline palette.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    Mesh::Primitive primitive;
    // Half the size along each axis, as in the mesh bounds: a capsule with y = 1 is 2 units high,
    // and a plane with 5 is 10 units wide.
    Vector3 extents;
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

// The renderer culls the faces wound the wrong way: every triangle must face the
// side its normals point to (clockwise seen from the front, by the cross product
// of its edges), and the shape must have the documented size.
TEST_P(PrimitiveTest, TrianglesFaceTheirNormalsAndBoundsMatch) {
    auto mesh = Mesh::Shared(GetParam().primitive);
    ASSERT_EQ(mesh->subMeshCount(), 1);
    ASSERT_GT(mesh->triangleCount(), 0u);
    const auto& idx = mesh->subMeshes[0];
    int wrong = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vector3 a = mesh->vertices[idx[i]], b = mesh->vertices[idx[i + 1]],
                c = mesh->vertices[idx[i + 2]];
        // The sum is not normalised because only the sign of the dot product matters. Using all
        // three corners gives a mean direction on curved shapes, where the corner normals differ.
        Vector3 n = mesh->normals[idx[i]] + mesh->normals[idx[i + 1]] + mesh->normals[idx[i + 2]];
        // A triangle without area has a zero cross product and so is not counted as wrong.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    Vector3 e = mesh->bounds().extents, want = GetParam().extents;
    EXPECT_NEAR(e.x, want.x, 1e-3f);
    EXPECT_NEAR(e.y, want.y, 1e-3f);
    EXPECT_NEAR(e.z, want.z, 1e-3f);
    EXPECT_NEAR(mesh->bounds().center.magnitude(), 0, 1e-3f);
}

// The lambda turns the case name into the test name's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    testing::Values(PrimitiveCase{"Box", Mesh::Primitive::Box, {0.5f, 0.5f, 0.5f}},
                    PrimitiveCase{"Sphere", Mesh::Primitive::Sphere, {0.5f, 0.5f, 0.5f}},
                    PrimitiveCase{"Capsule", Mesh::Primitive::Capsule, {0.5f, 1, 0.5f}},
                    PrimitiveCase{"Cylinder", Mesh::Primitive::Cylinder, {0.5f, 1, 0.5f}},
                    PrimitiveCase{"Cone", Mesh::Primitive::Cone, {0.5f, 0.5f, 0.5f}},
                    PrimitiveCase{"Plane", Mesh::Primitive::Plane, {5, 0, 5}},
                    PrimitiveCase{"Quad", Mesh::Primitive::Quad, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, ApplyRejectsBrokenArraysAndFillsTheRest) {
    Mesh m;
    m.name = "bad";
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Only indices 0 to 2 exist for three vertices, so 7 is out of range.
    m.subMeshes = {{0, 1, 7}};
    std::string error;
    EXPECT_FALSE(m.Apply(&error));
    EXPECT_NE(error.find("out of range"), std::string::npos);
    // A rejected Apply empties the vertices, so both arrays are filled again before each further
    // try.
    EXPECT_TRUE(m.vertices.empty());

    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Two indices do not make a whole triangle.
    m.subMeshes = {{0, 1}};
    EXPECT_FALSE(m.Apply(&error));

    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // The edges are (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1). Apply derives the
    // absent normals from this, so swapping two vertices would flip the sign checked below.
    m.subMeshes = {{0, 1, 2}};
    uint32_t before = m.version();
    ASSERT_TRUE(m.Apply(&error));
    EXPECT_GT(m.version(), before);
    ASSERT_EQ(m.normals.size(), 3u);
    // Clockwise from -Z: the face looks at a camera standing on -Z.
    EXPECT_NEAR(m.normals[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(m.uv.size(), 3u);
}

TEST(MaterialTest, ParametersAndCopiesAreIndependent) {
    Material m(Shader::Find("Standard"));
    m.SetFloat("_OutlineWidth", 0.2f);
    m.SetTextureScale("_MainTex", {5, 5});
    m.SetTextureOffset("_MainTex", {0.5f, 0});
    Material copy(m);
    // The write goes to the copy and the check to the original, which would read 0 if the two
    // shared their parameters.
    copy.SetFloat("_OutlineWidth", 0);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.2f);
    EXPECT_EQ(copy.GetTextureScale("_MainTex"), (Vector2{5, 5}));
    EXPECT_EQ(copy.GetTextureOffset("_MainTex"), (Vector2{0.5f, 0}));
    EXPECT_NE(copy.id(), m.id());
    // Names that were never set read neutral defaults, white and a scale of 1, and an unknown
    // shader name falls back to Standard instead of null.
    EXPECT_EQ(m.GetColor("_Missing"), Color::white());
    EXPECT_EQ(m.GetTextureScale("_Tile"), (Vector2{1, 1}));
    EXPECT_EQ(Shader::Find("NoSuchShader")->name(), "Standard");
}

TEST(OutlineTest, ColourIndexIsFactionColour) {
    EXPECT_EQ(Outline::ColorOfIndex(0), (Color{0, 1, 1, 1}));
    // Only the telling channels are bounded, which leaves room to tune the exact shade.
    EXPECT_GT(Outline::ColorOfIndex(1).g, 0.9f);
    EXPECT_LT(Outline::ColorOfIndex(1).r, 0.2f);
    EXPECT_GT(Outline::ColorOfIndex(2).r, 0.9f);
    EXPECT_LT(Outline::ColorOfIndex(2).g, 0.2f);
}

}  // namespace
