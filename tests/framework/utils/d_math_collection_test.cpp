/*
 * Checks the number, vector and list helpers with small inputs whose results can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "framework/core/utils/d_collection.h"
#include "framework/core/utils/d_math.h"

using Utils::DCollection;
using Utils::DMath;

namespace {

TEST(DMath, ModStaysPositive) {
    // The built-in remainder of -1 and 5 is -1; Mod shifts it into the range from 0 up to the
    // divisor. An exact multiple such as -10 must stay 0 and not become 5.
    EXPECT_EQ(DMath::Mod(-1, 5), 4);
    EXPECT_EQ(DMath::Mod(7, 5), 2);
    EXPECT_EQ(DMath::Mod(-10, 5), 0);
    EXPECT_FLOAT_EQ(DMath::Mod(-0.5f, 5.0f), 4.5f);
    // The remainder of 9.999 is 4.999, so closeness has to be measured to the divisor as well as
    // to 0.
    EXPECT_TRUE(DMath::IsDivisible(9.999f, 5, 0.01f));
    EXPECT_TRUE(DMath::IsDivisible(-10.001f, 5, 0.01f));
    EXPECT_FALSE(DMath::IsDivisible(7.5f, 5, 0.01f));
}

TEST(DMath, RotateVector) {
    const Engine::Vector2 r = DMath::RotateVector(Engine::Vector2(1, 0), 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // The axis has length 2, so it must be normalised for the result to keep length 1.
    const Engine::Vector3 v =
        DMath::RotateVector(Engine::Vector3(1, 0, 0), 90, Engine::Vector3(0, 2, 0));
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.z, -1, 1e-5);
}

TEST(DCollection, ReshapeAndFlatAreInverse) {
    const std::vector<int> flat{1, 2, 3, 4, 5, 6};
    // The first size is the row length and the second the number of rows.
    const auto shaped = DCollection::Reshape(flat, 3, 2);
    EXPECT_EQ(shaped, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(DCollection::Flat(shaped), flat);
    std::vector<int> v{1, 2, 3};
    DCollection::Swap(v, 0, 2);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(DCollection::First(v), 3);
    EXPECT_EQ(DCollection::Last(v), 1);
}

}  // namespace
