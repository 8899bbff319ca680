/*
 * Registers a black texture under a fixed name, then creates the fader that refers to it by that
 * name, so the name is known before the component needs it.
 */
#include "content/ui/ScreenFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "game/flow/UIScreenFading.h"

namespace content {

game::UIScreenFading& ScreenFader::build(engine::Scene& scene) {
    engine::TextureLibrary::add(kTexture, engine::Texture::black());
    auto& fader = scene.createObject("UIScreenFading").addComponent<game::UIScreenFading>();
    fader.fadingTexture = kTexture;
    return fader;
}

}  // namespace content
