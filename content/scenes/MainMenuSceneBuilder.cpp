#include "content/scenes/MainMenuSceneBuilder.h"

#include "content/scenes/PostProcessProfile.h"
#include "content/ui/MainMenuCanvas.h"
#include "content/ui/ScreenFader.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/persistence/SaveManager.h"

namespace content {

void MainMenuSceneBuilder::build(engine::Scene& scene) {
    scene.createObject("SaveManager").addComponent<game::SaveManager>();

    // Placeholder backdrop until the front end brings its showroom: an evening sky.
    auto& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setRotation(engine::euler(-8.0f, 0.0f, 0.0f));
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.clearFlags = engine::Camera::ClearFlags::Sky;
    cam.skyTopColor = glm::vec4(0.10f, 0.16f, 0.34f, 1.0f);
    cam.skyHorizonColor = glm::vec4(0.93f, 0.55f, 0.32f, 1.0f);
    cam.skyGroundColor = glm::vec4(0.16f, 0.12f, 0.14f, 1.0f);
    cam.backgroundColor = cam.skyHorizonColor;

    MainMenuCanvas::build(scene);
    PostProcessProfile::addTo(scene);
    ScreenFader::build(scene);
}

}  // namespace content
