// libFuzzer target for the data file loaders (tuning, cars, maps, help pages, themes): any bytes
// must either be refused with a DataError or load, never crash, hang, read out of bounds or let
// another exception through. The seeds are the shipped files.
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "content/data/CarCatalog.h"
#include "content/data/DataError.h"
#include "content/data/DataValue.h"
#include "content/data/HowToPages.h"
#include "content/data/MapList.h"
#include "content/data/Theme.h"
#include "content/data/Tuning.h"

namespace {

template <class Load>
void tryLoad(const char* file, const nlohmann::json& j, Load load) {
    try {
        load(content::DataValue(file, j));
    } catch (const content::DataError&) {
        // the clean refusal
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    tryLoad("tuning.json", j, content::Tuning::fromJson);
    tryLoad("cars.json", j, content::CarCatalog::fromJson);
    tryLoad("maps.json", j, content::MapList::fromJson);
    tryLoad("howto.json", j, content::HowToPages::fromJson);
    tryLoad("themes.json", j, content::Theme::fromJson);
    return 0;
}
