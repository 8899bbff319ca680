/*
 * Converts user settings to and from JSON and moves them to and from disk. Plain settings go
 * through one table of entries, which drives reading, writing and the check for unknown names; key
 * bindings have their own path because they must also agree with each other. read parses the file
 * and passes it to fromJson, which starts from the defaults and overwrites only what it accepts.
 * write sends the output of toJson to the file system as one replacement.
 */
#include "engine/core/UserSettingsFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <type_traits>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/JsonErrorText.h"
#include "engine/input/InputSystem.h"
#include "engine/services/FileSystem.h"

namespace engine {

namespace {

constexpr size_t kMaxBytes = 64 * 1024;  // a settings file is a few hundred bytes

void warn(const std::string& path, const std::string& entry, const std::string& what) {
    Debug::logWarning("settings " + path + ": '" + entry + "' " + what);
}

// One plain entry: how it is checked and stored, and how it is written back.
struct Entry {
    const char* name;
    const char* expects;  // for the warning
    // Returns false for a rejected value and then leaves the settings as they were.
    std::function<bool(const nlohmann::json&, UserSettings&)> read;
    // Also supplies the value in use for the warning about a rejected entry.
    std::function<nlohmann::json(const UserSettings&)> write;
};

// The double whose shortest text is the float's own: 0.9f is written "0.9", not the
// "0.9000000357627869" of its exact value, and reads back as the same float.
double asWritten(float value) {
    // The shortest text of any float fits well within 32 characters, so the conversion result is
    // not checked.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    double d = value;
    std::from_chars(buf, end, d);
    return d;
}

// An entry stored in `field`, taken from the file when `parse` accepts the value.
template <class T>
Entry entry(const char* name, const char* expects, T UserSettings::* field,
            std::optional<T> (*parse)(const nlohmann::json&)) {
    // The lambdas capture by value because the table keeps them long after this call returns.
    return {name, expects,
            [field, parse](const nlohmann::json& v, UserSettings& s) {
                const std::optional<T> value = parse(v);
                if (value) s.*field = *value;
                return value.has_value();
            },
            [field](const UserSettings& s) {
                if constexpr (std::is_same_v<T, float>) return nlohmann::json(asWritten(s.*field));
                else return nlohmann::json(s.*field);
            }};
}

std::optional<float> volume(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The range is checked as a double, before narrowing: 1.00000001 would round to 1.0f and slip
    // through. NaN passes both comparisons, so it needs the isfinite test.
    if (!std::isfinite(d) || d < 0.0 || d > 1.0) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<bool> flag(const nlohmann::json& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

std::optional<int> side(const nlohmann::json& v) {
    // Only JSON integers pass, so 1280.0 is rejected. An unsigned value too large for long long
    // turns negative and fails the lower bound.
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<long long>();
    if (n < UserSettings::kMinWindowSide || n > UserSettings::kMaxWindowSide) return std::nullopt;
    return static_cast<int>(n);
}

constexpr const char* kVolume = "must be a number from 0 to 1";
constexpr const char* kFlag = "must be true or false";
// Repeats kMinWindowSide and kMaxWindowSide as text; change them together.
constexpr const char* kSide = "must be a whole number from 320 to 8192";

// A new plain setting needs a row here to be read, written and recognized as known.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        entry("masterVolume", kVolume, &UserSettings::masterVolume, volume),
        entry("effectsVolume", kVolume, &UserSettings::effectsVolume, volume),
        entry("engineVolume", kVolume, &UserSettings::engineVolume, volume),
        entry("muted", kFlag, &UserSettings::muted, flag),
        entry("fullscreen", kFlag, &UserSettings::fullscreen, flag),
        entry("windowWidth", kSide, &UserSettings::windowWidth, side),
        entry("windowHeight", kSide, &UserSettings::windowHeight, side),
        entry("vsync", kFlag, &UserSettings::vsync, flag),
    };
    return table;
}

constexpr const char* kKeys = "keys";

// One action's keys: one or two known key names, neither bound to an action read before.
bool readKeys(const nlohmann::json& v, const KeyBindings& sofar, InputAction action, KeyBindings::Keys& out) {
    // The size is checked before the loop, which uses the list's positions to index the slots.
    if (!v.is_array() || v.empty() || v.size() > KeyBindings::kSlots) return false;
    KeyBindings::Keys keys;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) return false;
        keys[i] = InputSystem::keyNameFrom(v[i].get<std::string>());
        if (!InputSystem::isKnownKeyName(keys[i])) return false;
        InputAction other;
        if (sofar.findAction(keys[i], other) && other != action) return false;
    }
    // With a single key the second slot stays empty, so this catches only a key listed twice, such
    // as ["w", "w"].
    if (keys[0] == keys[1]) return false;
    out = keys;
    return true;
}

// Works on a copy and assigns bindings only at the end, so both early returns leave the caller's
// bindings unchanged.
void readBindings(const nlohmann::json& json, const std::string& path, KeyBindings& bindings) {
    if (!json.is_object()) {
        warn(path, kKeys, "must be an object of actions; using the default keys");
        return;
    }
    const KeyBindings defaults;
    // Actions not in the file keep their default keys; those are checked against the file's.
    KeyBindings sofar = defaults;
    // Listed actions are emptied first so that their defaults don't block each other. If gas
    // defaults to w and brake to s, a file that swaps the two is accepted.
    for (InputAction a : KeyBindings::kAllActions)
        if (json.contains(KeyBindings::nameOf(a))) sofar.setKeys(a, {});
    for (InputAction a : KeyBindings::kAllActions) {
        const char* name = KeyBindings::nameOf(a);
        auto it = json.find(name);
        if (it == json.end()) continue;
        KeyBindings::Keys keys;
        if (readKeys(*it, sofar, a, keys)) {
            sofar.setKeys(a, keys);
        } else {
            warn(path, std::string(kKeys) + "." + name,
                 "must list one or two known key names not bound to another action, not " + it->dump() +
                     "; using the default");
            // These defaults may include a key that another action has already taken from the
            // file; the duplicate check at the end catches that.
            sofar.setKeys(a, defaults.keys(a));
        }
    }
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (InputAction a : KeyBindings::kAllActions) known = known || key == KeyBindings::nameOf(a);
        if (!known) warn(path, std::string(kKeys) + "." + key, "is not an action; ignored");
    }
    if (sofar.hasDuplicates()) {
        warn(path, kKeys, "bind a key twice once the defaults are filled in; using the default keys");
        return;
    }
    bindings = sofar;
}

}  // namespace

UserSettings UserSettingsFile::fromJson(const nlohmann::json& json, const std::string& path) {
    UserSettings s;
    if (!json.is_object()) {
        Debug::logWarning("settings " + path + ": not a JSON object; using the defaults");
        return s;
    }
    for (const Entry& e : entries()) {
        auto it = json.find(e.name);
        if (it == json.end()) continue;
        // A rejected value leaves the default in s, so the warning can print it: a windowWidth of
        // 100 ends with "not 100; using 1280".
        if (!e.read(*it, s))
            warn(path, e.name, std::string(e.expects) + ", not " + it->dump() + "; using " + e.write(s).dump());
    }
    if (auto it = json.find(kKeys); it != json.end()) readBindings(*it, path, s.keys);
    for (const auto& [key, value] : json.items()) {
        bool known = key == kKeys;
        for (const Entry& e : entries()) known = known || key == e.name;
        if (!known) warn(path, key, "is not a setting; ignored");
    }
    return s;
}

nlohmann::json UserSettingsFile::toJson(const UserSettings& s) {
    nlohmann::json json = nlohmann::json::object();
    for (const Entry& e : entries()) json[e.name] = e.write(s);
    nlohmann::json keys = nlohmann::json::object();
    for (InputAction a : KeyBindings::kAllActions) {
        nlohmann::json list = nlohmann::json::array();
        // Empty slots are skipped, so an action with one key becomes a one-name list, which
        // readKeys accepts.
        for (const std::string& k : s.keys.keys(a))
            if (!k.empty()) list.push_back(k);
        keys[KeyBindings::nameOf(a)] = list;
    }
    json[kKeys] = keys;
    return json;
}

UserSettings UserSettingsFile::read(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file is normal and gives no warning. Other status errors fall through to readFile,
    // whose failure is logged with its reason.
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (status.type() == std::filesystem::file_type::directory) {
        Debug::logWarning("settings " + path + ": is a folder, not a file; using the defaults");
        return {};
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!FileSystem::current().readFile(path, kMaxBytes, bytes, error)) {
        Debug::logWarning("settings " + path + ": cannot be read (" + error + "); using the defaults");
        return {};
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& e) {
        // Why, and where for a syntax error: a file that looks like JSON can still hold a number
        // no double holds (1e400).
        Debug::logWarning("settings " + path + ": not JSON (" + JsonErrorText::of(e) + "); using the defaults");
        return {};
    }
    return fromJson(json, path);
}

bool UserSettingsFile::write(const std::string& path, const UserSettings& settings) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The error code is not examined: if the folder could not be made, replaceFile fails and its
    // message is the one logged.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::string text = toJson(settings).dump(2) + "\n";
    std::string error;
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    if (FileSystem::current().replaceFile(path, std::span<const uint8_t>(data, text.size()), error)) return true;
    Debug::logWarning("settings " + path + ": not written (" + error + ")");
    return false;
}

std::string UserSettingsFile::defaultPath() {
    std::filesystem::path dir;
    // A relative XDG_CONFIG_HOME is ignored: with "conf" there and HOME set to /home/u, the folder
    // is /home/u/.config.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) dir = std::filesystem::path(home) / ".config";
    else return {};
    return (dir / "overtake" / "settings.json").string();
}

}  // namespace engine
