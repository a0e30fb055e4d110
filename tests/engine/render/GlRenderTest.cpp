/*
 * Draws real frames through OpenGL in a hidden window and judges them by counting pixels, since
 * exact images may differ between drivers. SetUp installs the renderer, and each test then builds
 * a scene, steps the engine or renders one camera, and reads the image back. The last test follows
 * an SDL quit event from the queue through the window to the engine.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "RenderFixture.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Renders for real through OpenGL. With SDL's offscreen driver this needs no
// display (EGL on Mesa); where no context can be made the tests skip.
class GlRenderTest : public testing_support::EngineTest {
  protected:
    // The base SetUp comes first because Install needs its engine. Install reports failure through
    // a non-empty string; the skip then returns from here with renderer still null, and GoogleTest
    // does not run the test body.
    void SetUp() override {
        EngineTest::SetUp();
        // The final 0 means an SDL_VIDEODRIVER already set in the environment wins. This has to
        // precede Install, since SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RenderOptions options;
        options.width = 1280;
        options.height = 720;
        options.vsync = false;
        options.targetFrameRate = -1;
        options.hidden = true;
        std::string error = render::Install(*engine, options);
        if (!error.empty()) GTEST_SKIP() << "no OpenGL here: " << error;
        renderer = render::Get();
    }

    // Counts the pixels whose red, green and blue pass the test, ignoring alpha. A given rectangle
    // is in image pixels with row 0 first; a null one means the whole image.
    static int Count(const PixelImage& img, const std::function<bool(int, int, int)>& test,
                     const Rect* within = nullptr) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (within && !within->Contains({static_cast<float>(x), static_cast<float>(y)}))
                    continue;
                // Pixels are four bytes each in rows without padding: in a 1280 wide image, x = 2,
                // y = 1 starts at byte (1280 + 2) * 4 = 5128.
                const uint8_t* p =
                    &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                               static_cast<size_t>(x)) *
                              4];
                if (test(p[0], p[1], p[2])) ++n;
            }
        return n;
    }

    RenderSystem* renderer = nullptr;
};

TEST_F(GlRenderTest, DemoSceneShowsMeshesOutlineAndText) {
    // The game chooses its first graphics quality by the renderer's name.
    EXPECT_NE(SystemInfo::GraphicsDeviceName(), "null");
    EXPECT_FALSE(SystemInfo::GraphicsDeviceName().empty());
    render::BuildRenderDemoScene();
    Step(3);
    std::filesystem::create_directories(dataDir);
    const auto png = dataDir / "demo.png";
    // The request only takes effect in the next frame, so the Step after it must run before
    // lastCapture or the file is looked at.
    renderer->RequestCapture(png.string());
    Step();
    // ZARNOTH_DEMO_PNG=path keeps a copy of the frame (the picture in docs/).
    if (const char* keep = std::getenv("ZARNOTH_DEMO_PNG")) WritePng(keep, renderer->lastCapture());
    const PixelImage& img = renderer->lastCapture();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_TRUE(std::filesystem::exists(png));

    // Each colour is packed into one number, red in bits 16 to 23, green in 8 to 15 and blue in 0
    // to 7, so the set counts distinct colours whatever their alpha.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 |
                       img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "the frame is (nearly) uniform";

    // The outlined ball carries colour index 0: a cyan ring around its silhouette.
    Camera* cam = Camera::main();
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_TRUE(cam && ball);
    Vector3 c = cam->WorldToScreenPoint(ball->transform()->position());
    // A point one world unit to the camera's right of the ball's centre gives the on-screen length
    // of that unit, which serves as the ball's radius in pixels.
    Vector3 edge =
        cam->WorldToScreenPoint(ball->transform()->position() + cam->transform()->right());
    const float radius = edge.x - c.x;
    // Screen y grows upward from the bottom while image rows grow downward, so y is flipped: 500
    // on a 720 high screen becomes row 220.
    const Vector2 centre{c.x, static_cast<float>(img.height) - c.y};
    int ring = 0, inside = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p =
                &img.rgba[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4];
            if (!(p[0] < 60 && p[1] > 200 && p[2] > 200)) continue;
            float d = Vector2::Distance({static_cast<float>(x), static_cast<float>(y)}, centre);
            // For a radius of 100 pixels the ring band runs from 90 to 115 and the inside ends at
            // 80. Cyan pixels between 80 and 90 count for neither, which leaves room for the soft
            // edge of the outline.
            if (d > radius * 0.9f && d < radius * 1.15f) ++ring;
            if (d < radius * 0.8f) ++inside;
        }
    EXPECT_GT(ring, 300);
    EXPECT_EQ(inside, 0);

    // The 3D labels became overlay text; white glyph pixels lie inside their boxes.
    int labels = 0;
    for (const OverlayItem& item : Overlay::Items()) {
        if (item.kind != OverlayItem::Kind::Text || item.color != Color::white()) continue;
        ++labels;
        // The item's rectangle limits the count, so white pixels elsewhere in the scene cannot
        // stand in for a missing label.
        int white = Count(
            img, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; }, &item.rect);
        EXPECT_GT(white, 20) << "no glyph pixels for \"" << item.text << "\"";
    }
    EXPECT_GE(labels, 5);
    EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
}

TEST_F(GlRenderTest, CameraRendersIntoATexture) {
    auto* camGo = GameObject::Create("Icon camera");
    camGo->transform()->SetPosition({0, 0, -3});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
    cam->SetEnabled(false);  // drawn on demand, like an icon
    auto* box = GameObject::Create("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Box));
    // The unlit shader lets the test expect nearly pure red without placing a light.
    auto mat = std::make_shared<Material>(Shader::Find("Unlit"));
    mat->SetColor(Color::red());
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    cam->Render();
    PixelImage img = renderer->ReadPixels(*cam->targetTexture);
    ASSERT_EQ(img.width, 64);
    // The image has 64 * 64 = 4096 pixels. Asking for over 200 red and over 200 black ones shows
    // that the box was drawn and that it does not fill the view.
    EXPECT_GT(Count(img, [](int r, int g, int b) { return r > 250 && g < 5 && b < 5; }), 200);
    EXPECT_GT(Count(img, [](int r, int g, int b) { return r + g + b == 0; }), 200);
}

TEST_F(GlRenderTest, WindowSizeIsTheScreenAndCloseQuits) {
    Step();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    ASSERT_NE(renderer->window(), nullptr);
    int seen = 0;
    renderer->window()->SetEventHook([&](const void* e) {
        if (static_cast<const SDL_Event*>(e)->type == SDL_QUIT) ++seen;
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue and nothing handles it until the next Step pumps events,
    // so the engine must not want to quit yet.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(engine->quitRequested());
    Step();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
