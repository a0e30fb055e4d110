/*
 * Checks the marker that shows where another player is looking from. It waits far below the scene
 * until a first pose arrives, takes that pose at once, and treats later poses as targets to glide
 * to over the following frames. Its name is looked up among the items drawn in the last GUI pass,
 * so frames must be stepped before a label can be expected.
 */
#include <gtest/gtest.h>

#include "../context/ContextFixture.h"
#include "camera/OtherPlayerCamera.h"
#include "context/CTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"

namespace context_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using zarnoth::OtherPlayerCamera;

class OtherPlayerCameraTest : public ContextTest {
  protected:
    void SetUp() override {
        ContextTest::SetUp();
        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        // Sits at z = -10, so poses at z = 3 are in front of it and those at z = -30 behind.
        eye->transform()->SetPosition({0, 2, -10});
        marker = engine::GameObject::Create("other")->AddComponent<OtherPlayerCamera>();
    }

    // The name label drawn in the last GUI pass, or null.
    static const engine::OverlayItem* NameLabel() {
        // The result points into the drawn list, so read it before stepping again.
        for (const engine::OverlayItem& item : engine::GUI::Drawn())
            if (item.kind == engine::OverlayItem::Kind::Text && item.text == "Rival") return &item;
        return nullptr;
    }

    OtherPlayerCamera* marker = nullptr;
};

TEST_F(OtherPlayerCameraTest, WaitsOutOfSightThenJumpsToTheFirstPoseAndGlidesAfterTheNext) {
    Step(5);
    EXPECT_EQ(marker->transform()->position(), (Vector3{0, -200, 0}));
    EXPECT_EQ(NameLabel(), nullptr);  // no name yet

    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    marker->UpdatePose({1, 2, 3}, turned, "Rival");
    // No frame has run since UpdatePose, so the jump happens inside the call.
    EXPECT_EQ(marker->transform()->position(), (Vector3{1, 2, 3}));
    marker->UpdatePose({5, 2, 3}, Quaternion::identity(), "Rival");
    Step();
    const float x = marker->transform()->position().x;
    EXPECT_GT(x, 1);
    // The way from 1 to 5 is 4 long, so one frame must cover less than a quarter of it.
    EXPECT_LT(x, 2);  // a step of the way, not the jump
    Step(300);
    EXPECT_NEAR(marker->transform()->position().x, 5, 1e-3f);
    // The first pose was turned 90 degrees, so this shows that the rotation follows too.
    EXPECT_NEAR(Quaternion::Angle(marker->transform()->rotation(), Quaternion::identity()), 0,
                0.1f);

    const engine::OverlayItem* label = NameLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, engine::Color::red());
    EXPECT_EQ(label->fontSize, 17);
    EXPECT_FLOAT_EQ(label->rect.width, 200);
    EXPECT_FLOAT_EQ(label->rect.height, 120);

    // Behind the camera the name is not drawn.
    marker->UpdatePose({5, 2, -30}, Quaternion::identity(), "Rival");
    // The marker glides from z = 3 past the camera to -30, so it needs time to get behind it.
    Step(300);
    EXPECT_EQ(NameLabel(), nullptr);
}

}  // namespace
}  // namespace context_test
