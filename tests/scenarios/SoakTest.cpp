// An hour of the live game, headless, from the title: the autopilot drives, with bursts of random
// steering and pedals of its own (seeded); every end of a run is followed by a restart, a run that
// goes on too long is restarted from the pause menu, and every tenth run goes back through the
// menus (title, main menu, showroom, map screen, play). Throughout: no error in the log, no NaN
// in any transform, every pool within its size, and the resident memory after the first minute
// flat (under AddressSanitizer, the heap in use). Labelled "soak" in CTest; it takes minutes, so the ordinary suite leaves it out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(OVERTAKE_SANITIZED)
// The sanitizer runtime's own (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/GameBoot.h"
#include "app/Options.h"
#include "content/scenes/Autopilot.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameManager.h"
#include "game/world/ObjectPoolingMaster.h"
#include "game/world/RoadSpawner.h"
#include "support/TempDataDir.h"

namespace scenarios_soak_test {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kHour = 3600.0;
constexpr double kSettled = 60.0;       // memory is measured from here on
constexpr double kLongestRun = 240.0;   // a run still going after this is restarted from the pause menu
constexpr size_t kMostRoadPieces = 40;  // the road keeps a few pieces ahead and behind, never its history
constexpr long kMemorySlack = 2L << 20;
constexpr double kCheckEvery = 2.0;      // seconds; a NaN or an overfull pool stays to be seen

// Resident memory in bytes, from /proc/self/statm. Under AddressSanitizer resident memory also
// holds its shadow, the freed blocks it keeps back to catch late uses and size classes it never
// gives back, and climbs several megabytes over the hour with nothing leaking; there the heap in
// use, as its allocator counts it, stands in.
long memoryInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(OVERTAKE_SANITIZED)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
#endif
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

class Soak {
public:
    Soak() : dice_(20260101u) {
        app::GameBoot::prepare(engine_, app::CommonOptions{dir_.path().string(), "none"});
        engine::Random::initState(7);
        engine_.scenes().loadNow(app::GameBoot::titleScene());
        log_.emplace();
    }

    void run() {
        walkTheMenus();
        while (now_ < kHour && !::testing::Test::HasFatalFailure()) {
            drive();
            if (now_ - lastCheck_ >= kCheckEvery) check();
        }
        check();
    }

    int runs() const { return runs_; }
    int menuWalks() const { return walks_; }
    int bursts() const { return bursts_; }
    long memoryAtOneMinute() const { return settledMemory_; }
    long memoryMost() const { return mostMemory_; }
    long memoryLeast() const { return leastMemory_; }

private:
    void frames(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) {
            engine_.frame(kFrame);
            now_ += kFrame;
        }
    }
    void click(const char* name) {
        ASSERT_TRUE(engine::EventSystem::current().click(name)) << name << " at " << now_ << " s";
        frames(0.2);
    }
    bool inRun() const { return engine::SceneManager::activeScene().name() != "MainMenuScene"; }

    // Title, main menu, showroom, map screen, and into a run, looking at a few choices on the way;
    // the road alternates between one-way and two-way from walk to walk.
    void walkTheMenus() {
        ++walks_;
        frames(0.5);
        engine::InputSystem::current().tapKey("return");
        frames(0.5);
        for (const char* b : {"PlayButton", "CarNextButton", "CarPrevButton", "NextButton", "MapNextButton",
                              "MapPrevButton", "ConditionNextButton", "DayTimeNextButton", "MapPlayButton"})
            click(b);
        for (int i = 0; i < 300 && !inRun(); ++i) frames(0.1);
        ASSERT_TRUE(inRun()) << "the map screen's Play leads into a run";
        startRun();
    }

    void startRun() {
        frames(0.1);
        content::Autopilot::addTo(engine::SceneManager::activeScene());
        runStart_ = now_;
        burstEnd_ = -1.0;
    }

    // A frame of the run: the autopilot, now and then a burst of random keys instead, and what
    // follows the end of a run.
    void drive() {
        auto& input = engine::InputSystem::current();
        if (burstEnd_ >= 0.0 && now_ >= burstEnd_) {
            input.clearAxisOverride("Vertical");
            input.clearAxisOverride("Horizontal");
            if (auto* pilot = autopilot()) pilot->setEnabled(true);
            burstEnd_ = -1.0;
        } else if (burstEnd_ < 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(dice_) < kFrame / 8.0) {
            // About one burst every 8 s, of 0.2 to 1.5 s, each axis -1, 0 or 1.
            if (auto* pilot = autopilot()) pilot->setEnabled(false);
            std::uniform_int_distribution<int> key(-1, 1);
            input.setAxisOverride("Vertical", static_cast<float>(key(dice_)));
            input.setAxisOverride("Horizontal", static_cast<float>(key(dice_)));
            burstEnd_ = now_ + std::uniform_real_distribution<double>(0.2, 1.5)(dice_);
            ++bursts_;
        }
        frames(kFrame);
        const game::GameManager* manager = game::GameManager::Instance;
        if (manager && manager->gameHasEnded) {
            frames(2.5);  // the crash menu comes 2 s after the end
            endRun("CrashMenu/RestartButton", "CrashMenu/MainMenuButton");
        } else if (now_ - runStart_ > kLongestRun) {
            click("PauseButton");
            endRun("PauseMenu/RestartButton", "PauseMenu/MainMenuButton");
        }
    }

    void endRun(const char* restart, const char* mainMenu) {
        auto& input = engine::InputSystem::current();
        input.clearAxisOverride("Vertical");
        input.clearAxisOverride("Horizontal");
        ++runs_;
        if (runs_ % 10 == 0) {
            click(mainMenu);
            for (int i = 0; i < 100 && inRun(); ++i) frames(0.1);
            ASSERT_FALSE(inRun()) << "the main menu button leads back to the title";
            frames(0.5);
            walkTheMenus();
            return;
        }
        click(restart);
        for (int i = 0; i < 50 && autopilot(); ++i) frames(0.1);  // the scene loads afresh
        ASSERT_TRUE(inRun());
        startRun();
    }

    static content::Autopilot* autopilot() {
        engine::GameObject* g = engine::GameObject::find("Autopilot");
        return g ? g->getComponent<content::Autopilot>() : nullptr;
    }

    void check() {
        lastCheck_ = now_;
        for (const engine::Debug::Line& line : log_->lines())
            EXPECT_NE(line.level, engine::Debug::Level::Error) << "at " << now_ << " s: " << line.text;
        log_.reset();  // a fresh log, so a long run does not keep every line
        log_.emplace();

        for (engine::GameObject* root : engine::GameObject::loadedRoots()) checkTransforms(*root);
        for (game::ObjectPoolingMaster* pool : engine::GameObject::findObjectsOfType<game::ObjectPoolingMaster>(true)) {
            EXPECT_LE(pool->gameObjectPool.size(), static_cast<size_t>(pool->gameObjectPoolSize))
                << pool->gameObject().name() << " at " << now_ << " s";
        }
        for (game::RoadSpawner* road : engine::GameObject::findObjectsOfType<game::RoadSpawner>(true))
            EXPECT_LE(road->piecesKept(), kMostRoadPieces) << "at " << now_ << " s";
        for (engine::ParticleSystem* p : engine::GameObject::findObjectsOfType<engine::ParticleSystem>(true))
            EXPECT_LE(p->particleCount(), static_cast<size_t>(p->maxParticles))
                << p->gameObject().name() << " at " << now_ << " s";

        if (now_ < kSettled) return;
        const long rss = memoryInUse();
        if (settledMemory_ == 0) settledMemory_ = leastMemory_ = mostMemory_ = rss;
        leastMemory_ = std::min(leastMemory_, rss);
        mostMemory_ = std::max(mostMemory_, rss);
    }

    void checkTransforms(engine::GameObject& g) {
        const engine::Transform& t = g.transform();
        if (!finite(t.position()) || !finite(t.rotation()))
            ADD_FAILURE() << g.name() << " has a NaN in its transform at " << now_ << " s";
        for (const auto& child : g.children()) checkTransforms(*child);
    }

    testsupport::TempDataDir dir_;
    engine::Engine engine_;
    std::optional<engine::Debug::Capture> log_;
    std::mt19937 dice_;
    double now_ = 0.0, lastCheck_ = 0.0, runStart_ = 0.0, burstEnd_ = -1.0;
    int runs_ = 0, walks_ = 0, bursts_ = 0;
    long settledMemory_ = 0, leastMemory_ = 0, mostMemory_ = 0;
};

TEST(Soak, AnHourOfPlayWithRestartsAndMenuWalks) {
    engine::Debug::setStderrLevel(engine::Debug::Level::Warning);
    Soak soak;
    soak.run();
    engine::Debug::setStderrLevel(engine::Debug::Level::Info);
    std::printf("runs %d, menu walks %d, bursts %d; memory at one minute %.1f MB, then %.1f to %.1f MB\n",
                soak.runs(), soak.menuWalks(), soak.bursts(), soak.memoryAtOneMinute() / 1048576.0,
                soak.memoryLeast() / 1048576.0, soak.memoryMost() / 1048576.0);
    EXPECT_GE(soak.runs(), 10) << "an hour holds many runs";
    EXPECT_GE(soak.menuWalks(), 2);
    EXPECT_LE(soak.memoryMost() - soak.memoryLeast(), kMemorySlack) << "memory grows after the first minute";
}

}  // namespace scenarios_soak_test
