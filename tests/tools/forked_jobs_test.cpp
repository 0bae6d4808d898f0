// The level solver's races run in forked children: what each sends back must reach the caller
// whole and in job order, and a child that fails must fail the whole run, never pass unseen.
#include "tools/level_solver/forked_jobs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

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
