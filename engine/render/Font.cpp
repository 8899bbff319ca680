#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {

namespace {

constexpr int kSizeSteps[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
struct Range {
    int first;
    int count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2010, 0x35}, {0x20AC, 1}, {0x2190, 4}};

// Every glyph's place in the atlas of one size: the smallest square side, from 256 up, that holds
// every glyph of the ranges, packed range after range as stb_truetype's own baking packs them. The
// places are kept and a glyph is drawn into its place only when a text first uses it, so an atlas
// costs the glyphs drawn, not all of them, and each glyph comes out where the full bake puts it.
struct Placement {
    int side = 0;                   // 0 if none up to 4096 holds them
    std::vector<stbrp_rect> rects;  // range after range, a code point after another
};

Placement placeGlyphs(const stbtt_fontinfo& info, int step, int oversample) {
    size_t total = 0;
    for (const Range& r : kRanges) total += static_cast<size_t>(r.count);
    Placement out;
    out.rects.resize(total);
    for (int dim = 256; dim <= 4096; dim *= 2) {
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, nullptr, dim, dim, 0, 1, nullptr)) continue;
        stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversample), 1);
        bool fits = true;
        size_t at = 0;
        for (const Range& r : kRanges) {
            stbtt_pack_range range{};
            range.font_size = STBTT_POINT_SIZE(static_cast<float>(step));
            range.first_unicode_codepoint_in_range = r.first;
            range.num_chars = r.count;
            stbrp_rect* rects = &out.rects[at];
            const int n = stbtt_PackFontRangesGatherRects(&pc, &info, &range, 1, rects);
            stbtt_PackFontRangesPackRects(&pc, rects, n);
            for (int i = 0; i < n && fits; ++i) fits = rects[i].was_packed != 0;
            if (!fits) break;
            at += static_cast<size_t>(r.count);
        }
        stbtt_PackEnd(&pc);
        if (fits) {
            out.side = dim;
            return out;
        }
    }
    out.rects.clear();
    return out;
}

// The next code point of a UTF-8 string; malformed bytes read as '?'.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return '?';
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

struct Font::Info {
    stbtt_fontinfo font{};
    int ascent = 0, descent = 0, lineGap = 0;
};

struct Font::Atlas {
    int size = 0;
    int oversample = 1;
    std::shared_ptr<Texture> texture;
    std::vector<stbrp_rect> places;              // every glyph's, range after range
    std::map<uint32_t, stbtt_packedchar> chars;  // the glyphs drawn so far

    // The glyph of a code point, drawn into its place first if no text used it before (`drawn` is
    // then set); code points outside the ranges show as '?'.
    const stbtt_packedchar* glyph(const stbtt_fontinfo& font, uint32_t cp, bool& drawn);
};

Font::Font(const std::string& path) : info_(std::make_unique<Info>()) {
    // Read whole: a byte at a time through a stream iterator costs milliseconds for a font this size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read font " + path);
    const std::streamoff size = in.tellg();
    if (size > 0) {
        data_.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(data_.data()), size)) data_.clear();
    }
    if (data_.empty() || !stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        throw std::runtime_error("not a font: " + path);
    stbtt_GetFontVMetrics(&info_->font, &info_->ascent, &info_->descent, &info_->lineGap);
}

Font::~Font() = default;

const char* Font::defaultPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font& Font::defaultFont(bool bold) {
    static std::mutex mutex;
    static std::unique_ptr<Font> fonts[2];
    std::lock_guard lock(mutex);
    auto& f = fonts[bold ? 1 : 0];
    if (!f) f = std::make_unique<Font>(defaultPath(bold));
    return *f;
}

float Font::lineHeight(float pixelSize) const {
    const float s = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    return static_cast<float>(info_->ascent - info_->descent + info_->lineGap) * s;
}

float Font::ascent(float pixelSize) const {
    return static_cast<float>(info_->ascent) * stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
}

Font::Atlas& Font::atlasFor(float pixelSize) {
    int step = kSizeSteps[std::size(kSizeSteps) - 1];
    for (int s : kSizeSteps)
        if (static_cast<float>(s) >= pixelSize) {
            step = s;
            break;
        }
    for (auto& a : atlases_)
        if (a->size == step) return *a;

    auto atlas = std::make_unique<Atlas>();
    atlas->size = step;
    atlas->oversample = step <= 32 ? 2 : 1;
    Placement placed = placeGlyphs(info_->font, step, atlas->oversample);
    if (placed.side == 0) throw std::runtime_error("font atlas too large");
    const size_t side = static_cast<size_t>(placed.side);
    atlas->texture = std::make_shared<Texture>(placed.side, placed.side, std::vector<uint8_t>(side * side, 0),
                                               Texture::Format::Coverage);
    atlas->texture->filter = Texture::Filter::Linear;
    atlas->places = std::move(placed.rects);
    atlases_.push_back(std::move(atlas));
    return *atlases_.back();
}

const stbtt_packedchar* Font::Atlas::glyph(const stbtt_fontinfo& font, uint32_t cp, bool& drawn) {
    if (auto it = chars.find(cp); it != chars.end()) return &it->second;
    size_t at = 0;
    for (const Range& r : kRanges) {
        if (cp < static_cast<uint32_t>(r.first) || cp >= static_cast<uint32_t>(r.first + r.count)) {
            at += static_cast<size_t>(r.count);
            continue;
        }
        const int k = static_cast<int>(cp) - r.first;
        stbrp_rect place = places[at + static_cast<size_t>(k)];
        if (place.w == 0 && place.h == 0) {
            // A second code point the font lacks: it shares the box drawn for the range's first.
            for (int j = 0; j < k; ++j)
                if (stbtt_FindGlyphIndex(&font, r.first + j) == 0)
                    return &chars.emplace(cp, *glyph(font, static_cast<uint32_t>(r.first + j), drawn)).first->second;
            break;
        }
        // Drawing into packed places needs no packer; stbtt_PackBegin would also clear the atlas.
        stbtt_pack_context pc{};
        pc.width = pc.stride_in_bytes = texture->width();
        pc.height = texture->height();
        pc.padding = 1;
        pc.h_oversample = static_cast<unsigned>(oversample);
        pc.v_oversample = 1;
        pc.pixels = texture->editPixels().data();
        int codepoint = static_cast<int>(cp);
        stbtt_packedchar pchar{};
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
        range.array_of_unicode_codepoints = &codepoint;
        range.num_chars = 1;
        range.chardata_for_range = &pchar;
        range.h_oversample = static_cast<unsigned char>(oversample);
        range.v_oversample = 1;
        if (!stbtt_PackFontRangesRenderIntoRects(&pc, &font, &range, 1, &place)) break;
        drawn = true;
        return &chars.emplace(cp, pchar).first->second;
    }
    return cp == '?' ? nullptr : glyph(font, '?', drawn);
}

Font::Layout Font::layout(std::string_view utf8, float pixelSize, float maxWidth) {
    Layout out;
    layout(utf8, pixelSize, maxWidth, out);
    return out;
}

void Font::layout(std::string_view utf8, float pixelSize, float maxWidth, Layout& out) {
    out.width = out.height = out.lineHeight = 0.0f;
    if (pixelSize <= 0.0f) {
        out.lines.clear();
        out.atlas.reset();
        return;
    }
    Atlas& atlas = atlasFor(pixelSize);
    out.atlas = atlas.texture;
    out.lineHeight = lineHeight(pixelSize);
    const float scale = pixelSize / static_cast<float>(atlas.size);
    const float base = ascent(pixelSize);
    const float dim = static_cast<float>(atlas.texture->width());

    struct Glyph {
        uint32_t cp;
        const stbtt_packedchar* pc;
    };
    bool drawn = false;
    auto glyphOf = [&](uint32_t cp) { return atlas.glyph(info_->font, cp, drawn); };
    auto advanceOf = [&](const stbtt_packedchar* pc) { return pc->xadvance * scale; };

    // Split into paragraphs (runs of the glyph list, each ending where the next begins), then
    // words, then place words on lines.
    static thread_local std::vector<Glyph> glyphs;
    static thread_local std::vector<size_t> paragraphEnds;
    glyphs.clear();
    paragraphEnds.clear();
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = nextCodepoint(utf8, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            paragraphEnds.push_back(glyphs.size());
            continue;
        }
        glyphs.push_back({cp == '\t' ? uint32_t(' ') : cp, glyphOf(cp == '\t' ? ' ' : cp)});
    }
    paragraphEnds.push_back(glyphs.size());

    size_t lines = 0;
    auto emitLine = [&](size_t from, size_t to) {
        if (lines == out.lines.size()) out.lines.emplace_back();
        Line& line = out.lines[lines++];
        line.quads.clear();
        float x = 0.0f;
        // Trailing spaces do not count toward the width (they would push centred text left).
        size_t end = to;
        while (end > from && glyphs[end - 1].cp == ' ') --end;
        for (size_t k = from; k < end; ++k) {
            const stbtt_packedchar* pc = glyphs[k].pc;
            if (glyphs[k].cp != ' ') {
                Quad q;
                q.min = {x + pc->xoff * scale, base + pc->yoff * scale};
                q.max = {x + pc->xoff2 * scale, base + pc->yoff2 * scale};
                q.uvMin = {static_cast<float>(pc->x0) / dim, static_cast<float>(pc->y0) / dim};
                q.uvMax = {static_cast<float>(pc->x1) / dim, static_cast<float>(pc->y1) / dim};
                line.quads.push_back(q);
            }
            x += advanceOf(pc);
        }
        line.width = x;
        out.width = std::max(out.width, x);
    };

    size_t begin = 0;
    for (const size_t end : paragraphEnds) {
        if (maxWidth <= 0.0f) {
            emitLine(begin, end);
            begin = end;
            continue;
        }
        size_t lineStart = begin;
        float lineWidth = 0.0f;
        size_t i = begin;
        while (i < end) {
            // One word with the spaces before it.
            size_t j = i;
            float w = 0.0f;
            while (j < end && glyphs[j].cp == ' ') w += advanceOf(glyphs[j++].pc);
            float wordW = 0.0f;
            while (j < end && glyphs[j].cp != ' ') wordW += advanceOf(glyphs[j++].pc);
            if (lineWidth + w + wordW > maxWidth && i > lineStart) {
                emitLine(lineStart, i);
                // Drop the spaces at the break.
                while (i < end && glyphs[i].cp == ' ') ++i;
                lineStart = i;
                lineWidth = 0.0f;
                continue;
            }
            lineWidth += w + wordW;
            i = j;
        }
        emitLine(lineStart, end);
        begin = end;
    }
    out.lines.resize(lines);
    out.height = out.lineHeight * static_cast<float>(lines);
    if (drawn) atlas.texture->markChanged();
}

}  // namespace engine
