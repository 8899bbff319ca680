// `overtake sim --autopilot` drives the forest map headless and reports the car and the road;
// with the gas control held by a script the report counts the traffic too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "support/RunCommand.h"

namespace scenarios_sim_autopilot_test {

using testsupport::runOvertake;

// Its own empty data folder, so no save file of the machine plays a part; removed at exit.
const std::filesystem::path& folder() {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("overtake-sim-autopilot-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

std::string dataDir() { return " --data-dir '" + folder().string() + "'"; }

TEST(SimAutopilotTest, ReportsTheCarDrivingOnAndTheRoadKept) {
    // 4 s of countdown, then 20 s of driving.
    const auto r = runOvertake("sim --scene ForestScene --autopilot --seconds 24 --seed 3 --daytime night --report -" + dataDir());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_TRUE(j.contains("player"));
    const auto& p = j["player"];
    EXPECT_GT(p["position"][2].get<double>(), 800.0);
    EXPECT_LT(std::abs(p["position"][0].get<double>()), 8.0);
    EXPECT_GT(p["up"][1].get<double>(), 0.95);
    EXPECT_NEAR(p["currentSpeed"].get<double>(), 3.0 * p["speed"].get<double>(), 1e-3);
    EXPECT_GT(j["trafficSpawned"].get<int>(), 0) << "the autopilot holds the gas, so traffic comes";
    ASSERT_TRUE(j.contains("roadPiecesAlive"));
    EXPECT_GE(j["roadPiecesAlive"].get<int>(), 2);
    EXPECT_LE(j["roadPiecesAlive"].get<int>(), 30);

    const auto again = runOvertake("sim --scene ForestScene --autopilot --seconds 24 --seed 3 --daytime night --report -" + dataDir());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(again.out)["player"], p) << "the same seed drives the same run";
}

TEST(SimAutopilotTest, WithTheGasHeldTheReportCountsTheTraffic) {
    const auto script = folder() / "gas.txt";
    std::ofstream(script) << "0.1 pointer-enter Gas\n";
    const auto r = runOvertake("sim --scene CityDayScene --road two-way --seconds 30 --script '" + script.string() +
                               "' --report -" + dataDir());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_TRUE(j.contains("trafficSpawned"));
    ASSERT_TRUE(j.contains("trafficActive"));
    ASSERT_TRUE(j.contains("trafficContacts"));
    EXPECT_GT(j["trafficSpawned"].get<int>(), 20);
    EXPECT_GE(j["trafficActive"].get<int>(), 1);
    EXPECT_LE(j["trafficActive"].get<int>(), j["trafficSpawned"].get<int>());
    EXPECT_GT(j["trafficContacts"].get<int>(), 0) << "driving straight on through the traffic";

    // The menu's traffic is scenery with no player car: no contacts are counted.
    const auto menu = runOvertake("sim --scene MainMenuScene --seconds 1 --report -" + dataDir());
    ASSERT_EQ(menu.status, 0) << menu.err;
    const auto m = nlohmann::json::parse(menu.out);
    EXPECT_TRUE(m.contains("trafficSpawned"));
    EXPECT_FALSE(m.contains("trafficContacts"));
    EXPECT_FALSE(m.contains("player"));
}

TEST(SimAutopilotTest, WithoutTheAutopilotTheCarWaitsAtTheStart) {
    const auto r = runOvertake("sim --scene ForestScene --seconds 3 --report -" + dataDir());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_LT(std::abs(j["player"]["position"][2].get<double>()), 0.5);
    EXPECT_LT(j["player"]["speed"].get<double>(), 0.1);
}

}  // namespace scenarios_sim_autopilot_test
