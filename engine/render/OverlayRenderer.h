#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"
#include "engine/render/GlShader.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GpuCache;
class Texture;
struct RenderStats;

// Draws in screen pixels over the finished picture: the widgets of the UI (images with their
// fill, texts, buttons through their tinted graphics), and the GUI pass's textures.
class OverlayRenderer {
public:
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    void drawUi(GpuCache& cache, RenderStats& stats, int width, int height);
    void drawGui(GpuCache& cache, RenderStats& stats, int width, int height);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        const Texture* texture;  // none: the colour alone
        size_t first;
        size_t count;
    };
    struct TextCache {
        std::string text;
        float pixels = 0.0f;
        float maxWidth = 0.0f;
        bool bold = false;
        Font::Layout layout;
        uint64_t lastUsed = 0;
    };

    void quad(const Texture& texture, const Rect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
              const glm::vec4& color);
    void text(const UiDrawList::Item& item);
    void flush(GpuCache& cache, RenderStats& stats, int width, int height);

    std::unique_ptr<GlShader> shader_;
    std::unique_ptr<GlShader> flat_;  // for quads without a texture
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::shared_ptr<Texture>> keepAlive_;
    std::vector<UiDrawList::Item> items_;
    std::vector<Gui::Command> guiCommands_;
    std::unordered_map<const void*, TextCache> texts_;
    uint64_t frame_ = 0;
};

}  // namespace engine
