/*
 * Checks what the renderer would draw by reading its statistics in headless runs, with no look at
 * pixels. The batching tests build units from shared meshes and two shared materials, call Step to
 * render a frame, and compare counts of draws, instances and triangles. The statistics describe
 * the latest frame, so a value needed for comparison is copied before the next Step. Other tests
 * cover the order of the enabled-renderer list, material slots, a removed mesh filter and a
 * refused screenshot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class BatchingTest : public render_test::HeadlessRenderTest {
  protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        // Near enough that every part is drawn in full (see DistantPartsDrawTheirCoarseMesh).
        camera = MakeCamera({0, 20, -25}, {0, 0, 0});
        // One material object is shared by the parts of all units, so equal parts form the same
        // mesh and material pair.
        body = std::make_shared<Material>();
        body->SetColor({0.8f, 0.4f, 0.2f, 1});
        head = std::make_shared<Material>();
        head->SetColor({0.2f, 0.4f, 0.8f, 1});
    }
    // A unit of three parts: torso box, head sphere, tail capsule.
    GameObject* MakeUnit(Vector3 at) {
        GameObject* root = GameObject::Create("Unit");
        root->transform()->SetPosition(at);
        MakePart(Mesh::Shared(Mesh::Primitive::Box), body, {0, 0.5f, 0}, root->transform());
        MakePart(Mesh::Shared(Mesh::Primitive::Sphere), head, {0, 1.2f, 0.6f}, root->transform());
        MakePart(Mesh::Shared(Mesh::Primitive::Capsule), body, {0, 0.5f, -0.7f}, root->transform());
        return root;
    }
    std::vector<GameObject*> MakeGrid(int n) {
        std::vector<GameObject*> units;
        // Rows of ten, 2 apart, starting at -9 on both axes. Unit 37 is in column 7 of row 3, at x
        // = 5 and z = -3; the integer division picks the row.
        for (int i = 0; i < n; ++i)
            units.push_back(MakeUnit({static_cast<float>(i % 10) * 2.0f - 9.0f, 0,
                                      static_cast<float>(i / 10) * 2.0f - 9.0f}));
        return units;
    }
    std::shared_ptr<Material> body, head;
    Camera* camera = nullptr;
};

TEST_F(BatchingTest, HundredIdenticalUnitsCostOneDrawPerMeshAndMaterial) {
    MakeGrid(100);
    Step();
    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.instances, 300);
    // box+body, sphere+head, capsule+body.
    EXPECT_EQ(s.drawCalls, 3);
}

TEST_F(BatchingTest, DistantPartsDrawTheirCoarseMesh) {
    MakeGrid(100);
    Step();
    // Kept by value, because the next Step brings new statistics.
    const long long near = renderer->stats().triangles;
    // Far away every round part covers a few pixels: its coarse stand-in draws instead,
    // one more draw per round shape at most, the same instances.
    camera->transform()->SetPosition({0, 150, -200});
    camera->transform()->LookAt({0, 0, 0});
    camera->fieldOfView = 20;
    Step();
    EXPECT_EQ(renderer->stats().instances, 300);
    // The count stays at 3 since all units are far away: coarse meshes replace the full ones and
    // the two are not mixed in one frame.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_LT(renderer->stats().triangles * 4, near);
}

TEST_F(BatchingTest, DrawsGrowWithDistinctPairsNotWithUnits) {
    MakeGrid(10);
    Step();
    const int ten = renderer->stats().drawCalls;
    // This grid starts at the same corner, so some units overlap the first ten; the counts do not
    // depend on that.
    MakeGrid(90);
    Step();
    EXPECT_EQ(renderer->stats().drawCalls, ten);
    // A unit with its own tinted copy joins the same draw: colours travel per instance.
    Material* tinted = GameObject::Find("Unit")
                           ->transform()
                           ->GetChild(0)
                           ->GetComponent<MeshRenderer>()
                           ->material();
    tinted->SetColor(Color::red());
    Step();
    EXPECT_EQ(renderer->stats().drawCalls, ten);
    // The shared material keeps its colour, so material() gave the renderer a copy of its own.
    EXPECT_EQ(body->color(), (Color{0.8f, 0.4f, 0.2f, 1}));
    // Another texture (or any other setting) is one more pair.
    tinted->SetMainTexture(std::make_shared<Texture>(2, 2));
    Step();
    // The box draw splits in two: the retextured box, and the rest, which still share theirs.
    EXPECT_EQ(renderer->stats().drawCalls, ten + 1);
    tinted->SetMainTexture(nullptr);
    // Clearing the texture alone would let the box join the others again; the changed float keeps
    // it apart, so the count stays one higher.
    tinted->SetFloat("_Glossiness", 0.5f);
    Step();
    EXPECT_EQ(renderer->stats().drawCalls, ten + 1);
}

TEST_F(BatchingTest, HiddenCulledAndMaskedRenderersAreNotDrawn) {
    auto units = MakeGrid(4);
    units[0]->SetActive(false);
    units[1]->transform()->GetChild(1)->GetComponent<MeshRenderer>()->SetEnabled(false);
    units[2]->transform()->SetPosition({0, 0, -500});  // behind the camera
    Step();
    // Unit 3 is drawn in full and unit 1 lacks its head. Unit 0 is inactive and unit 2 is out of
    // view, so neither adds anything.
    EXPECT_EQ(renderer->stats().instances, 3 + 2);
    Camera::main()->cullingMask = ~LayerMask::Bit(5);
    // The layer is set on the parts because the renderers sit on them and not on the root. Unit
    // 1's two parts are then the ones left.
    for (Transform* part : units[3]->transform()->children()) part->gameObject()->SetLayer(5);
    Step();
    EXPECT_EQ(renderer->stats().instances, 2);
}

// The list of enabled renderers keeps the order they were shown in through hides, shows
// again, destruction and a renderer shown twice, however many leave at once.
TEST_F(BatchingTest, TheRenderersListKeepsItsOrderThroughShowsAndHides) {
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 6; ++i)
        parts.push_back(MakePart(Mesh::Shared(Mesh::Primitive::Box), body, {0, 0, 0})
                            ->GetComponent<MeshRenderer>());
    // Turns the list into indices into parts so that orders are easy to compare. A renderer that
    // is not in parts shows up as -1 and fails the comparison.
    auto listed = [&] {
        std::vector<int> order;
        for (const MeshRenderer* r : MeshRenderer::All()) {
            const auto at = std::find(parts.begin(), parts.end(), r);
            order.push_back(at == parts.end() ? -1 : static_cast<int>(at - parts.begin()));
        }
        return order;
    };
    ASSERT_EQ(listed(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    struct Case {
        const char* name;
        std::vector<int> hide, show;
        std::vector<int> expected;
    };
    // The cases build on each other: each starts from the list that the one before left, so they
    // cannot be reordered or run alone.
    const std::vector<Case> cases = {
        {"one hidden", {1}, {}, {0, 2, 3, 4, 5}},
        {"shown again goes last", {}, {1}, {0, 2, 3, 4, 5, 1}},
        {"shown twice is listed once", {}, {1}, {0, 2, 3, 4, 5, 1}},
        {"most hidden at once", {0, 2, 3, 5}, {}, {4, 1}},
        {"all shown again", {}, {5, 0, 3, 2}, {4, 1, 5, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i : c.hide) parts[static_cast<size_t>(i)]->SetEnabled(false);
        for (int i : c.show) parts[static_cast<size_t>(i)]->SetEnabled(true);
        EXPECT_EQ(listed(), c.expected);
    }
    engine::Destroy(parts[0]->gameObject());
    Step();
    // The component is gone after the Step, so its pointer is cleared before the list is read
    // again. Had the list kept the dead renderer, it would now show as -1.
    parts[0] = nullptr;
    EXPECT_EQ(listed(), (std::vector<int>{4, 1, 5, 3, 2}));
}

TEST_F(BatchingTest, MaterialSlotsDrawSubMeshesAndCanBeSwapped) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Two triangles, one per sub-mesh, so the triangle count tells how many slots were drawn.
    mesh->subMeshes = {{0, 2, 1}, {1, 2, 3}};
    ASSERT_TRUE(mesh->Apply());
    GameObject* go = MakePart(mesh, body, {0, 0, 0});
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetSharedMaterials({body, head, body});
    Step();
    // Slot 2 draws the last sub-mesh again, over slot 1.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_EQ(renderer->stats().triangles, 3);
    // With one slot the second sub-mesh has no material and is not drawn.
    r->SetSharedMaterials({head});
    Step();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(BatchingTest, OutlineAndParticlesAddTheirOwnDraws) {
    auto units = MakeGrid(2);
    Step();
    const int base = renderer->stats().drawCalls;
    units[0]->transform()->GetChild(0)->gameObject()->AddComponent<Outline>()->SetColorIndex(2);
    Step();
    // The outline on one box costs two draws of its own.
    EXPECT_EQ(renderer->stats().drawCalls, base + 2);
    auto* fx = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    fx->burstCount = 24;
    Step();
    // The particle system adds a single draw for its whole burst.
    EXPECT_EQ(renderer->stats().drawCalls, base + 3);
    EXPECT_GT(renderer->stats().particles, 0);
}

}  // namespace

namespace {

class HeadlessFrameTest : public render_test::HeadlessRenderTest {};

TEST_F(HeadlessFrameTest, RemovedMeshFilterStopsTheDrawWithoutHarm) {
    MakeCamera({0, 5, -10}, {0, 0, 0});
    auto mat = std::make_shared<Material>();
    GameObject* part = MakePart(Mesh::Shared(Mesh::Primitive::Box), mat, {0, 0, 0});
    Step();
    EXPECT_EQ(renderer->stats().instances, 1);
    Destroy(part->GetComponent<MeshFilter>());
    // The filter is removed but the renderer stays on the object, and has to get through frames
    // without a mesh.
    Step(2);
    EXPECT_EQ(renderer->stats().instances, 0);
    // A new filter is enough to bring the part back; the renderer is not touched.
    part->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Sphere));
    Step();
    EXPECT_EQ(renderer->stats().instances, 1);
}

TEST_F(HeadlessFrameTest, ScreenshotHeadlessWarnsAndWritesNothing) {
    const auto path = dataDir / "shot.png";
    renderer->RequestCapture(path.string());
    Step();
    // The request must be dropped with a warning: no capture is recorded and no file appears.
    EXPECT_TRUE(renderer->lastCapture().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(Log::Contains("headless runs draw no pixels"));
}

}  // namespace
