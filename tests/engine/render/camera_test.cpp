/*
 * Checks how a camera maps world points to the viewport and the screen and back, and how cameras
 * are found and ordered. Viewport points run from 0 to 1 across the view, with the distance from
 * the camera as third component. The aspect comes from the global screen size unless a camera sets
 * its own, so tests set that size before relying on it. Each test builds its cameras in a fresh
 * world.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The node gets the tag that Camera::main() looks for, so a camera made here is a candidate for
// the main one.
Camera* MakeCamera(::Test::TestWorld& tw, const Vector3& pos, const Vector3& euler) {
    Node* n = tw.world().CreateNode("Camera");
    n->SetTag("MainCamera");
    n->SetPosition(pos);
    n->SetEulerAngles(euler);
    return n->AddComponent<Camera>();
}

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Camera, PerspectiveViewportPoints) {
    ::Test::TestWorld tw;
    Screen::SetSize(576, 1024);
    // An unrotated camera looks along +Z, so from z = -10 the origin lies 10 units ahead.
    Camera* cam = MakeCamera(tw, {0, 0, -10}, {0, 0, 0});
    // Straight ahead lands in the middle, 10 units away; +X is to the right, +Y up.
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    EXPECT_GT(cam->WorldToViewportPoint({1, 0, 0}).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({0, 1, 0}).y, 0.5f);
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    const float top = 10 * std::tan(glm::radians(cam->fieldOfView / 2));
    EXPECT_NEAR(cam->WorldToViewportPoint({0, top, 0}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(cam->aspect(), 576.0f / 1024.0f, 1e-6f);
    EXPECT_EQ(cam->pixelWidth(), 576);
}

TEST(Camera, ConversionsRoundTrip) {
    ::Test::TestWorld tw;
    Screen::SetSize(576, 1024);
    struct Case {
        bool orthographic;
        Vector3 position, euler, point;
    };
    const Case cases[] = {
        {false, {0, 0, -10}, {0, 0, 0}, {1.5f, -2, 3}},
        {false, {3, 10, -4}, {60, 20, 0}, {2, 0, 5}},
        {true, {0, 30, 0}, {90, 0, 0}, {4, 0, -2}},
        {true, {1, 2, -5}, {0, -30, 10}, {0.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(tw, c.position, c.euler);
        cam->orthographic = c.orthographic;
        const Vector3 screen = cam->WorldToScreenPoint(c.point);
        // The way back needs the depth in the third component; without it a screen position would
        // only name a ray.
        ExpectNear(cam->ScreenToWorldPoint(screen), c.point);
        const Vector3 vp = cam->WorldToViewportPoint(c.point);
        ExpectNear(cam->ViewportToWorldPoint(vp), c.point);
        // Destroying at once, not at the end of a step, keeps the cameras of earlier cases out of
        // the next one.
        tw.world().DestroyImmediate(cam->node());
    }
}

TEST(Camera, OrthographicUiCameraSizeAndAspect) {
    ::Test::TestWorld tw;
    Camera* ui = MakeCamera(tw, {10, 20, -100}, {0, 0, 0});
    ui->orthographic = true;
    // This is half the visible height. With aspect 0.5 the half width is 2.5, so the top right
    // corner is at 10 + 2.5 and 20 + 5, and depth 100 from z = -100 gives z = 0.
    ui->orthographicSize = 5;
    ui->SetAspect(0.5f);
    // The viewport's top right corner is size * aspect across and size up from the camera.
    ExpectNear(ui->ViewportToWorldPoint({1, 1, 100}), {12.5f, 25, 0});
    ExpectNear(ui->ViewportToWorldPoint({0, 0, 100}), {7.5f, 15, 0});
    ui->ResetAspect();
    Screen::SetSize(1000, 500);
    // With its own aspect dropped, the camera follows the screen again: 1000 / 500 is 2.
    EXPECT_FLOAT_EQ(ui->aspect(), 2.0f);
    // The screen size outlives the test's world, so the portrait size is put back.
    Screen::SetSize(576, 1024);
}

TEST(Camera, MainIsTheEnabledTaggedCamera) {
    ::Test::TestWorld tw;
    Node* other = tw.world().CreateNode("Other");
    auto* untagged = other->AddComponent<Camera>();
    // The untagged camera comes first in creation and has the higher depth, so neither creation
    // order nor a high depth can explain the results below.
    untagged->depth = 5;
    Camera* main = MakeCamera(tw, {0, 0, 0}, {0, 0, 0});
    main->depth = -1;
    EXPECT_EQ(Camera::main(), main);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], main);  // lower depth draws first
    main->SetEnabled(false);
    // The untagged camera is still enabled but does not step in, so callers must expect null.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(Camera, CullingMaskSelectsLayers) {
    ::Test::TestWorld tw;
    Camera* cam = MakeCamera(tw, {0, 0, 0}, {0, 0, 0});
    cam->cullingMask = (1 << 5);
    EXPECT_TRUE(cam->DrawsLayer(5));
    EXPECT_FALSE(cam->DrawsLayer(0));
    // A layer number beyond 31 must answer false; shifting a 32-bit 1 by 40 is undefined.
    EXPECT_FALSE(cam->DrawsLayer(40));
}
