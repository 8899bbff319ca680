#include "content/data/HowToPages.h"

#include <stdexcept>
#include <string>

#include "content/data/DataFile.h"
#include "content/data/DataPicture.h"

namespace content {

std::vector<game::HowToMenuSO> HowToPages::fromJson(const nlohmann::json& j) {
    std::vector<game::HowToMenuSO> pages;
    for (const auto& p : j.at("pages")) {
        game::HowToMenuSO page;
        page.mechanicName = p.at("mechanicName").get<std::string>();
        page.mechanicDescription = p.at("mechanicDescription").get<std::string>();
        page.mechanicImage = DataPicture::path(p.value("mechanicImage", std::string()));
        pages.push_back(std::move(page));
    }
    // The panel needs at least one page to show.
    if (pages.empty()) throw std::runtime_error("howto: no pages");
    return pages;
}

const std::vector<game::HowToMenuSO>& HowToPages::standard() {
    static const std::vector<game::HowToMenuSO> pages = DataFile::parse("howto.json", fromJson);
    return pages;
}

}  // namespace content
