/*
 * Loads the four map looks and answers colour and prop density lookups on them. fromJson needs an
 * entry for each kind, under the name kindName gives it, and fills the array in enum order. get()
 * parses the file on first use and then indexes that array by kind.
 */
#include "content/data/Theme.h"

#include <array>

#include "content/data/DataFile.h"

namespace content {

namespace {

std::map<std::string, glm::vec3> palette(const DataValue& j) {
    std::map<std::string, glm::vec3> out;
    // Any slot name is accepted, since entries() marks them all as read; a misspelt one shows up
    // only as magenta in color().
    for (const auto& [name, v] : j.entries()) out[name] = v.vector<3>(0.0, 1.0);
    return out;
}

// The props EnvironmentPieces places, at most this many per piece and side.
const char* const kProps[] = {"pine", "roundTree", "palm", "rock", "cabin", "house", "tower", "lamp"};
constexpr double kMaxDensity = 100.0;

}  // namespace

const char* Theme::kindName(Kind kind) {
    switch (kind) {
        case Kind::City: return "city";
        case Kind::Suburb: return "suburb";
        case Kind::Forest: return "forest";
        case Kind::Beach: return "beach";
    }
    return "forest";
}

std::array<Theme, 4> Theme::fromJson(const DataValue& all) {
    std::array<Theme, 4> t;
    for (size_t i = 0; i < t.size(); ++i) {
        Theme& th = t[i];
        // The index is the enum value, so the array size and the order of Kind must stay in step
        // with get().
        th.kind_ = static_cast<Kind>(i);
        const DataValue j = all.at(kindName(th.kind_));
        th.day_ = palette(j.at("day"));
        th.night_ = palette(j.at("night"));
        const DataValue props = j.at("props");
        // The subscript creates the prop at 0, so one the file leaves out has density 0.
        for (const char* prop : kProps) props.read(prop, th.props_[prop], 0.0, kMaxDensity);
        props.done();
        if (auto verge = j.find("vergeKind")) th.vergeKind_ = verge->choice({"grass", "pavement", "sand"});
        j.read("sea", th.sea_);
        j.done();
    }
    all.done();
    return t;
}

const Theme& Theme::get(Kind kind) {
    static const std::array<Theme, 4> themes = DataFile::parse("themes.json", fromJson);
    return themes[static_cast<size_t>(kind)];
}

glm::vec3 Theme::color(Lighting lighting, const std::string& slot) const {
    const auto& p = lighting == Lighting::Day ? day_ : night_;
    auto it = p.find(slot);
    return it == p.end() ? glm::vec3(1, 0, 1) : it->second;
}

float Theme::density(const std::string& prop) const {
    auto it = props_.find(prop);
    return it == props_.end() ? 0.0f : it->second;
}

}  // namespace content
