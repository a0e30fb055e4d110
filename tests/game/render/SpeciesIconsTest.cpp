/*
 * Checks the pictures that SpeciesIcons makes of the species: how they are registered and kept,
 * how the camera frames each animal, what the pixels show, and that the surrounding scene comes
 * out unchanged. IconTest builds the scene and leaves the choice of renderer to InstallRenderer,
 * which SetUp calls before it makes cameras and lights. The headless tests check everything that
 * needs no real picture, while the derived OpenGL fixture overrides that one step and reads actual
 * pixels. A species is addressed either by its index in the loaded rows or by its nameID, and both
 * lead to the same texture.
 */
#include "catalogue/SpeciesTable.h"
#include "render/SpeciesIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "battle/AnimalBody.h"
#include "battle/SpeciesTemplates.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/SpeciesCatalogue.h"
#include "core/ContentPaths.h"
#include "core/EventManager.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace zarnoth {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The game's 35 species from the content folder, with a scene around them: an
// event bus, a sun and a main camera, as a battle has. The renderer comes from
// the derived fixtures.
class IconTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::physics::Install(*engine);
        engine::animation::Install(*engine);
        // Stopping here leaves rows empty and the camera and sun pointers null, so a test body
        // must not run after a failed install; the OpenGL fixture skips its tests in that case.
        if (!InstallRenderer()) return;
        GameObject::Create("EventManager")->AddComponent<EventManager>();
        // The order of these rows matters: a row's index is the number the tests pass to GetIcon
        // and MegerAnimal.
        rows = LoadSpeciesCatalogue(ContentDir() / "species.json");
        BuildSpeciesTemplates(rows);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 3, -8});
        cam->transform()->LookAt({0, 0, 0});
        mainCamera = cam->AddComponent<engine::Camera>();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sceneSun = sun->AddComponent<engine::Light>();
        sceneSun->intensity = 3;
    }
    void TearDown() override {
        // These rows are reached through a static call and not held by the fixture, so they are
        // emptied by hand to keep one test's species from reaching the next.
        SpeciesUnits::rows().animals.clear();
        GameTest::TearDown();
    }
    // Returns whether a renderer is in place. Install answers with an error text, so an empty one
    // means success. The call comes from SetUp and not from a constructor, which is why a derived
    // fixture's override takes effect.
    virtual bool InstallRenderer() {
        engine::RenderOptions options;
        options.headless = true;
        return engine::render::Install(*engine, options).empty();
    }

    std::vector<SpeciesRow> rows;
    engine::Camera* mainCamera = nullptr;
    engine::Light* sceneSun = nullptr;
};

using SpeciesIconsTest = IconTest;

TEST_F(SpeciesIconsTest, EverySpeciesHasASizedIconRegisteredUnderItsName) {
    // Counted once the fixture's scene stands, so an equal count later means that every object
    // made for the icons is gone again.
    const size_t objectsBefore = engine->objectCount();
    ASSERT_TRUE(SpeciesIcons::RenderAll());
    // Guards the loop below, which would pass without checking anything if no rows had been
    // loaded.
    ASSERT_EQ(rows.size(), 35u);
    // Textures are told apart by address, because headless icons hold no picture to compare. Two
    // species sharing one texture would make the set smaller than the rows.
    std::set<const engine::Texture*> distinct;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].nameID);
        const auto icon = SpeciesIcons::GetIcon(static_cast<int>(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width(), SpeciesIcons::iconSize);
        EXPECT_EQ(icon->height(), SpeciesIcons::iconSize);
        EXPECT_EQ(SpeciesIcons::GetIcon(rows[i].nameID), icon);
        const auto sprite = engine::SpriteRegistry::Find("icon/" + rows[i].nameID);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture, icon);
        EXPECT_EQ(sprite->size, (engine::Vector2{128, 128}));
        EXPECT_EQ(sprite->uv, (engine::Rect{0, 0, 1, 1}));
        // Headless the icon holds no picture: it is see-through, not a white square.
        EXPECT_EQ(icon->GetPixel(64, 64).a, 0.0f);
        distinct.insert(icon.get());
    }
    EXPECT_EQ(distinct.size(), rows.size());

    // No animal, stage, camera or light is left behind; the scene's own are as they were.
    EXPECT_EQ(engine->objectCount(), objectsBefore);
    EXPECT_EQ(engine::FindObjectsOfType<AnimalBody>().size(), 0u);
    EXPECT_EQ(engine::Camera::allCameras(), std::vector<engine::Camera*>{mainCamera});
    EXPECT_EQ(engine::Light::All(), std::vector<engine::Light*>{sceneSun});
    EXPECT_TRUE(sceneSun->enabled());
    // A few more frames bring out objects whose creation or removal was put off to a later frame.
    Step(3);
    EXPECT_EQ(engine->objectCount(), objectsBefore);
    EXPECT_FALSE(engine::Log::Contains("Error"));
}

TEST_F(SpeciesIconsTest, SceneLookAndRandomSequenceArePutBackAfterRendering) {
    // The look is set to values of the test's own, so resetting to defaults after rendering would
    // not pass for putting back what was there.
    engine::RenderSettings::Current().fog = true;
    engine::RenderSettings::Current().ambientLight = {0.1f, 0.2f, 0.3f, 1};
    // A copy of the generator in its present state. It yields the numbers the game would have
    // drawn had no icon been made, so the two agree only if rendering leaves the sequence where it
    // found it.
    engine::RandomGenerator expected = engine::Random::Default();
    SpeciesIcons::RenderAll();
    // The range is so wide that four draws in a row would hardly match by chance.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(engine::Random::Range(0, 1 << 30), expected.Range(0, 1 << 30));
    EXPECT_TRUE(engine::RenderSettings::Current().fog);
    EXPECT_EQ(engine::RenderSettings::Current().ambientLight, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(engine::Light::Sun(), sceneSun);
}

TEST_F(SpeciesIconsTest, IconsAreMadeOnFirstRequestAndOnlyOnce) {
    // When earlier tests in the same process have made icons, this also asks that none of them
    // carried over.
    EXPECT_FALSE(SpeciesIcons::made());
    // Asking for a single species is enough to have the icons made and their sprites registered,
    // with no RenderAll call beforehand.
    const auto elephant = SpeciesIcons::GetIcon("elephant");
    ASSERT_NE(elephant, nullptr);
    EXPECT_TRUE(SpeciesIcons::made());
    EXPECT_NE(engine::SpriteRegistry::Find("icon/elephant"), nullptr);

    // A cleared registry gets the same textures back, not new renders.
    engine::SpriteRegistry::Clear();
    EXPECT_TRUE(SpeciesIcons::RenderAll());
    ASSERT_NE(engine::SpriteRegistry::Find("icon/elephant"), nullptr);
    EXPECT_EQ(engine::SpriteRegistry::Find("icon/elephant")->texture, elephant);
    EXPECT_EQ(SpeciesIcons::GetIcon("elephant"), elephant);

    // With 35 species the valid indices run from 0 to 34, so -1 and 35 lie just outside. A bad
    // index and an unknown name both give null.
    EXPECT_EQ(SpeciesIcons::GetIcon(-1), nullptr);
    EXPECT_EQ(SpeciesIcons::GetIcon(35), nullptr);
    EXPECT_EQ(SpeciesIcons::GetIcon("unicorn"), nullptr);
    EXPECT_EQ(SpeciesIcons::GetSprite(35), nullptr);
}

TEST_F(SpeciesIconsTest, EmptyCatalogueMakesNothingAndSaysSo) {
    // Both stores of species are emptied, so neither can supply an animal.
    zarnoth::SpeciesTable::current().entries.clear();
    SpeciesUnits::rows().animals.clear();
    EXPECT_FALSE(SpeciesIcons::RenderAll());
    EXPECT_FALSE(SpeciesIcons::made());
    EXPECT_TRUE(engine::Log::Contains("species catalogue is empty"));
    // Index 0 is valid with a full catalogue; with an empty one it gives null like an index out of
    // range.
    EXPECT_EQ(SpeciesIcons::GetIcon(0), nullptr);
}

// Every species, whatever its shape (the long giraffe, the flat crab, the wide
// dragon), fits the square frame and fills most of it.
TEST_F(SpeciesIconsTest, FramingFitsEverySpeciesAndFillsTheFrame) {
    GameObject* camObject = GameObject::Create("Icon camera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    // The target is square as an icon is, so the viewport spans measured below are shares of the
    // icon's width and height.
    cam->targetTexture = std::make_shared<engine::RenderTexture>(128, 128);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].nameID);
        GameObject* animal = SpeciesUnits::MegerAnimal(static_cast<int>(i), static_cast<int>(i));
        ASSERT_NE(animal, nullptr);
        // Moved before framing, because the camera is placed around where the animal stands; a
        // later move would take it out of view.
        animal->transform()->SetPosition({0, -4000, 0});
        SpeciesIcons::FrameAnimal(*cam, *animal);
        // The spans start inside out so that the first corner in the frame replaces both ends. If
        // no renderer were found, the width would stay 0 - 1 = -1 and fail the fill check below.
        float loX = 1, hiX = 0, loY = 1, hiY = 0;
        for (const engine::MeshRenderer* r :
             animal->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->bounds();
            // The three bits of c choose the sign on each axis, so 0 to 7 visit all eight corners:
            // c = 5 is binary 101 and gives +x, -y, +z.
            for (int c = 0; c < 8; ++c) {
                const Vector3 corner = b.center + Vector3{(c & 1) ? b.extents.x : -b.extents.x,
                                                          (c & 2) ? b.extents.y : -b.extents.y,
                                                          (c & 4) ? b.extents.z : -b.extents.z};
                const Vector3 v = cam->WorldToViewportPoint(corner);
                loX = std::min(loX, v.x);
                hiX = std::max(hiX, v.x);
                loY = std::min(loY, v.y);
                hiY = std::max(hiY, v.y);
                // A corner outside the clip planes would be cut away even with its x and y inside
                // the frame, so depth is checked as well.
                EXPECT_GT(v.z, cam->nearClipPlane);
                EXPECT_LT(v.z, cam->farClipPlane);
            }
        }
        // A mesh lies within its bounds, so when all the box corners fall inside the frame the
        // drawn shape does too.
        EXPECT_GE(loX, 0.0f);
        EXPECT_LE(hiX, 1.0f);
        EXPECT_GE(loY, 0.0f);
        EXPECT_LE(hiY, 1.0f);
        // Only the longer side has to pass 0.8. An animal spanning 0.10 to 0.92 across fills 0.82
        // whatever its height, and its margins of 0.10 and 0.08 differ by 0.02, within the 0.03
        // allowed below.
        EXPECT_GT(std::max(hiX - loX, hiY - loY), 0.8f);
        // Centred: the margins on either side of the longer side are alike.
        if (hiX - loX >= hiY - loY)
            EXPECT_NEAR(loX, 1.0f - hiX, 0.03f);
        else
            EXPECT_NEAR(loY, 1.0f - hiY, 0.03f);
        // Seen from the front right and a little above.
        const Vector3 look = cam->transform()->forward();
        // The direction runs from the camera towards the animal, so negative parts mean that the
        // camera stands on the +z, +x and +y sides.
        EXPECT_LT(look.z, -0.5f);
        EXPECT_LT(look.x, -0.3f);
        EXPECT_LT(look.y, -0.1f);
        // Removed at once, since no frame runs inside this loop; otherwise the animals would pile
        // up at the same spot.
        engine::DestroyImmediate(animal);
    }
}

// Real pixels through OpenGL (SDL's offscreen driver on EGL); skipped where no
// context can be made.
class SpeciesIconsGlTest : public IconTest {
  protected:
    bool InstallRenderer() override {
        // Set before the install, because SDL reads the variable when its video part starts. The
        // final 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::RenderOptions options;
        options.width = 320;
        options.height = 240;
        options.vsync = false;
        options.targetFrameRate = -1;
        options.hidden = true;
        glError = engine::render::Install(*engine, options);
        return glError.empty();
    }
    void SetUp() override {
        IconTest::SetUp();
        // Skipping in SetUp keeps the test body from running, which matters because the base SetUp
        // stopped before building the scene. The stored error text tells why.
        if (!glError.empty()) GTEST_SKIP() << "no OpenGL here: " << glError;
    }

    // Opaque pixels whose colour is `skin` lit more or less brightly: the same
    // proportions of red, green and blue.
    static int PixelsOfSkin(const engine::Texture& icon, Color skin) {
        // Each channel is compared as a share of the pixel's sum, which light and shade leave
        // nearly alone. A skin of (0.8, 0.4, 0.4) has shares 0.5, 0.25, 0.25; a pixel of (0.4,
        // 0.2, 0.2) has the same shares at half the brightness and counts, while (0.4, 0.4, 0.2)
        // has shares 0.4, 0.4, 0.2 and does not.
        const float sum = skin.r + skin.g + skin.b;
        int n = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const Color p = icon.GetPixel(x, y);
                const float s = p.r + p.g + p.b;
                // Nearly black pixels are dropped before the divisions by s, where a sum of zero
                // has no shares, and half-clear ones because they are not solid animal.
                if (p.a < 0.99f || s < 0.05f) continue;
                const float scale = s / sum;
                if (scale < 0.4f || scale > 1.6f) continue;
                if (std::fabs(p.r / s - skin.r / sum) < 0.03f &&
                    std::fabs(p.g / s - skin.g / sum) < 0.03f &&
                    std::fabs(p.b / s - skin.b / sum) < 0.03f)
                    ++n;
            }
        return n;
    }

    std::string glError;
};

TEST_F(SpeciesIconsGlTest, IconsShowTheAnimalInItsColoursOnAClearGround) {
    const size_t objectsBefore = engine->objectCount();
    ASSERT_TRUE(SpeciesIcons::RenderAll());
    EXPECT_EQ(engine->objectCount(), objectsBefore);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].nameID);
        const auto icon = SpeciesIcons::GetIcon(static_cast<int>(i));
        ASSERT_NE(icon, nullptr);
        int opaque = 0;
        std::set<uint32_t> colours;
        for (const engine::Color32& p : icon->pixels()) {
            if (p.a == 255) ++opaque;
            // Packs the four channels into one key so that the set counts distinct colours, alpha
            // included. Each is widened first, because a byte shifted by 24 as a plain int could
            // run into the sign bit.
            colours.insert(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a);
        }
        // At 128 pixels a side this is 16384, so the checks below accept from 328 to 12287 opaque
        // pixels.
        const int all = SpeciesIcons::iconSize * SpeciesIcons::iconSize;
        EXPECT_GT(colours.size(), 50u) << "the icon is (nearly) uniform";
        EXPECT_GT(opaque, all / 50) << "hardly any animal";
        EXPECT_LT(opaque, all * 3 / 4) << "no background left";
        // The corners are background.
        for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}})
            EXPECT_EQ(icon->GetPixel(x, y).a, 0.0f);
        ASSERT_TRUE(rows[i].body.mainBodyMaterial.has_value());
        EXPECT_GT(PixelsOfSkin(*icon, rows[i].body.mainBodyMaterial->colour), 20)
            << "no pixel in the colour of its skin";
    }
    // The elephant is grey: neither red, green nor blue stands out.
    const auto elephant = SpeciesIcons::GetIcon("elephant");
    // Grey means that the largest and smallest channel lie less than 16 apart: (100, 95, 90)
    // differs by 10 and counts. The floor on red leaves out near-black pixels, whose channels are
    // close together in any hue.
    int grey = 0;
    for (const engine::Color32& p : elephant->pixels())
        if (p.a == 255 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 16 && p.r > 60)
            ++grey;
    EXPECT_GT(grey, 500);

    // ZARNOTH_ICON_SHEET=path writes every icon on one sheet, seven to a row, over a
    // soft ground the way a list row shows them.
    if (const char* sheetPath = std::getenv("ZARNOTH_ICON_SHEET")) {
        constexpr int kColumns = 7, kGap = 4, kCell = SpeciesIcons::iconSize + kGap;
        const int count = static_cast<int>(rows.size());
        engine::PixelImage sheet;
        sheet.width = kColumns * kCell + kGap;
        // The row count is rounded up: 35 icons give 41 / 7 = 5 rows, and 36 would give 6. Each
        // cell carries one gap, and the extra one closes the far edge.
        sheet.height = (count + kColumns - 1) / kColumns * kCell + kGap;
        // Filling with 255 makes the gaps white and sets every alpha byte once, since the loop
        // below writes only red, green and blue.
        sheet.rgba.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4,
                          255);
        const Color ground{0.93f, 0.91f, 0.86f, 1};
        for (int i = 0; i < count; ++i) {
            const auto icon = SpeciesIcons::GetIcon(i);
            // Icons run left to right, then down. Icon 9 is in column 2 of row 1, so with cells of
            // 132 its corner is at left 4 + 264 = 268 and top 4 + 132 = 136.
            const int left = kGap + i % kColumns * kCell, top = kGap + i / kColumns * kCell;
            for (int y = 0; y < icon->height(); ++y)
                for (int x = 0; x < icon->width(); ++x) {
                    // Sheet rows run from the top, texture rows from the bottom.
                    const Color p = icon->GetPixel(x, icon->height() - 1 - y);
                    // The icon's alpha is the weight of the mix: a clear pixel shows the ground
                    // and a solid one its own colour.
                    const Color c = Color::Lerp(ground, {p.r, p.g, p.b, 1}, p.a);
                    const size_t at =
                        (static_cast<size_t>(top + y) * static_cast<size_t>(sheet.width) +
                         static_cast<size_t>(left + x)) *
                        4;
                    const engine::Color32 b = engine::Color32::From(c);
                    sheet.rgba[at] = b.r;
                    sheet.rgba[at + 1] = b.g;
                    sheet.rgba[at + 2] = b.b;
                }
        }
        EXPECT_TRUE(engine::WritePng(sheetPath, sheet));
    }
}

// The icons are drawn where the scene's camera cannot see them, and the scene's
// light and look come back: its next frame is the one before, to the pixel.
TEST_F(SpeciesIconsGlTest, SceneFramesAreUntouchedByTheIcons) {
    // Gives the frame something lit to show, so a changed light or look would alter pixels; with
    // nothing in view such a change could go unseen.
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetEulerAngles({20, 30, 0});
    box->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Mesh::Shared(engine::Mesh::Primitive::Box));
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    material->SetColor({0.8f, 0.5f, 0.3f, 1});
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    engine::RenderSystem* renderer = engine::render::Get();
    Step(2);
    // The request comes before the frame it is meant for, and lastCapture is read after that frame
    // has run.
    renderer->RequestCapture();
    Step();
    // Held as a copy, so the second capture cannot replace the picture it is compared with.
    const engine::PixelImage before = renderer->lastCapture();
    // Two empty captures would compare equal, so the first has to hold a picture for the last
    // check to mean anything.
    ASSERT_FALSE(before.empty());
    SpeciesIcons::RenderAll();
    renderer->RequestCapture();
    Step();
    const engine::PixelImage after = renderer->lastCapture();
    // Compared byte for byte with no tolerance, which works because the test moves nothing between
    // the two captures.
    EXPECT_EQ(after.rgba, before.rgba);
}

}  // namespace
}  // namespace zarnoth
