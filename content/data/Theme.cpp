#include "content/data/Theme.h"

#include <array>

#include "content/data/DataFile.h"

namespace content {

namespace {

std::map<std::string, glm::vec3> palette(const nlohmann::json& j) {
    std::map<std::string, glm::vec3> out;
    for (const auto& [name, v] : j.items()) out[name] = glm::vec3(v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>());
    return out;
}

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

const Theme& Theme::get(Kind kind) {
    static const std::array<Theme, 4> themes = [] {
        std::array<Theme, 4> t;
        const auto& all = DataFile::load("themes.json");
        try {
            for (int i = 0; i < 4; ++i) {
                Theme& th = t[static_cast<size_t>(i)];
                th.kind_ = static_cast<Kind>(i);
                const auto& j = all.at(kindName(th.kind_));
                th.day_ = palette(j.at("day"));
                th.night_ = palette(j.at("night"));
                for (const auto& [name, v] : j.at("props").items()) th.props_[name] = v.get<float>();
                th.vergeKind_ = j.value("vergeKind", std::string("grass"));
                th.sea_ = j.value("sea", false);
            }
        } catch (const nlohmann::json::exception& e) {
            throw DataFile::error("themes.json", e.what());
        }
        return t;
    }();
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
