#pragma once
// Designer data: the three A/B tests. A test's position fixes the custom dimension it may use.
//   {"test1": {"key": "speed", "values": [{"variant": "slow", "probability": 1, "id": 1},
//                                          {"variant": "fast", "probability": 1, "id": 2}]}}
#include "framework/core/remote_config/ab_test.h"

struct AbTestConfig {
    AbTest::Test test1;
    AbTest::Test test2;
    AbTest::Test test3;

    const AbTest::Test& Test1() const { return test1; }
    const AbTest::Test& Test2() const { return test2; }
    const AbTest::Test& Test3() const { return test3; }
};
