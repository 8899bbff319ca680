/*
 * Boots the engine headless on a data folder of its own, starts a run and gives tests the player's
 * car to drive and measure. The constructor depends on its order: the folder exists before its
 * path goes to prepare, a tuning's scene is registered before startRun names it, and the car is
 * looked up once the run has started. Afterwards time moves only through frames, in fixed steps of
 * kFrame. A missing car or a countdown that does not end throws from the constructor.
 */
#include "support/DriveRig.h"

#include <stdexcept>
#include <unistd.h>

#include "app/GameBoot.h"
#include "content/scenes/DrivingSceneBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameManager.h"
#include "game/world/ObjectPoolingMaster.h"

namespace testsupport {

namespace {
std::filesystem::path freshDataDir() {
    static int n = 0;
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for rigs within one process: the second rig of process 4321 gets overtake-drive-4321-2.
    auto dir = std::filesystem::temp_directory_path() /
               ("overtake-drive-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

DriveRig::DriveRig(const Options& options) : dataDir_(freshDataDir()) {
    engine::Application::setHeadless(true);
    app::CommonOptions common;
    common.dataDir = dataDir_.string();
    common.network = options.network;
    app::GameBoot::prepare(engine_, common);
    std::string scene = options.scene;
    if (options.tuning) {
        // The lambda captures this copy by value, so the scene can be built without reaching back
        // into the caller's options.
        const content::Tuning tuning = *options.tuning;
        scene = "TuningProbeScene";
        engine_.scenes().registerScene(90, scene, [tuning](engine::Scene& s) {
            content::DrivingSceneBuilder::build(s, content::Theme::Kind::Forest, tuning);
        });
    }
    engine::Random::initState(options.run.seed);
    app::GameBoot::startRun(engine_, options.run, scene);
    if (!options.traffic)
        if (auto* pool = game::ObjectPoolingMaster::Instance) pool->setEnabled(false);
    car_ = engine::GameObject::findWithTag("Player");
    if (!car_) throw std::runtime_error("no player car in " + scene);
    body_ = car_->getComponent<engine::Rigidbody>();
    if (options.live && !untilLive()) throw std::runtime_error("the run in " + scene + " never went live");
}

DriveRig::~DriveRig() {
    engine::Application::clearDataDirOverride();
    // With an error_code a failed removal is ignored; the throwing overload would end the program
    // from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void DriveRig::frames(long n) {
    for (long i = 0; i < n; ++i) engine_.frame(kFrame);
}

bool DriveRig::untilLive(double limit) {
    const game::GameManager* run = game::GameManager::Instance;
    if (!run) return false;
    // The flag is tested before each frame, so a run already released costs no frames; the default
    // limit of 10 seconds allows 600.
    for (long i = 0; i < static_cast<long>(limit / kFrame) && !run->gameIsResumed; ++i) frames(1);
    return run->gameIsResumed;
}

double DriveRig::time() const { return engine_.gameTime(); }

void DriveRig::gas(float v) { engine::InputSystem::current().setAxisOverride("Vertical", v); }
void DriveRig::steer(float v) { engine::InputSystem::current().setAxisOverride("Horizontal", v); }

float DriveRig::speed() const { return glm::length(body_->velocity()); }
glm::vec3 DriveRig::position() const { return car_->transform().position(); }
glm::vec3 DriveRig::up() const { return car_->transform().up(); }
glm::vec3 DriveRig::forward() const { return car_->transform().forward(); }

}  // namespace testsupport
