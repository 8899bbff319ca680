#pragma once

#include <string>

namespace content {

// A picture a data file names relative to the data folder, as the path an Image resolves; so
// the pictures come from wherever the data files do ($OVERTAKE_DATA_DIR or the installed copy included).
class DataPicture {
public:
    static std::string path(const std::string& name);
};

}  // namespace content
