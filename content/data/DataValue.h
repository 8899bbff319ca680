#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace content {

// One value of a data file together with where it sits ("road.groundWidth", "cars[3].paint"), so
// that every loader checks each key's type and range the same way and every refusal is a
// DataError naming the file and the key. Reading an object's keys marks them; done() then
// refuses any key no loader asked for (a misspelt key would otherwise be ignored in silence).
// Keys that start with "_" are the designer's notes and always allowed.
class DataValue {
public:
    // The whole file, which must be a JSON object.
    DataValue(std::string file, const nlohmann::json& json);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const nlohmann::json& json() const { return *json_; }

    bool has(const char* key) const;
    // A key that must be there.
    DataValue at(const char* key) const;
    // A key that may be left out.
    std::optional<DataValue> find(const char* key) const;
    // Each entry of a list of minCount to maxCount entries.
    std::vector<DataValue> list(size_t minCount, size_t maxCount) const;
    // Each key and value of an object, in the file's order; all of them count as read.
    std::vector<std::pair<std::string, DataValue>> entries() const;

    // This value as a number, whole number, text, flag or vector, each component from lo to hi.
    float number(double lo, double hi) const;
    int whole(long long lo, long long hi) const;
    std::string text(size_t maxLength = kMaxText) const;
    // One of the choices, by name.
    std::string choice(const std::vector<std::string>& choices) const;
    bool flag() const;
    template <int N>
    glm::vec<N, float> vector(double lo, double hi) const {
        const std::vector<DataValue> items = fixedList(N);
        glm::vec<N, float> v;
        for (int i = 0; i < N; ++i) v[i] = items[static_cast<size_t>(i)].number(lo, hi);
        return v;
    }

    // Optional keys: out keeps its value when the key is left out.
    void read(const char* key, float& out, double lo, double hi) const;
    void read(const char* key, int& out, long long lo, long long hi) const;
    void read(const char* key, std::string& out) const;
    void read(const char* key, bool& out) const;
    template <int N>
    void read(const char* key, glm::vec<N, float>& out, double lo, double hi) const {
        if (auto v = find(key)) out = v->vector<N>(lo, hi);
    }

    // Two optional keys that bound a range whose upper end is exclusive: each from lo to hi and
    // the first below the second.
    void readSpan(const char* minKey, const char* maxKey, int& min, int& max, long long lo, long long hi) const;

    // Refuses any key of this object that was not read.
    void done() const;
    // "<file>: <path> <what>"
    [[noreturn]] void fail(const std::string& what) const;
    // The value as a refusal quotes it, cut short when long.
    std::string shown() const;
    // A number as a refusal writes it: 0.3, 1000, 1e+39.
    static std::string plain(double v);

    static constexpr size_t kMaxText = 4096;

private:
    DataValue(const DataValue& parent, std::string path, const nlohmann::json& json);
    const DataValue& object() const;
    std::vector<DataValue> fixedList(size_t count) const;

    std::string file_;
    std::string path_;
    const nlohmann::json* json_;
    std::shared_ptr<std::set<std::string>> read_;  // this object's keys asked for so far
};

}  // namespace content
