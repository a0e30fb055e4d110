/*
 * Renders a small battle scene at chosen quality levels, reads the frames back as pixels and
 * judges them by measured brightness. The fixture sets up the renderer and the scene, Frame and
 * PanningFrame produce images, and Mean, Box, Sharpness and DarkerPixels reduce them to numbers.
 * The tests mostly compare two images of the same scene, so they need no stored reference
 * pictures. The scene and the camera are shared by all frames of a test, so whatever a test
 * changes between captures carries over until it is put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "core/ContentPaths.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "render/QualityManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// One battle frame drawn for real (OpenGL through SDL's offscreen driver, EGL on Mesa):
// a sandy field, a few units and a glowing orb, at the low and the high level.
class QualityPixelsTest : public testing_support::GameTest {
  protected:
    // The order matters: the base class comes first because Install needs the engine, and the
    // scene is built only once a renderer exists. A skip or a fatal failure here keeps the test
    // body from running, so the tests can rely on camera and orb being set.
    void SetUp() override {
        GameTest::SetUp();
        // The last argument 0 keeps a driver already set in the environment, so a run can choose
        // another one. It must be set before Install creates the context.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::RenderOptions options;
        options.vsync = false;
        options.targetFrameRate = -1;
        options.hidden = true;
        const std::string error = engine::render::Install(*engine, options);
        if (!error.empty()) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
        BuildBattle();
        std::string lutError;
        engine::RenderSettings::Current().colorLookup = engine::ColorLookup::LoadCube(
            (zarnoth::ContentDir() / "luts" / "desert.cube").string(), lutError);
        ASSERT_TRUE(engine::RenderSettings::Current().colorLookup) << lutError;
    }

    // Leaves the camera and the orb in the fixture's fields for the tests to measure by. The name
    // "Sun" matters too, since the shadow test finds the light by it.
    void BuildBattle() {
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 4, -10});
        cam->transform()->LookAt({0, 1, 0});
        camera = cam->AddComponent<engine::Camera>();
        cam->AddComponent<engine::PostProcessLayer>();
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::Light>();

        Part(engine::Mesh::Primitive::Plane, {0, 0, 0}, {6, 1, 6}, {0.45f, 0.42f, 0.35f, 1});
        // Six boxes in a row at x = -5, -3, -1, 1, 3 and 5.
        for (int i = 0; i < 6; ++i)
            Part(engine::Mesh::Primitive::Box, {-5.0f + 2.0f * static_cast<float>(i), 0.5f, 4},
                 {0.8f, 1, 1.4f}, {0.5f, 0.35f, 0.25f, 1});
        orb = Part(engine::Mesh::Primitive::Sphere, {0, 2.6f, 0}, {1, 1, 1}, Color::white());
        orb->GetComponent<engine::MeshRenderer>()->material()->SetColor("_EmissionColor",
                                                                        Color::white());
    }

    // The mesh is shared between parts of one shape, but each call makes a new material, so giving
    // the orb its emission leaves the other parts alone.
    static GameObject* Part(engine::Mesh::Primitive shape, Vector3 at, Vector3 scale, Color c) {
        auto* go = GameObject::Create("Part");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Shared(shape));
        auto material = std::make_shared<engine::Material>();
        material->SetColor(c);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }

    // Two frames run at the new level before the capture. The request has to precede the Step that
    // draws the frame, as lastCapture is read straight after it.
    engine::PixelImage Frame(int level) {
        zarnoth::QualityManager::SetQuality(level);
        Step(2);
        engine::render::Get()->RequestCapture();
        Step();
        engine::PixelImage image = engine::render::Get()->lastCapture();
        // The variable is a path prefix, not a folder: "out/q" at level 2 writes out/q2.png.
        // Unset, nothing is written.
        if (const char* keep = std::getenv("ZARNOTH_QUALITY_PNG"))
            engine::WritePng(std::string(keep) + std::to_string(level) + ".png", image);
        return image;
    }

    // A frame while the camera pans sideways by `step` a frame.
    engine::PixelImage PanningFrame(int level, float step) {
        zarnoth::QualityManager::SetQuality(level);
        Step(2);
        // The camera moves before each of the three frames and the last is captured, so the
        // picture is taken in mid-motion. The camera is not moved back: a step of 0.3 leaves it
        // 0.9 further along. A step of 0 gives a standing camera over the same number of frames.
        for (int i = 0; i < 3; ++i) {
            camera->transform()->Translate({step, 0, 0});
            if (i == 2) engine::render::Get()->RequestCapture();
            Step();
        }
        return engine::render::Get()->lastCapture();
    }

    // How sharp the picture is across the screen in a box: the mean square of the brightness
    // steps between neighbouring pixels of a row (a smear spreads a step over many small ones).
    static double Sharpness(const engine::PixelImage& img, int x0, int y0, int w, int h) {
        // Rows are stored one after another with four bytes a pixel; alpha is left out of the
        // brightness.
        auto luma = [&](int x, int y) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            return (p[0] + p[1] + p[2]) / 3.0;
        };
        // Squaring is what tells an edge from a smear: one step of 100 adds 10000, while the same
        // rise in ten steps of 10 adds only 1000.
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w - 1; ++x) {
                const double step = luma(x + 1, y) - luma(x, y);
                sum += step * step;
            }
        return sum / static_cast<double>(w * h);
    }

    // Mean brightness (0-255) of the pixels whose screen distance from (cx, cy) lies in
    // [r0, r1), or of a box when r0 < 0; screen y runs up, image rows down.
    static double Mean(const engine::PixelImage& img, float cx, float cy, float r0, float r1,
                       int bx = 0, int by = 0, int bw = 0, int bh = 0) {
        double sum = 0;
        long n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // Flips the row into screen coordinates, to match WorldToScreenPoint: in an image
                // 100 rows high, row 0 becomes 99 and row 99 becomes 0.
                const float sy = static_cast<float>(img.height - 1 - y);
                if (r0 >= 0) {
                    const float d = std::hypot(static_cast<float>(x) - cx, sy - cy);
                    // The inner radius is included and the outer is not, so rings that touch share
                    // no pixel.
                    if (d < r0 || d >= r1) continue;
                } else if (x < bx || x >= bx + bw || sy < static_cast<float>(by) ||
                           sy >= static_cast<float>(by + bh)) {
                    continue;
                }
                const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        // A region that holds no pixel of the image gives 0 instead of a division by zero.
        return n ? sum / static_cast<double>(n) : 0;
    }
    // The negative inner radius selects the box branch of Mean, which ignores the centre and the
    // outer radius. y is the bottom edge, counted upwards.
    static double Box(const engine::PixelImage& img, int x, int y, int w, int h) {
        return Mean(img, 0, 0, -1, 0, x, y, w, h);
    }

    engine::Camera* camera = nullptr;
    GameObject* orb = nullptr;
};

TEST_F(QualityPixelsTest, BloomGlowsAroundTheOrbAndTheVignetteDarkensTheCornersAtHighOnly) {
    const engine::PixelImage low = Frame(0);
    const engine::PixelImage high = Frame(2);
    // The box size and offsets further down are fixed pixel counts, so the frame width is pinned
    // first.
    ASSERT_EQ(low.width, 1280);
    ASSERT_EQ(high.width, 1280);

    const Vector3 centre = camera->WorldToScreenPoint(orb->transform()->position());
    // The orb has a radius of 0.5, so a point that far along the camera's right lies on its
    // outline, and the horizontal distance on screen is the radius in pixels.
    const Vector3 rim = camera->WorldToScreenPoint(orb->transform()->position() +
                                                   camera->transform()->right() * 0.5f);
    const float radius = rim.x - centre.x;
    ASSERT_GT(radius, 20);
    // A ring just outside the orb's outline.
    const double ringLow = Mean(low, centre.x, centre.y, radius * 1.15f, radius * 1.5f);
    // With a radius of 40 pixels the ring runs from 46 to 60, clear of the orb's own edge.
    const double ringHigh = Mean(high, centre.x, centre.y, radius * 1.15f, radius * 1.5f);
    EXPECT_GT(ringHigh, ringLow + 12) << "no glow around the orb";
    // The orb itself stays white.
    EXPECT_GT(Mean(high, centre.x, centre.y, 0, radius * 0.5f), 240);

    // Corners of the sky against the middle of the same sky band.
    const int w = low.width, h = low.height, s = 60;
    const double edgeLow = (Box(low, 0, h - s, s, s) + Box(low, w - s, h - s, s, s)) / 2;
    const double edgeHigh = (Box(high, 0, h - s, s, s) + Box(high, w - s, h - s, s, s)) / 2;
    // At a width of 1280 this box covers x from 330 to 389, at the same height as the corner boxes
    // but well away from the middle column, where the orb stands.
    const double midLow = Box(low, w / 2 - 250 - s, h - s, s, s);
    const double midHigh = Box(high, w / 2 - 250 - s, h - s, s, s);
    EXPECT_GT(edgeLow, midLow * 0.97) << "corners darkened at the low level";
    // Each corner is measured against its own frame, so a general change in brightness between
    // levels does not count. With a middle of 200, the high corners must fall below 170 and the
    // low ones stay above 194.
    EXPECT_LT(edgeHigh, midHigh * 0.85) << "no vignette at the high level";
    // Ground corners darken too.
    EXPECT_LT(Box(high, 0, 0, s, s), Box(low, 0, 0, s, s) * 0.85);
}

// How many pixels of `shaded` are clearly darker than the same pixels of `plain`.
int DarkerPixels(const engine::PixelImage& shaded, const engine::PixelImage& plain) {
    // The margin of 45 applies to the sum of three channels, about 15 each: against a plain sum of
    // 300, 254 counts and 255 does not. Brighter pixels are ignored, and images of unequal size
    // are compared up to the end of the shorter.
    int n = 0;
    for (size_t i = 0; i + 3 < shaded.rgba.size() && i + 3 < plain.rgba.size(); i += 4) {
        const int a = shaded.rgba[i] + shaded.rgba[i + 1] + shaded.rgba[i + 2];
        const int b = plain.rgba[i] + plain.rgba[i + 1] + plain.rgba[i + 2];
        if (a + 45 < b) ++n;
    }
    return n;
}

TEST_F(QualityPixelsTest, UnitsAndWhatStandsOutOfViewCastShadowsAtMediumAndHighOnly) {
    // A slab high above and behind the camera: only its shadow, cast forwards, falls into
    // the view.
    GameObject* slab =
        Part(engine::Mesh::Primitive::Box, {4, 12, -4}, {3, 0.3f, 3}, {0.5f, 0.5f, 0.5f, 1});
    auto* sun = GameObject::Find("Sun")->GetComponent<engine::Light>();
    auto* slabRenderer = slab->GetComponent<engine::MeshRenderer>();
    // Three frames per level peel the shadows off in turn: all casters, then without the slab's
    // shadow, then none from the sun. Neighbouring frames differ in one setting, so each
    // difference belongs to one source.
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const engine::PixelImage shaded = Frame(level);
        slabRenderer->castShadows = false;
        const engine::PixelImage withoutPillar = Frame(level);
        sun->shadows = engine::LightShadows::None;
        const engine::PixelImage plain = Frame(level);
        // Both settings go back on, or the next level would start without shadows.
        sun->shadows = engine::LightShadows::Soft;
        slabRenderer->castShadows = true;
        ASSERT_EQ(shaded.width, 1280);
        // The slab casts nothing in either of these frames, so the count is down to the units and
        // the orb alone.
        const int units = DarkerPixels(withoutPillar, plain);
        const int slabShadow = DarkerPixels(shaded, withoutPillar);
        if (level == 0) {
            EXPECT_EQ(units, 0) << "shadows at the low level";
            EXPECT_EQ(slabShadow, 0);
        } else {
            EXPECT_GT(units, 2000) << "the units and the orb cast no shadow";
            EXPECT_GT(slabShadow, 2000) << "what stands out of view casts no shadow into it";
        }
    }
}

TEST_F(QualityPixelsTest, MotionBlurSmearsOnlyWhileTheCameraMovesAndOnlyAtMediumAndUp) {
    // The row of units, in image rows (they stay inside it while the camera pans).
    const int x0 = 320, y0 = 290, w = 600, h = 80;
    struct Case {
        int level;
        bool smears;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The same view in motion, then standing.
        const engine::PixelImage panning = PanningFrame(c.level, 0.3f);
        // The camera still stands where the pan left it, so both pictures show the same view and
        // differ only in motion.
        const engine::PixelImage still = PanningFrame(c.level, 0);
        ASSERT_EQ(still.width, 1280);
        ASSERT_EQ(panning.width, 1280);
        // Only the ratio is judged: if the still view scores 400, a smear must bring the moving
        // one below 300, and the low level must keep it above 380.
        const double sharpStill = Sharpness(still, x0, y0, w, h);
        const double sharpPanning = Sharpness(panning, x0, y0, w, h);
        if (c.smears)
            EXPECT_LT(sharpPanning, sharpStill * 0.75) << "no smear while the camera pans";
        else
            EXPECT_GT(sharpPanning, sharpStill * 0.95) << "a smear at the low level";
        // Undoes the pan, so each level starts from the same view and the units stay within the
        // measured box.
        camera->transform()->SetPosition({0, 4, -10});
        camera->transform()->LookAt({0, 1, 0});
    }
}

}  // namespace
