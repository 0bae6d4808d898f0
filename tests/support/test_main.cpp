/*
 * Registers the types before GoogleTest reads its flags and runs the tests.
 */
#include <gtest/gtest.h>

#include "tests/support/register_types.h"

int main(int argc, char** argv) {
    Test::RegisterTypes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
