// Ten minutes of the two-way forest run on the autopilot, each in a process of its own with its
// own empty data folder: the same arguments give the same report byte for byte (the wall time
// left out), another seed another run.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_sim_determinism_test {

// The report of a fresh process, as text, without the wall time it took.
std::string reportOf(int seed) {
    const testsupport::TempDataDir dir;
    const auto r = testsupport::runOvertake("sim --scene ForestScene --road two-way --autopilot --seconds 600 --seed " +
                                            std::to_string(seed) + " --report - --data-dir '" + dir.path().string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    if (j.is_discarded()) return {};
    EXPECT_TRUE(j.contains("wallSeconds"));
    j.erase("wallSeconds");
    return j.dump(1);
}

struct Case {
    const char* name;
    int seed;
    bool sameAsSeed7;
};

class SimDeterminism : public ::testing::TestWithParam<Case> {
protected:
    // The run every case is held against, made once.
    static const std::string& reference() {
        static const std::string report = reportOf(7);
        return report;
    }
};

TEST_P(SimDeterminism, AgainstSeed7) {
    const std::string& ref = reference();
    ASSERT_FALSE(ref.empty());
    const auto j = nlohmann::json::parse(ref);
    EXPECT_EQ(j["physicsSteps"], 30000) << "ten minutes of physics steps";
    EXPECT_GT(j["trafficSpawned"].get<int>(), 50) << "the autopilot holds the gas, so traffic keeps coming";
    EXPECT_GT(j["score"]["travelDistance"].get<double>(), 1000.0);

    const std::string other = reportOf(GetParam().seed);
    ASSERT_FALSE(other.empty());
    if (GetParam().sameAsSeed7) {
        // On a mismatch, the first differing line is what to look at.
        EXPECT_EQ(other, ref);
    } else {
        EXPECT_NE(other, ref);
        EXPECT_NE(nlohmann::json::parse(other)["player"], j["player"]) << "the car ends elsewhere";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SimDeterminism,
                         ::testing::Values(Case{"SameSeedAgain", 7, true}, Case{"AnotherSeed", 8, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace scenarios_sim_determinism_test
