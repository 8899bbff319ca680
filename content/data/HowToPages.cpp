/*
 * Turns the list of help pages into menu entries in list order, with standard() parsing the file
 * on first use and returning that same vector afterwards.
 */
#include "content/data/HowToPages.h"

#include <string>

#include "content/data/DataFile.h"
#include "content/data/DataPicture.h"

namespace content {

std::vector<game::HowToMenuSO> HowToPages::fromJson(const DataValue& j) {
    std::vector<game::HowToMenuSO> pages;
    // The panel needs at least one page to show.
    for (const DataValue& p : j.at("pages").list(1, 100)) {
        game::HowToMenuSO page;
        page.mechanicName = p.at("mechanicName").text(200);
        page.mechanicDescription = p.at("mechanicDescription").text();
        std::string image;
        // Without a picture the name stays empty, and DataPicture::path hands it back empty
        // instead of the bare folder.
        p.read("mechanicImage", image);
        page.mechanicImage = DataPicture::path(image);
        p.done();
        pages.push_back(std::move(page));
    }
    j.done();
    return pages;
}

const std::vector<game::HowToMenuSO>& HowToPages::standard() {
    static const std::vector<game::HowToMenuSO> pages = DataFile::parse("howto.json", fromJson);
    return pages;
}

}  // namespace content
