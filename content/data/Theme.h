#pragma once

#include <array>
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace content {

class DataValue;

// The look of one map: the colours of road, verge, terrain and props by day and by night, and
// which props line the road how densely. Read from content/data/themes.json.
class Theme {
public:
    enum class Kind { City, Suburb, Forest, Beach };
    enum class Lighting { Day, Night };

    static const Theme& get(Kind kind);
    // The four themes in Kind order; throws DataError naming the key for a wrong value.
    static std::array<Theme, 4> fromJson(const DataValue& all);
    static const char* kindName(Kind kind);

    Kind kind() const { return kind_; }
    // A named colour of the palette for that lighting; magenta when the palette lacks it, so a
    // missing entry shows at once.
    glm::vec3 color(Lighting lighting, const std::string& slot) const;
    // Props per environment piece and side of the road (fractions give "one in so many pieces").
    float density(const std::string& prop) const;
    const std::string& vergeKind() const { return vergeKind_; }
    bool hasSea() const { return sea_; }

private:
    Kind kind_ = Kind::Forest;
    std::map<std::string, glm::vec3> day_;
    std::map<std::string, glm::vec3> night_;
    std::map<std::string, float> props_;
    std::string vergeKind_ = "grass";
    bool sea_ = false;
};

}  // namespace content
