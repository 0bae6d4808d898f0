// The level solver's races run in forked children: what each sends back must reach the caller
// whole and in job order, and a child that fails must fail the whole run, never pass unseen.
#include "tools/level_solver/forked_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(ForkedJobs, TextComesBackWholeAndInJobOrder) {
    for (int workers : {1, 3, 16}) {
        // Job 5 sends more than a pipe holds, so the caller must read while children run.
        const auto texts = RunForked(12, workers, [](size_t i) {
            return i == 5 ? std::string(1 << 20, 'x') : "job " + std::to_string(i);
        });
        ASSERT_EQ(texts.size(), 12u) << workers << " workers";
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], i == 5 ? std::string(1 << 20, 'x') : "job " + std::to_string(i))
                << workers << " workers";
    }
}

TEST(ForkedJobs, AJobThatFailsFailsTheRunAndIsNamed) {
    struct Case {
        const char* name;
        void (*fail)();
    };
    const Case cases[] = {
        {"exits with an error", [] { std::exit(1); }},
        {"throws", [] { throw std::runtime_error("no level"); }},
        {"is killed", [] { std::abort(); }},
    };
    for (const Case& c : cases) {
        try {
            RunForked(6, 2, [&](size_t i) {
                if (i == 4) c.fail();
                return std::string("ok");
            });
            ADD_FAILURE() << "a job that " << c.name << " passed unseen";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("job 4 failed"), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(ForkedJobs, AChildStartsFromTheCallersStateNotItsSiblings) {
    static int counter = 0;
    counter = 7;
    const auto texts = RunForked(4, 1, [](size_t) { return std::to_string(++counter); });
    for (const std::string& t : texts) EXPECT_EQ(t, "8");
    EXPECT_EQ(counter, 7);
}

TEST(ForkedJobs, TheFirstOfEachKindStartsFirstThenTheDearestKindsRest) {
    // Kind 1 sleeps, kind 0 does nothing; one worker, so the start times give the order.
    const std::vector<size_t> kinds = {0, 1, 0, 1, 0};
    const auto texts = RunForked(
        kinds.size(), 1,
        [&](size_t i) {
            const auto started = std::chrono::steady_clock::now().time_since_epoch().count();
            if (kinds[i] == 1) std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return std::to_string(started);
        },
        kinds);
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return std::stoll(texts[a]) < std::stoll(texts[b]); });
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 3, 2, 4}));
}

TEST(ForkedJobs, EveryJobNeedsAKind) {
    EXPECT_THROW(RunForked(3, 1, [](size_t) { return std::string(); }, {0, 1}),
                 std::invalid_argument);
}
