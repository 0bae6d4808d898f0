#include "game/vehicle/euler_axis.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// What the axis setter stands for: read the angles, change one, set them back.
void SetByHand(Node& node, int axis, float degrees) {
    Vector3 euler = node.localEulerAngles();
    euler[axis] = degrees;
    node.SetLocalEulerAngles(euler);
}

struct AxisCase {
    EulerAxis::Axis axis;
    Vector3 start;  // degrees
};

class EulerAxisSet : public ::testing::TestWithParam<AxisCase> {};

// Held angles (where the conversions are left out), changes of angle, and a rotation changed
// from outside while the angle holds must all leave the very bits the plain round trip leaves.
TEST_P(EulerAxisSet, LeavesTheRotationThePlainRoundTripLeaves) {
    const AxisCase c = GetParam();
    ::Test::TestWorld tw;
    Node* fast = tw.world().CreateNode("Fast");
    Node* plain = tw.world().CreateNode("Plain");
    fast->SetLocalEulerAngles(c.start);
    plain->SetLocalEulerAngles(c.start);
    EulerAxis setter(c.axis);
    const float angles[] = {12.5f, 12.5f, 12.5f, 12.5f, -3.25f, -3.25f,
                            0.0f,  -0.0f, 0.0f,  7.0f,  7.0f};
    for (size_t i = 0; i < std::size(angles); ++i) {
        if (i == 9) {
            const Quaternion turn = QuaternionFromEuler(Vector3(4, -9, 2));
            fast->SetLocalRotation(fast->localRotation() * turn);
            plain->SetLocalRotation(plain->localRotation() * turn);
        }
        setter.Set(*fast, angles[i]);
        SetByHand(*plain, c.axis, angles[i]);
        EXPECT_TRUE(SameBits(fast->localRotation(), plain->localRotation()))
            << "after set " << i << " to " << angles[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, EulerAxisSet,
                         ::testing::Values(AxisCase{EulerAxis::Y, Vector3(0, 0, 0)},
                                           AxisCase{EulerAxis::Y, Vector3(3.5f, 170, -2)},
                                           AxisCase{EulerAxis::X, Vector3(0, 90, 0)},
                                           AxisCase{EulerAxis::X, Vector3(-20, 33, 5)}));

}  // namespace
