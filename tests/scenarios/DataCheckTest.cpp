/*
 * Checks that the shipped JSON data loads, that damaged copies of it are refused with a precise
 * message, and that today's tuning has room within its ranges. A test parses a shipped file into a
 * JSON value, may change that value in memory, and passes it to a helper that picks the loader by
 * file name and turns a refusal into text, with "" meaning that it loaded. Nothing is written back
 * to disk, and each case starts from a newly parsed value, so the cases do not depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data/CarCatalog.h"
#include "content/data/DataError.h"
#include "content/data/DataValue.h"
#include "content/data/HowToPages.h"
#include "content/data/MapList.h"
#include "content/data/Theme.h"
#include "content/data/Tuning.h"

namespace scenarios_data_check_test {

using nlohmann::json;

// Parses the file from disk at each call, so the caller owns a value it may damage freely. A file
// that is missing or is not valid JSON makes the parser throw its own exception, which is not a
// DataError and so fails the test instead of passing for a refusal.
json shipped(const std::string& file) { return json::parse(std::ifstream(std::filesystem::path(OVERTAKE_DATA_DIR) / file)); }

// The loader of the file, on a value parsed from it.
void load(const std::string& file, const json& j) {
    // Carries the file's name along with the value, so that the loaders can put it in front of the
    // key in their messages.
    const content::DataValue root(file, j);
    // The loaded results are dropped: what matters here is whether a loader throws. A new data
    // file needs its own branch, or it ends at the FAIL, which marks the test as failed even
    // though nothing is thrown and the caller gets "".
    if (file == "tuning.json") content::Tuning::fromJson(root);
    else if (file == "cars.json") content::CarCatalog::fromJson(root);
    else if (file == "maps.json") content::MapList::fromJson(root);
    else if (file == "howto.json") content::HowToPages::fromJson(root);
    else if (file == "themes.json") content::Theme::fromJson(root);
    else FAIL() << "no loader for " << file;
}

// The refusal of the file, or "" when it loads.
std::string refusal(const std::string& file, const json& j) {
    // Catches just DataError. If a loader lets a type error of the JSON library through, it leaves
    // this function and fails the test, so wrong data has to be refused by the game's own checks
    // and not by accident.
    try {
        load(file, j);
    } catch (const content::DataError& e) {
        // The text is copied into the returned string here, while the exception still exists.
        return e.what();
    }
    return "";
}

TEST(DataCheckTest, TheShippedFilesLoad) {
    // The same five names that load knows; a new data file has to be added in both places.
    for (const char* file : {"tuning.json", "cars.json", "maps.json", "howto.json", "themes.json"}) {
        SCOPED_TRACE(file);
        // Compared with "" instead of a plain yes or no, so that a failure prints the refusal with
        // the key at fault.
        EXPECT_EQ(refusal(file, shipped(file)), "");
    }
}

// Each wrong value is refused in one line naming the file, the key, the range and the value.
TEST(DataCheckTest, AWrongValueIsRefusedNamingTheFileAndKey) {
    struct Case {
        const char* name;
        // Names both the file to start from and the loader that reads it.
        const char* file;
        // Changes the parsed value in place. It takes a reference to the whole document, so a case
        // can replace a single number, erase a key, or put null in place of the entire file.
        std::function<void(json&)> damage;
        // A part that the refusal must contain, not the whole of it: some cases begin with the
        // file's name, others with the key, and some stop before the value.
        const char* message;
    };
    // Some cases break a single range; others keep each value in range and break a rule between
    // two. The shipped destroyDistance of 480 must exceed distancePlayerSpawnPoint, 420, by 10, so
    // 429.5 is refused by half a unit. Seven pieces of scenery of length 60 cover 420, but 360 + 2
    // * 60 + 10 = 490 is needed. Lanes from 7 to 7 are refused too, since the lower bound must be
    // strictly below the upper. Changing a shipped number can therefore change the texts expected
    // here.
    const Case cases[] = {
        {"an endless ground", "tuning.json", [](json& j) { j["road"]["groundWidth"] = 1e39; },
         "tuning.json: road.groundWidth must be a finite number from 1 to 1000 (got 1e+39)"},
        {"a piece too long to paint", "tuning.json", [](json& j) { j["road"]["pieceLength"] = 1.4e8; },
         "tuning.json: road.pieceLength must be a finite number from 1 to 1000 (got 140000000)"},
        {"a road laid too far ahead", "tuning.json", [](json& j) { j["road"]["distancePlayerSpawnPoint"] = 1.4e8; },
         "road.distancePlayerSpawnPoint must be a finite number from 0 to 10000 (got 140000000)"},
        // A piece is laid up to distancePlayerSpawnPoint ahead of a car up to 9 aside of the centre
        // line, and driven on to its end; one that switches itself off sooner leaves a hole the car
        // falls through.
        {"road switched off as it is laid", "tuning.json", [](json& j) { j["road"]["distancePlayerSpawnPoint"] = 600.0; },
         "tuning.json: road needs destroyDistance at least 10 beyond distancePlayerSpawnPoint (got 480 and 600)"},
        {"road switched off at the roadside", "tuning.json", [](json& j) { j["road"]["destroyDistance"] = 429.5; },
         "tuning.json: road needs destroyDistance at least 10 beyond distancePlayerSpawnPoint (got 429.5 and 420)"},
        {"road switched off under the car", "tuning.json", [](json& j) { j["road"]["pieceLength"] = 500.0; },
         "tuning.json: road needs destroyDistance at least 10 beyond pieceLength (got 480 and 500)"},
        {"scenery moved away in sight", "tuning.json", [](json& j) { j["environment"]["poolSize"] = 7; },
         "tuning.json: environment needs poolSize times pieceLength of at least distancePlayerSpawnPoint + 2 "
         "pieceLength + 10 (got 420, needs 490)"},
        {"a scenery pool of INT_MAX", "tuning.json", [](json& j) { j["environment"]["poolSize"] = 2147483647; },
         "tuning.json: environment.poolSize must be a whole number from 1 to 200 (got 2147483647)"},
        {"a traffic pool past 64 bits signed", "tuning.json",
         [](json& j) { j["traffic"]["poolSize"] = 18446744073709551615ull; },
         "traffic.poolSize must be a whole number from 1 to 500 (got 18446744073709551615)"},
        {"a negative fuel can pool", "tuning.json", [](json& j) { j["fuelCans"]["poolSize"] = -1; },
         "fuelCans.poolSize must be a whole number from 1 to 100 (got -1)"},
        {"a countdown in between", "tuning.json", [](json& j) { j["run"]["countdown"] = 2.5; },
         "run.countdown must be a whole number from 1 to 60 (got 2.5)"},
        {"a car of a billion tonnes", "tuning.json", [](json& j) { j["car"]["mass"] = 1e30; },
         "tuning.json: car.mass must be a finite number from 1 to 100000 (got 1e+30)"},
        {"a mass that is text", "tuning.json", [](json& j) { j["car"]["mass"] = "heavy"; },
         "car.mass must be a finite number from 1 to 100000 (got \"heavy\")"},
        {"a wheel point out of the car", "tuning.json", [](json& j) { j["car"]["wheelPoints"]["LF"][2] = 50; },
         "car.wheelPoints.LF[2] must be a finite number from -10 to 10 (got 50)"},
        {"an unknown drive axle", "tuning.json", [](json& j) { j["car"]["driveAxle"] = "Hover"; },
         "car.driveAxle must be one of FrontDrive, RearDrive, AllWheelDrive (got \"Hover\")"},
        {"a drive axle past the last", "tuning.json", [](json& j) { j["car"]["driveAxle"] = 3; },
         "car.driveAxle must be a whole number from 0 to 2 (got 3)"},
        {"a section that is a list", "tuning.json", [](json& j) { j["road"] = {1, 2}; },
         "tuning.json: road must be an object {...} (got [1,2])"},
        {"a misspelt key", "tuning.json", [](json& j) { j["road"]["groundWidht"] = 3; },
         "tuning.json: road.groundWidht is not a key the game knows"},
        {"a misspelt section", "tuning.json", [](json& j) { j["camra"] = json::object(); },
         "tuning.json: camra is not a key the game knows"},
        {"too few autopilot lanes", "tuning.json", [](json& j) { j["autopilot"]["lanes"] = {1.0}; },
         "autopilot.lanes must be a list [...] of 4 entries (got [1.0])"},
        {"a traffic kind of no paint", "tuning.json", [](json& j) { j["traffic"]["kinds"][1].erase("paints"); },
         "traffic.kinds[1] needs the key \"paints\""},
        {"a paint past white", "tuning.json", [](json& j) { j["traffic"]["kinds"][0]["paints"][2][1] = 1.5; },
         "traffic.kinds[0].paints[2][1] must be a finite number from 0 to 1 (got 1.5)"},
        {"an unknown kind of traffic", "tuning.json", [](json& j) { j["traffic"]["kinds"][0]["kind"] = "hovercraft"; },
         "traffic.kinds[0].kind is not a kind of traffic car (got \"hovercraft\")"},
        {"no kinds of traffic", "tuning.json", [](json& j) { j["traffic"]["kinds"] = json::array(); },
         "tuning.json: traffic.kinds needs at least one kind of car"},
        {"lanes the wrong way round", "tuning.json", [](json& j) { j["traffic"]["spawnPosXAxisMin"] = 7; },
         "tuning.json: traffic needs spawnPosXAxisMin below spawnPosXAxisMax (got 7 and 7)"},
        {"fuel cans nowhere ahead", "tuning.json", [](json& j) { j["fuelCans"]["distanceMax"] = 100; },
         "fuelCans needs distanceMin below distanceMax (got 180 and 100)"},
        {"a gate pool of one", "tuning.json", [](json& j) { j["gates"]["poolSize"] = 1; },
         "gates.poolSize must be a whole number from 2 to 100 (got 1)"},
        {"a near clip past the far one", "tuning.json", [](json& j) { j["camera"]["nearClip"] = 50; j["camera"]["farClip"] = 40; },
         "tuning.json: camera needs nearClip below farClip (got 50 and 40)"},
        {"a tuning of null", "tuning.json", [](json& j) { j = nullptr; },
         "tuning.json: the whole file must be a JSON object {...} (got null)"},
        {"a tuning of nothing", "tuning.json", [](json& j) { j = json::object(); },
         "tuning.json: traffic.kinds needs at least one kind of car"},
        {"a prop density of 2^31", "themes.json", [](json& j) { j["forest"]["props"]["pine"] = 2147483648.0; },
         "themes.json: forest.props.pine must be a finite number from 0 to 100 (got 2147483648)"},
        {"an unknown prop", "themes.json", [](json& j) { j["beach"]["props"]["igloo"] = 1; },
         "themes.json: beach.props.igloo is not a key the game knows"},
        {"a palette that is a number", "themes.json", [](json& j) { j["city"]["day"] = 5; },
         "themes.json: city.day must be an object {...} (got 5)"},
        {"a colour past white", "themes.json", [](json& j) { j["suburb"]["night"]["sky"] = {2, 0, 0}; },
         "suburb.night.sky[0] must be a finite number from 0 to 1 (got 2)"},
        {"an unknown verge", "themes.json", [](json& j) { j["forest"]["vergeKind"] = "lava"; },
         "forest.vergeKind must be one of grass, pavement, sand (got \"lava\")"},
        {"a sea that is a number", "themes.json", [](json& j) { j["beach"]["sea"] = 1; },
         "beach.sea must be true or false (got 1)"},
        {"a missing theme", "themes.json", [](json& j) { j.erase("city"); }, "themes.json: the file needs the key \"city\""},
        {"themes of null", "themes.json", [](json& j) { j = nullptr; }, "themes.json: the whole file must be a JSON object"},
        {"a rating past 100", "cars.json", [](json& j) { j["cars"][3]["carSpeed"] = 140; },
         "cars.json: cars[3].carSpeed must be a finite number from 0 to 100 (got 140)"},
        {"a huge drive value", "cars.json", [](json& j) { j["cars"][1]["drive"]["accelSpeed"] = 1e30; },
         "cars.json: cars[1].drive.accelSpeed must be a finite number from 0 to 1000 (got 1e+30)"},
        {"a car of an unknown model", "cars.json", [](json& j) { j["cars"][2]["model"] = "tractor"; },
         "cars[2].model is not a model of player car (got \"tractor\")"},
        {"a showroom one car short", "cars.json", [](json& j) { j["cars"].erase(10); },
         "cars.json: cars must be a list [...] of 11 entries"},
        {"cars out of order", "cars.json", [](json& j) { std::swap(j["cars"][1], j["cars"][2]); },
         "cars[1] (Family Saloon) is listed out of its carIndex order (carIndex 2)"},
        {"a car name that is a number", "cars.json", [](json& j) { j["cars"][0]["carName"] = 7; },
         "cars[0].carName must be a text \"...\" of at most 200 characters (got 7)"},
        {"cars of null", "cars.json", [](json& j) { j = nullptr; }, "cars.json: the whole file must be a JSON object"},
        {"a map of the main menu", "maps.json", [](json& j) { j["maps"][0]["mapIndex"] = 0; },
         "maps.json: maps[0].mapIndex must be a whole number from 1 to 6 (got 0)"},
        {"a map past the last scene", "maps.json", [](json& j) { j["maps"][2]["mapIndex"] = 7; },
         "maps[2].mapIndex must be a whole number from 1 to 6 (got 7)"},
        {"no maps", "maps.json", [](json& j) { j["maps"] = json::array(); }, "maps.json: maps must be a list [...] of 1 to 64"},
        {"maps of null", "maps.json", [](json& j) { j = nullptr; }, "maps.json: the whole file must be a JSON object"},
        {"no help pages", "howto.json", [](json& j) { j["pages"] = json::array(); }, "howto.json: pages must be a list"},
        {"a page with no title", "howto.json", [](json& j) { j["pages"][4].erase("mechanicName"); },
         "howto.json: pages[4] needs the key \"mechanicName\""},
        {"help of null", "howto.json", [](json& j) { j = nullptr; }, "howto.json: the whole file must be a JSON object"},
    };
    // One pass per case, with nothing carried over, so a failing case does not hide the ones after
    // it.
    for (const Case& c : cases) {
        // Adds the case's name to a failure, as the checks below share the same lines for the
        // whole table.
        SCOPED_TRACE(c.name);
        // A fresh value for each case, so the damage of one does not pile up on the next and the
        // refusal comes from this damage alone.
        json j = shipped(c.file);
        c.damage(j);
        // A damaged file that loads after all gives "", in which the expected text cannot be
        // found, so the next check fails for it as well.
        const std::string message = refusal(c.file, j);
        // npos means that the text was not found. The full message is printed on failure, which
        // shows whether the key, the range or the value differs.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The refusal has to stay on one line, even when the wrong value it quotes is a list or an
        // object.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Today's values sit inside their ranges with room: half and half again of each number loads.
TEST(DataCheckTest, TodaysTuningHasRoomEitherWay) {
    // Half and one and a half times today's values. A number sitting at the edge of its range
    // would fail one of the two rounds.
    for (double scale : {0.5, 1.5}) {
        SCOPED_TRACE(scale);
        // Parsed again for each round; otherwise the second would scale the halved numbers and end
        // at 0.75 of today's values.
        json j = shipped("tuning.json");
        // Just the numbers written with a decimal point are scaled, so whole counts such as
        // poolSize stay whole. Scaling the lengths of a section together keeps the rules between
        // them: 480 and 420 become 240 and 210 in the first round, still more than the required 10
        // apart, and 720 and 630 in the second.
        for (const char* section : {"road", "environment", "fog"})
            for (auto& [key, value] : j[section].items())
                if (value.is_number_float()) value = value.get<double>() * scale;
        // The car's numbers are picked by name, because its section also holds things that are not
        // free to scale, such as driveAxle. The keys must be spelt as in the file, "dampingFroce"
        // included: another spelling would add a null entry, and reading that as a number throws.
        for (const char* key : {"mass", "springForce", "dampingFroce", "frontTraction", "rearTraction", "accelSpeed"})
            j["car"][key] = j["car"][key].get<double>() * scale;
        // A refusal here names the first value without enough room, or the rule between two values
        // that the scaling broke.
        EXPECT_EQ(refusal("tuning.json", j), "");
    }
}

}  // namespace scenarios_data_check_test
