/*
 * Turns the list of maps into the map screen's entries, keeping list order, with standard()
 * parsing the file on first use and sharing the result.
 */
#include "content/data/MapList.h"

#include <string>

#include "content/data/DataFile.h"
#include "content/data/DataPicture.h"

namespace content {

std::vector<game::MapSO> MapList::fromJson(const DataValue& j) {
    std::vector<game::MapSO> maps;
    for (const DataValue& m : j.at("maps").list(1, 64)) {
        game::MapSO map;
        map.mapIndex = m.at("mapIndex").whole(kFirstScene, kLastScene);
        map.mapName = m.at("mapName").text(200);
        map.mapDecription = m.at("mapDecription").text();
        std::string sprite;
        m.read("mapSprite", sprite);
        map.mapSprite = DataPicture::path(sprite);
        map.mapBonuses = m.at("mapBonuses").text(20);
        // Three components from 0 to 1. When the key is left out, the colour MapSO starts with
        // stays, as does its mapScene below.
        m.read("mapNameColor", map.mapNameColor, 0.0, 1.0);
        m.read("mapScene", map.mapScene);
        m.done();
        maps.push_back(std::move(map));
    }
    j.done();
    return maps;
}

const std::vector<game::MapSO>& MapList::standard() {
    static const std::vector<game::MapSO> maps = DataFile::parse("maps.json", fromJson);
    return maps;
}

}  // namespace content
