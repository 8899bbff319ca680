/*
 * Assembles the options panel and wires it to the options component that suits the menu it opens
 * from. The widgets are built first, then their captions and the back button are handed to the
 * component, and the click handlers call its methods. The sound and keys page is built under the
 * same root and opened by its own button. The panel is switched off at the end.
 */
#include "content/ui/OptionsPanel.h"

#include "content/ui/AudioControlsPanel.h"
#include "content/ui/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioControlsMenu.h"
#include "game/frontend/MainMenuOptions.h"
#include "game/frontend/OptionsMenu.h"

namespace content {

game::OptionsMenuMaster& OptionsPanel::build(engine::GameObject& parent, Kind kind, engine::GameObject* previousMenu) {
    using W = MenuWidgets;
    auto& root = W::screen(parent, "OptionsMenuUI");
    auto& box = W::node(root, "OptionsBox");
    W::place(box, glm::vec2(0.5f), glm::vec2(0, 0), glm::vec2(460, 480));
    W::panel(box, glm::vec4(0.06f, 0.08f, 0.11f, 0.92f));
    auto& title = W::node(box, "OptionsTitle");
    W::place(title, glm::vec2(0.5f, 1.0f), glm::vec2(0, -24), glm::vec2(420, 60));
    W::label(title, "OPTIONS", 40, engine::TextAnchor::MiddleCenter, W::kAccent);

    // Both kinds are handled through the shared base class. The cast gives the two branches a
    // common type, as a conditional expression cannot pick between two unrelated derived
    // references.
    game::OptionsMenuMaster& options = kind == Kind::MainMenu
                                           ? static_cast<game::OptionsMenuMaster&>(root.addComponent<game::MainMenuOptions>())
                                           : root.addComponent<game::OptionsMenu>();
    // The captions are the switches' labels; they start as a fresh save would show them.
    engine::Button& bloom = W::button(box, "BloomButton", "Bloom: Off", glm::vec2(0, 90));
    engine::Button& vignette = W::button(box, "VignetteButton", "Vinette: Off", glm::vec2(0, 10));
    engine::Button& audio = W::button(box, "AudioControlsButton", "Sound & Keys", glm::vec2(0, -70));
    engine::Button& back = W::button(box, "BackButton", "BACK", glm::vec2(0, -170), glm::vec2(220, 56));
    // The component writes each switch's state straight onto the button's caption, so no separate
    // label is needed.
    options.bloomOnOffText = &W::captionOf(bloom);
    options.vignetteOnOffText = &W::captionOf(vignette);
    back.gameObject().addComponent<engine::CancelButton>();
    options.previousMenu = previousMenu;
    options.backButton = &back;
    game::OptionsMenuMaster* o = &options;
    bloom.onClick.addPersistentListener([o] { o->ConfigureBloom(1); }, o);
    vignette.onClick.addPersistentListener([o] { o->ConfigureVignette(1); }, o);
    back.onClick.addPersistentListener([o] { o->BackButton(); }, o);
    game::AudioControlsMenu* page = &AudioControlsPanel::build(root, box);
    audio.onClick.addPersistentListener([page] { page->Open(); }, page);
    // Kept last so that every field and handler is in place before the panel is first opened.
    root.setActive(false);
    return options;
}

}  // namespace content
