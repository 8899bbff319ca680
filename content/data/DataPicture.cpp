/*
 * Places a picture name under the data folder, leaving an empty name empty.
 */
#include "content/data/DataPicture.h"

#include "content/data/DataFile.h"

namespace content {

std::string DataPicture::path(const std::string& name) {
    if (name.empty()) return name;
    return (DataFile::folder() / name).string();
}

}  // namespace content
