#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiNavigation.h"

namespace engine {

class Canvas;

// The engine's UI state: the live canvases, the screen size, the pointer event system and the
// GUI pass's draw list. Reached with Engine::current().ensureSystem<UiSystem>() (or current()).
class UiSystem : public EngineSystem {
public:
    static UiSystem& current();

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int width, int height);

    EventSystem& eventSystem() { return events_; }
    UiNavigation& navigation() { return navigation_; }

    // Root canvases that are active and enabled, in draw order (sortingOrder, then creation).
    std::vector<Canvas*> canvases() const;
    void canvases(std::vector<Canvas*>& out) const;  // into out, reusing its storage
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

    // The GUI pass of this frame (cleared at the start of each frame).
    std::vector<Gui::Command>& guiCommands() { return gui_; }
    Gui::State& guiState() { return guiState_; }

    void beginFrame() override;
    void sceneUnloaded() override;

private:
    int width_ = 1280;
    int height_ = 720;
    EventSystem events_;
    UiNavigation navigation_;
    std::vector<Canvas*> canvases_;
    std::vector<Gui::Command> gui_;
    Gui::State guiState_;
};

}  // namespace engine
