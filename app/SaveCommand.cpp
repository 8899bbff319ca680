#include <charconv>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameBoot.h"
#include "app/Options.h"
#include "app/TextOutput.h"
#include "app/UsageError.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/FileSystem.h"
#include "engine/services/PosixFileSystem.h"
#include "game/persistence/SaveManager.h"

namespace app {

namespace {

using Flags = std::optional<std::vector<bool>>;

// The save data's fields, in SaveManager's order, as the command shows and sets them, each with
// the values the game can hold in it.
struct Field {
    const char* name;
    int game::SaveManager::*number;  // or
    Flags game::SaveManager::*flags;
    bool persisted;
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};

constexpr int32_t kAny = std::numeric_limits<int32_t>::max();

const Field kFields[] = {
    {"currentCarIndex", &game::SaveManager::currentCarIndex, nullptr, true, 0, game::SaveManager::kCarCount - 1},
    {"currentMapIndex", &game::SaveManager::currentMapIndex, nullptr, true, 0, game::SaveManager::kMapCount - 1},
    {"currentGameModeIndex", &game::SaveManager::currentGameModeIndex, nullptr, false, 0, 1},
    {"currentConditionIndex", &game::SaveManager::currentConditionIndex, nullptr, true, 0, 1},
    {"currentDayTimeIndex", &game::SaveManager::currentDayTimeIndex, nullptr, true, 0, 1},
    {"currentWeatherIndex", &game::SaveManager::currentWeatherIndex, nullptr, true, 0, 1},
    {"postEffects", &game::SaveManager::postEffects, nullptr, true},
    {"bloom", &game::SaveManager::bloom, nullptr, true, 0, 1},
    {"vignette", &game::SaveManager::vignette, nullptr, true, 0, 1},
    {"colorAdjustment", &game::SaveManager::colorAdjustment, nullptr, true},
    {"money", &game::SaveManager::money, nullptr, true, 0, kAny},
    {"highScore", &game::SaveManager::highScore, nullptr, true, 0, kAny},
    {"carsUnlocked", nullptr, &game::SaveManager::carsUnlocked, true},
    {"mapUnlocked", nullptr, &game::SaveManager::mapUnlocked, true},
};

// Longer than any menu needs, short enough that the file stays small.
constexpr size_t kMaxFlags = 65536;

struct Assignment {
    const Field* field = nullptr;
    int number = 0;
    Flags flags;
};

// One refusal for a value that is not a number and for one out of the field's range, so that
// both name the values the field takes.
int parseNumber(const Field& field, const std::string& text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < field.min || v > field.max)
        throw UsageError(std::string(field.name) + " must be a whole number from " + std::to_string(field.min) + " to " +
                         std::to_string(field.max) + ", not '" + text + "'");
    return v;
}

Flags parseFlags(const std::string& name, const std::string& text) {
    if (text == "null") return std::nullopt;
    std::vector<bool> flags;
    if (text.empty()) return flags;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item != "0" && item != "1")
            throw UsageError(name + " must be a comma list of 0 and 1, or null, not '" + text + "'");
        if (flags.size() == kMaxFlags) throw UsageError(name + " may have at most " + std::to_string(kMaxFlags) + " entries");
        flags.push_back(item == "1");
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return flags;
}

std::vector<Assignment> parseAssignments(const std::vector<std::string>& texts) {
    std::vector<Assignment> out;
    for (const std::string& text : texts) {
        const size_t eq = text.find('=');
        if (eq == std::string::npos) throw UsageError("'" + text + "' is not field=value");
        const std::string name = text.substr(0, eq);
        const std::string value = text.substr(eq + 1);
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (name == f.name) field = &f;
        if (!field) throw UsageError("no save field named '" + name + "'");
        if (!field->persisted) throw UsageError(name + " lives in memory only and is never saved");
        Assignment a;
        a.field = field;
        if (field->number) a.number = parseNumber(*field, value);
        else a.flags = parseFlags(name, value);
        out.push_back(std::move(a));
    }
    return out;
}

nlohmann::ordered_json toJson(const game::SaveManager& save) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const Field& f : kFields) {
        if (f.number) {
            j[f.name] = save.*f.number;
        } else if (const Flags& flags = save.*f.flags; flags) {
            auto a = nlohmann::ordered_json::array();
            for (bool b : *flags) a.push_back(b);
            j[f.name] = std::move(a);
        } else {
            j[f.name] = nullptr;
        }
    }
    return j;
}

// What went wrong while `show` read the save file, from the warnings and errors it logged
// (held back from stderr unless verbose, so that the command says it in one line of its own);
// empty when nothing did.
class ShowProblems {
public:
    explicit ShowProblems(bool verbose) { engine::Debug::setStderrEnabled(verbose); }
    ~ShowProblems() { engine::Debug::setStderrEnabled(true); }
    std::string first() const {
        for (const engine::Debug::Line& line : capture_.lines())
            if (line.level != engine::Debug::Level::Info) {
                // The file stays where it is: show changes nothing.
                return line.text.substr(0, line.text.find("; the defaults stay"));
            }
        return {};
    }

private:
    engine::Debug::Capture capture_;
};

// `show` only looks: a damaged file stays where it is instead of being moved aside.
class ReadOnlyFileSystem : public engine::PosixFileSystem {
public:
    ReadOnlyFileSystem() { engine::FileSystem::setCurrent(this); }
    ~ReadOnlyFileSystem() override { engine::FileSystem::setCurrent(nullptr); }
    Handle create(const std::string&, std::string& error) override { return refuse(error), kNoHandle; }
    bool rename(const std::string&, const std::string&, std::string& error) override { return refuse(error); }
    bool remove(const std::string&) override { return false; }

private:
    static bool refuse(std::string& error) {
        error = "'save show' changes no file";
        return false;
    }
};

}  // namespace

int runSave(const SaveOptions& o) {
    // `show` of a save file it could not read: the JSON is the defaults.
    constexpr int kShowedDefaults = 3;
    // Every assignment is checked before the file is touched.
    const std::vector<Assignment> changes = o.action == "set" ? parseAssignments(o.assignments) : std::vector<Assignment>{};
    std::optional<ReadOnlyFileSystem> readOnly;
    std::optional<ShowProblems> problems;
    if (o.action == "show") {
        readOnly.emplace();
        problems.emplace(o.common.verbose);
    }
    engine::Application::setHeadless(true);
    engine::Engine engine;
    GameBoot::prepare(engine, o.common);
    auto& save = engine.scenes().active().createObject("SaveManager").addComponent<game::SaveManager>();

    if (o.action == "show") {
        writeText("the save data", "-", toJson(save).dump(2) + "\n");
        const std::string problem = problems->first();
        problems.reset();
        if (problem.empty()) return 0;
        std::fprintf(stderr, "overtake: save show: %s; shown are the defaults\n", problem.c_str());
        return kShowedDefaults;
    }
    for (const Assignment& a : changes) {
        if (a.field->number) save.*a.field->number = a.number;
        else save.*a.field->flags = a.flags;
    }
    save.Save();
    GameBoot::checkSaved();
    return 0;
}

}  // namespace app
