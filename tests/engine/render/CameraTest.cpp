/*
 * Checks how a camera maps points between world, screen and clip space, without drawing a picture.
 * The fixture supplies a headless 1280x720 screen and a MakeCamera helper that tags each camera
 * MainCamera. The tests then set lens fields and compare the results with values worked out by
 * hand. The last two look at what replaces the screen size and at which camera counts as the main
 * one.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component alone, so the same number means pixels
// for screen x and y but world units for depth.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public render_test::HeadlessRenderTest {};

TEST_F(CameraTest, HeadlessScreenIsTheVirtual720p) {
    Step();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(cam->pixelWidth(), 1280);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.0f / 720.0f);
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, WorldToScreenPointFollowsTheLeftHandedYUpWorld) {
    // A camera at the origin looking along +Z: +X is right, +Y is up on screen,
    // (0, 0) is the lower left corner, z is the distance along the view.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    // Half of 90 degrees is 45, whose tangent is 1, so the visible half height equals the depth.
    // At depth 10 one unit covers 360 / 10 = 36 pixels, which puts the point x = 2 below near 640
    // + 72 = 712.
    cam->fieldOfView = 90;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {640, 360, 10});
    // At 90 degrees vertically, y = z reaches the top edge.
    ExpectNear(cam->WorldToScreenPoint({0, 5, 5}), {640, 720, 5});
    Vector3 right = cam->WorldToScreenPoint({2, 0, 10});
    EXPECT_GT(right.x, 640);
    Vector3 low = cam->WorldToScreenPoint({0, -2, 10});
    EXPECT_LT(low.y, 360);
    // Behind the camera the depth is negative, which is how callers skip such points.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForATurnedCamera) {
    Camera* cam = MakeCamera({3, 8, -12}, {0, 0, 0});
    cam->fieldOfView = 50;
    const Vector3 points[] = {{0, 0, 0}, {4, 1, 2}, {-6, 0.5f, 7}, {1, 3, -4}};
    for (Vector3 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        Vector3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0);
        // The depth kept in s.z is what makes the way back unique; x and y alone only fix a ray.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        // The ray through that pixel passes through the point.
        Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-4f);
        // With a unit direction, the dot product is the distance along the ray to the spot nearest
        // p. GetPoint(along) therefore equals p only if the ray really runs through it.
        float along = Vector3::Dot(p - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), p, 2e-3f);
        // Rays start on the near plane, not at the camera. A ray slanted by an angle travels near
        // / cos(angle) to get there, so one at 60 degrees would start at twice the near distance.
        EXPECT_NEAR(Vector3::Distance(ray.origin, cam->transform()->position()),
                    cam->nearClipPlane / Vector3::Dot(ray.direction, cam->transform()->forward()),
                    1e-3f);
    }
}

TEST_F(CameraTest, CentreRayLooksAlongForward) {
    // The target is moved a hair along z because a view straight down would be parallel to the up
    // axis and leave the roll undefined. The tilt is 0.001 / 10 = 0.0001, well inside the
    // tolerance below.
    Camera* cam = MakeCamera({0, 10, 0}, {0, 0, 0.001f});
    Ray ray = cam->ScreenPointToRay({640, 360, 0});
    ExpectNear(ray.direction, cam->transform()->forward());
    ExpectNear(ray.direction, {0, -1, 0}, 1e-3f);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 4;
    // The orthographic size is half the view height, so y = 4 lands on the top edge, and the depth
    // is 0 - (-10) = 10.
    ExpectNear(cam->WorldToScreenPoint({0, 4, 0}), {640, 720, 10});
    Ray a = cam->ScreenPointToRay({0, 0, 0}), b = cam->ScreenPointToRay({1280, 720, 0});
    ExpectNear(a.direction, b.direction);
    // The half width is 4 * 1280 / 720, about 7.11, so the lower left pixel starts at x = -7.11, y
    // = -4 on the near plane.
    ExpectNear(a.origin, {-4 * 1280.0f / 720.0f, -4, -10 + cam->nearClipPlane});
}

TEST_F(CameraTest, ClipDepthSpansNearToFar) {
    // The core's projection must give GL clip space: near maps to -1, far to +1.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 100;
    Matrix4x4 vp = cam->viewProjectionMatrix();
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-3f);
}

TEST_F(CameraTest, RenderTextureSetsTheCameraSize) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->targetTexture = std::make_shared<RenderTexture>(128, 64);
    EXPECT_EQ(cam->pixelWidth(), 128);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {64, 32, 5});
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
    Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 1});
    // MakeCamera has already set the MainCamera tag, so it must be taken off to leave a scene with
    // no main camera.
    untagged->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The deactivated camera leaves the list as well; only the untagged one remains.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
