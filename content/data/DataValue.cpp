/*
 * Walks parsed JSON and turns it into checked C++ values, throwing a DataError through fail() when
 * a value does not fit. A loader starts from the root node, steps down with at(), find(), list()
 * or entries(), and takes the leaves with number(), whole(), text(), choice() or flag(). Stepping
 * down by key records that key in the node's read_ set, so done() must come after the last read of
 * that object. Nodes only point into the JSON, which must outlive them.
 */
#include "content/data/DataValue.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "content/data/DataError.h"

namespace content {

namespace {

std::string plain(double v) { return DataValue::plain(v); }

std::string between(double lo, double hi) { return "from " + plain(lo) + " to " + plain(hi); }

std::string between(long long lo, long long hi) { return "from " + std::to_string(lo) + " to " + std::to_string(hi); }

}  // namespace

std::string DataValue::plain(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The path stays empty for the root, which is why fail() and the path building below test for that
// case.
DataValue::DataValue(std::string file, const nlohmann::json& json)
    : file_(std::move(file)), json_(&json), read_(std::make_shared<std::set<std::string>>()) {
    if (!json.is_object()) throw DataError(file_ + ": the whole file must be a JSON object {...} (got " + shown() + ")");
}

// A child starts with a read set of its own, while copies of one node share theirs, so a key read
// through a copy counts for the original too.
DataValue::DataValue(const DataValue& parent, std::string path, const nlohmann::json& json)
    : file_(parent.file_), path_(std::move(path)), json_(&json), read_(std::make_shared<std::set<std::string>>()) {}

void DataValue::fail(const std::string& what) const {
    throw DataError(file_ + ": " + (path_.empty() ? std::string("the file") : path_) + " " + what);
}

std::string DataValue::shown() const {
    if (json_->is_number_float()) return plain(json_->get<double>());
    // The replace handler keeps invalid UTF-8 from making dump() throw, which would hide the
    // refusal being written.
    std::string s = json_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Text of 41 bytes or more becomes its first 37 plus three dots, so 40 at most.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

const DataValue& DataValue::object() const {
    if (!json_->is_object()) fail("must be an object {...} (got " + shown() + ")");
    return *this;
}

// Only looks: the key is not marked, so done() still refuses it unless something also reads it.
bool DataValue::has(const char* key) const { return object().json_->contains(key); }

std::optional<DataValue> DataValue::find(const char* key) const {
    object();
    // Marked before the lookup, so a key counts as known to the loader whether or not the file
    // holds it.
    read_->insert(key);
    const auto it = json_->find(key);
    if (it == json_->end()) return std::nullopt;
    return DataValue(*this, path_.empty() ? std::string(key) : path_ + "." + key, *it);
}

DataValue DataValue::at(const char* key) const {
    auto v = find(key);
    // fail() never returns, so the dereference below runs only when there is a value.
    if (!v) fail(std::string("needs the key \"") + key + "\"");
    return *v;
}

std::vector<DataValue> DataValue::list(size_t minCount, size_t maxCount) const {
    if (!json_->is_array() || json_->size() < minCount || json_->size() > maxCount)
        fail("must be a list [...] of " +
             (minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " to " + std::to_string(maxCount)) +
             " entries (got " + shown() + ")");
    std::vector<DataValue> out;
    for (size_t i = 0; i < json_->size(); ++i) out.push_back(DataValue(*this, path_ + "[" + std::to_string(i) + "]", (*json_)[i]));
    return out;
}

std::vector<DataValue> DataValue::fixedList(size_t count) const { return list(count, count); }

std::vector<std::pair<std::string, DataValue>> DataValue::entries() const {
    object();
    std::vector<std::pair<std::string, DataValue>> out;
    for (const auto& [key, value] : json_->items()) {
        read_->insert(key);
        out.emplace_back(key, DataValue(*this, path_.empty() ? key : path_ + "." + key, value));
    }
    return out;
}

float DataValue::number(double lo, double hi) const {
    const bool isNumber = json_->is_number();
    // A value that is not a number becomes 0 here because get() would throw the parser's own
    // exception, which lacks the key's path.
    const double v = isNumber ? json_->get<double>() : 0.0;
    // NaN passes both comparisons, hence the isfinite test. The range is checked as a double,
    // before the narrowing to float can round the value.
    if (!isNumber || !std::isfinite(v) || v < lo || v > hi)
        fail("must be a finite number " + between(lo, hi) + " (got " + shown() + ")");
    return static_cast<float>(v);
}

int DataValue::whole(long long lo, long long hi) const {
    bool ok = false;
    long long v = 0;
    // The library also reports unsigned values as integers, so this case has to come first. A
    // value above the largest long long would turn negative in the cast, and ok records that
    // before the range check. A number written 3.0 is stored as a float and matches neither
    // branch, so it is refused.
    if (json_->is_number_unsigned()) {
        const auto u = json_->get<unsigned long long>();
        ok = u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        v = static_cast<long long>(u);
    } else if (json_->is_number_integer()) {
        ok = true;
        v = json_->get<long long>();
    }
    if (!ok || v < lo || v > hi) fail("must be a whole number " + between(lo, hi) + " (got " + shown() + ")");
    // Callers must pass bounds that fit an int, since only lo and hi keep this cast from losing
    // digits.
    return static_cast<int>(v);
}

std::string DataValue::text(size_t maxLength) const {
    if (!json_->is_string() || json_->get_ref<const std::string&>().size() > maxLength)
        fail("must be a text \"...\" of at most " + std::to_string(maxLength) + " characters (got " + shown() + ")");
    return json_->get<std::string>();
}

std::string DataValue::choice(const std::vector<std::string>& choices) const {
    std::string names;
    for (const std::string& c : choices) {
        if (json_->is_string() && json_->get_ref<const std::string&>() == c) return c;
        names += (names.empty() ? "" : ", ") + c;
    }
    fail("must be one of " + names + " (got " + shown() + ")");
}

bool DataValue::flag() const {
    if (!json_->is_boolean()) fail("must be true or false (got " + shown() + ")");
    return json_->get<bool>();
}

void DataValue::read(const char* key, float& out, double lo, double hi) const {
    if (auto v = find(key)) out = v->number(lo, hi);
}

void DataValue::read(const char* key, int& out, long long lo, long long hi) const {
    if (auto v = find(key)) out = v->whole(lo, hi);
}

void DataValue::read(const char* key, std::string& out) const {
    if (auto v = find(key)) out = v->text();
}

void DataValue::read(const char* key, bool& out) const {
    if (auto v = find(key)) out = v->flag();
}

void DataValue::readSpan(const char* minKey, const char* maxKey, int& min, int& max, long long lo, long long hi) const {
    read(minKey, min, lo, hi);
    read(maxKey, max, lo, hi);
    // Compares the final pair, whether from the file or from defaults: a minimum of 7 against a
    // default maximum of 7 is refused, because the exclusive range would be empty.
    if (min >= max)
        fail(std::string("needs ") + minKey + " below " + maxKey + " (got " + std::to_string(min) + " and " +
             std::to_string(max) + ")");
}

// Looks at this object's own keys only, so a nested object needs its own done() call.
void DataValue::done() const {
    for (const auto& [key, value] : object().json_->items())
        if (!read_->count(key) && (key.empty() || key[0] != '_'))
            throw DataError(file_ + ": " + (path_.empty() ? "" : path_ + ".") + key + " is not a key the game knows");
}

}  // namespace content
