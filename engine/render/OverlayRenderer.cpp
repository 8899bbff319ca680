/*
 * Turns widgets, texts and GUI commands into coloured triangles and blends them over the bound
 * target. Both public draws fill the same vertex and batch lists through quad(); flush() then
 * uploads the vertices, issues one draw per batch and empties the lists. Submission order is kept,
 * so later quads cover earlier ones. Batches hold bare texture pointers, so the textures looked up
 * by name and the font atlases are held in keepAlive_ until the flush is done.
 */
#include "engine/render/OverlayRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>

#include "engine/render/GpuCache.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Needs a current GL context. The buffer must be bound while the attribute pointers are set,
// because the vertex array records it with them; it gets its storage in flush().
OverlayRenderer::OverlayRenderer() {
    shader_ = std::make_unique<GlShader>("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment);
    flat_ = std::make_unique<GlShader>("overlay flat", shaders::kOverlayVertex, shaders::kOverlayFragment, "#define FLAT\n");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

OverlayRenderer::~OverlayRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void OverlayRenderer::quad(const Texture& texture, const Rect& r, const glm::vec2& uvMin, const glm::vec2& uvMax,
                           const glm::vec4& color) {
    // Returns before a batch is opened, so an invisible quad neither adds a draw nor splits a run
    // of quads that share a texture.
    if (r.width <= 0.0f || r.height <= 0.0f || color.a <= 0.0f) return;
    // A one-texel texture of full or empty channels (white, black) only keeps or drops the
    // colour's channels: done here, the pixels skip the texture read, which costs a software
    // rasteriser as much as the rest of the quad.
    const Texture* t = &texture;
    glm::vec4 c = color;
    if (const std::vector<uint8_t>& px = texture.pixels();
        texture.format() == Texture::Format::Rgba && texture.width() == 1 && texture.height() == 1 &&
        std::all_of(px.begin(), px.end(), [](uint8_t v) { return v == 0 || v == 255; })) {
        // A black texel (0, 0, 0, 255) turns the colour (1, 0.5, 0.2, 0.8) into (0, 0, 0, 0.8).
        for (int i = 0; i < 4; ++i)
            if (px[static_cast<size_t>(i)] == 0) c[i] = 0.0f;
        t = nullptr;
    }
    // Only neighbours in submission order share a batch. Two quads with texture A and then one
    // with B give batches of first 0, count 12 and first 12, count 6. Quads without a texture
    // match each other through the null pointer.
    if (batches_.empty() || batches_.back().texture != t) batches_.push_back({t, vertices_.size(), 0});
    const glm::vec2 a{r.x, r.y}, b{r.x + r.width, r.y + r.height};
    const Vertex v0{{a.x, a.y}, {uvMin.x, uvMin.y}, c}, v1{{b.x, a.y}, {uvMax.x, uvMin.y}, c},
        v2{{b.x, b.y}, {uvMax.x, uvMax.y}, c}, v3{{a.x, b.y}, {uvMin.x, uvMax.y}, c};
    vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
    batches_.back().count += 6;
}

void OverlayRenderer::text(const UiDrawList::Item& item) {
    const Text& t = *item.text;
    // A text faded out (the touch buttons' labels, hidden on a desktop) is not laid out at all: its
    // glyphs would be drawn into an atlas for nothing.
    if (t.text().empty() || item.fontPixels <= 0.0f || item.color.a <= 0.0f) return;
    // Without wrapping the rect's width stays out of the cache key, so resizing the rect does not
    // force a new layout.
    const float maxWidth = t.wrap() ? item.rect.width : 0.0f;
    TextCache& c = texts_[&t];
    // A lastUsed of 0 marks an entry just created, since drawUi() raises frame_ to at least 1
    // before any text gets here. The key is only an address, so the contents are compared too.
    if (c.lastUsed == 0 || c.text != t.text() || c.pixels != item.fontPixels || c.maxWidth != maxWidth || c.bold != t.bold()) {
        c.text = t.text();
        c.pixels = item.fontPixels;
        c.maxWidth = maxWidth;
        c.bold = t.bold();
        Font::defaultFont(t.bold()).layout(t.text(), item.fontPixels, maxWidth, c.layout);
    }
    c.lastUsed = frame_;
    const Font::Layout& l = c.layout;
    if (!l.atlas) return;
    keepAlive_.push_back(l.atlas);
    const Rect& r = item.rect;
    const float h = Text::horizontalOf(t.alignment()), v = Text::verticalOf(t.alignment());
    const float top = std::round(r.y + (r.height - l.height) * v);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Font::Line& line = l.lines[i];
        const float left = std::round(r.x + (r.width - line.width) * h);
        const float y = top + l.lineHeight * static_cast<float>(i);
        for (const Font::Quad& q : line.quads)
            quad(*l.atlas, Rect{left + q.min.x, y + q.min.y, q.max.x - q.min.x, q.max.y - q.min.y}, q.uvMin, q.uvMax,
                 item.color);
    }
}

void OverlayRenderer::drawUi(GpuCache& cache, RenderStats& stats, int width, int height) {
    ++frame_;
    UiDrawList::collect(items_);
    for (const auto& item : items_) {
        if (item.image) {
            const Image& img = *item.image;
            std::shared_ptr<Texture> tex = img.sprite().empty() ? nullptr : TextureLibrary::find(img.sprite());
            if (tex) keepAlive_.push_back(tex);
            const Texture& t = tex ? *tex : *Texture::white();
            Rect r = item.rect;
            glm::vec2 uvMax{1.0f, 1.0f};
            // The fill crops from the right instead of squeezing: at 0.25 an image 200 wide
            // becomes 50 wide and shows u from 0 to 0.25.
            if (img.filled()) {
                r.width *= img.fillAmount();
                uvMax.x = img.fillAmount();
            }
            quad(t, r, {0.0f, 0.0f}, uvMax, item.color);
        } else if (item.text) {
            text(item);
        }
    }
    // The keyboard's and pad's focus: a bright frame round the focused button.
    UiSystem& ui = UiSystem::current();
    if (auto focus = ui.navigation().focusRect()) {
        const Rect r = *focus;
        // The frame grows with the screen: a height of 1080 gives 4.5, rounded to 5, and heights
        // up to 720 give the minimum of 3.
        const float w = std::max(3.0f, std::round(static_cast<float>(ui.screenHeight()) / 240.0f));
        const glm::vec4 c{1.0f, 0.84f, 0.25f, 1.0f};
        const Texture& white = *Texture::white();
        // The top and bottom bars reach over the corners and the side bars stop short of them, so
        // no pixel is covered twice.
        quad(white, Rect{r.x - w, r.y - w, r.width + 2 * w, w}, {0, 0}, {1, 1}, c);
        quad(white, Rect{r.x - w, r.y + r.height, r.width + 2 * w, w}, {0, 0}, {1, 1}, c);
        quad(white, Rect{r.x - w, r.y, w, r.height}, {0, 0}, {1, 1}, c);
        quad(white, Rect{r.x + r.width, r.y, w, r.height}, {0, 0}, {1, 1}, c);
    }
    // Drops layouts unused for more than 120 frames, including those of texts that no longer
    // exist. At frame 240 an entry last used at 119 goes and one used at 120 stays.
    if (frame_ % 120 == 0)
        for (auto it = texts_.begin(); it != texts_.end();)
            it = frame_ - it->second.lastUsed > 120 ? texts_.erase(it) : std::next(it);
    flush(cache, stats, width, height);
}

void OverlayRenderer::drawGui(GpuCache& cache, RenderStats& stats, int width, int height) {
    Gui::commands(guiCommands_);
    for (const Gui::Command& c : guiCommands_) {
        std::shared_ptr<Texture> tex = c.texture.empty() ? nullptr : TextureLibrary::find(c.texture);
        if (tex) keepAlive_.push_back(tex);
        quad(tex ? *tex : *Texture::white(), c.rect, {0.0f, 0.0f}, {1.0f, 1.0f}, c.color);
    }
    flush(cache, stats, width, height);
}

void OverlayRenderer::flush(GpuCache& cache, RenderStats& stats, int width, int height) {
    if (!vertices_.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
        // 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const size_t bytes = vertices_.size() * sizeof(Vertex);
        // Growth at least doubles, so a slowly growing UI does not resize each frame. Respecifying
        // the storage with null lets the driver hand out fresh memory instead of waiting for draws
        // that still read the old.
        if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
        // Widgets and pointers use the Screen's units; they are stretched over the whole target.
        const glm::vec2 screen(static_cast<float>(Screen::width() > 0 ? Screen::width() : width),
                               static_cast<float>(Screen::height() > 0 ? Screen::height() : height));
        // Uniforms belong to one program, so both need the screen size. The textured shader comes
        // last, to match the starting value of `bound` below.
        flat_->use();
        flat_->set("uScreen", screen);
        shader_->use();
        shader_->set("uScreen", screen);
        shader_->set("uTex", 0);
        glActiveTexture(GL_TEXTURE0);
        const GlShader* bound = shader_.get();
        for (const Batch& b : batches_) {
            const GlShader* wanted = b.texture ? shader_.get() : flat_.get();
            if (wanted != bound) {
                wanted->use();
                bound = wanted;
            }
            if (b.texture) glBindTexture(GL_TEXTURE_2D, cache.texture(*b.texture));
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
            ++stats.uiDrawCalls;
        }
        // Only blending and the vertex array are put back: the depth test, depth writes and
        // culling remain off after a flush that drew something.
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    vertices_.clear();
    batches_.clear();
    keepAlive_.clear();
}

}  // namespace engine
