#include "content/data/MapList.h"

#include <stdexcept>
#include <string>

#include "content/data/DataFile.h"
#include "content/data/DataPicture.h"

namespace content {

std::vector<game::MapSO> MapList::fromJson(const nlohmann::json& j) {
    std::vector<game::MapSO> maps;
    for (const auto& m : j.at("maps")) {
        game::MapSO map;
        map.mapIndex = m.at("mapIndex").get<int32_t>();
        map.mapName = m.at("mapName").get<std::string>();
        map.mapDecription = m.at("mapDecription").get<std::string>();
        map.mapSprite = DataPicture::path(m.value("mapSprite", std::string()));
        map.mapBonuses = m.at("mapBonuses").get<std::string>();
        if (m.contains("mapNameColor")) {
            const auto& c = m.at("mapNameColor");
            map.mapNameColor = glm::vec4(c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>());
        }
        map.mapScene = m.value("mapScene", std::string());
        maps.push_back(std::move(map));
    }
    if (maps.empty()) throw std::runtime_error("maps: the list is empty");
    return maps;
}

const std::vector<game::MapSO>& MapList::standard() {
    static const std::vector<game::MapSO> maps = DataFile::parse("maps.json", fromJson);
    return maps;
}

}  // namespace content
