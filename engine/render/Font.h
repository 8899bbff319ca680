#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

// A TrueType font (stb_truetype) baked into glyph atlases on demand, one per size step, each
// a coverage texture; a glyph is drawn into its atlas the first time a text uses it. Sizes are em sizes in pixels, as UI texts give
// them. Covers Latin-1 and common punctuation.
class Font {
public:
    struct Quad {
        glm::vec2 min, max;      // pixels, relative to the line's left end and top
        glm::vec2 uvMin, uvMax;  // in the atlas, v = 0 at the top row
    };
    struct Line {
        std::vector<Quad> quads;
        float width = 0.0f;
    };
    struct Layout {
        std::vector<Line> lines;
        float lineHeight = 0.0f;
        float width = 0.0f;   // of the widest line
        float height = 0.0f;  // of all lines
        std::shared_ptr<Texture> atlas;
    };

    explicit Font(const std::string& path);  // throws std::runtime_error when it cannot be read
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans (fonts-dejavu-core), regular or bold.
    static Font& defaultFont(bool bold = false);
    static const char* defaultPath(bool bold = false);

    // Lines of glyphs; with maxWidth > 0 lines break at spaces to stay within it.
    Layout layout(std::string_view utf8, float pixelSize, float maxWidth = 0.0f);
    // The same into `out`, refilling its lines in place: laying out a text that changes every
    // frame (a display's numbers) again takes no new memory.
    void layout(std::string_view utf8, float pixelSize, float maxWidth, Layout& out);
    float lineHeight(float pixelSize) const;
    float ascent(float pixelSize) const;

private:
    struct Atlas;
    Atlas& atlasFor(float pixelSize);
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
