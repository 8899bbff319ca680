// Save and Load of the save data, whole and in parts. The front end saves on nearly every
// click, so one Save must fit well inside a frame (target: under 1 ms each).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "engine/services/FileSystem.h"
#include "engine/services/PosixFileSystem.h"
#include "game/persistence/PlayerData_Storage.h"
#include "game/persistence/SaveManager.h"

namespace {

// A save manager with a full set of values, in a folder of its own.
class Fixture {
public:
    // The data folder is pointed at the temporary one before the SaveManager exists, so nothing it
    // does in this fixture starts out on the player's own folder.
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "overtake-bench-XXXXXX").string();
        // mkdtemp writes the real name over the six X's in the buffer itself, so dir_ can only be
        // taken from pattern after this call. Without a folder there is nothing to measure, hence
        // the abort.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        engine::Application::setDataDirOverride(dir_);
        engine::Debug::setStderrEnabled(false);
        save_ = &engine_.scenes().active().createObject("SaveManager").addComponent<game::SaveManager>();
        save_->money = 123456;
        save_->highScore = 98765;
        save_->currentCarIndex = 7;
        (*save_->carsUnlocked)[3] = true;
        // This first Save gives BM_Load a file to read, as that benchmark never saves by itself.
        save_->Save();
    }
    // The stderr switch and the folder override are static settings that outlive the fixture, so
    // both are put back for the next benchmark in the process.
    ~Fixture() {
        engine::Debug::setStderrEnabled(true);
        engine::Application::clearDataDirOverride();
        std::filesystem::remove_all(dir_);
    }
    game::SaveManager& save() { return *save_; }

private:
    std::filesystem::path dir_;
    engine::Engine engine_;
    // Borrowed: the component belongs to an object in engine_'s active scene.
    game::SaveManager* save_ = nullptr;
};

// The real file system but for fsync: shows what the durability costs.
class NoSyncFileSystem : public engine::PosixFileSystem {
public:
    // Answering true reports a successful sync, so the caller carries on as if the data had
    // reached the disk.
    bool sync(Handle, std::string&) override { return true; }
    bool syncFolder(const std::string&, std::string&) override { return true; }
};

void BM_Save(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // The money changes on every pass, so each Save has a record that differs from the one
        // before.
        ++f.save().money;
        f.save().Save();
    }
    if (!f.save().lastSaveSucceeded()) state.SkipWithError("save failed");
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_SaveWithoutFsync(benchmark::State& state) {
    Fixture f;
    NoSyncFileSystem fs;
    // Set after the fixture is built, so its first Save still goes through the file system that
    // was current before.
    engine::FileSystem::setCurrent(&fs);
    for (auto _ : state) {
        ++f.save().money;
        f.save().Save();
    }
    // fs is a local, so the pointer to it has to be withdrawn before the function ends; fs is
    // destroyed even before f.
    engine::FileSystem::setCurrent(nullptr);
}
BENCHMARK(BM_SaveWithoutFsync)->Unit(benchmark::kMicrosecond);

// Every pass reads the same file, the one the fixture's constructor saved.
void BM_Load(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.save().Load();
    benchmark::DoNotOptimize(f.save().money);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_WriteRecord(benchmark::State& state) {
    game::PlayerData_Storage d;
    d.carsUnlocked = game::SaveManager::defaultUnlocks(11);
    d.mapUnlocked = game::SaveManager::defaultUnlocks(3);
    // toRecord runs inside the loop, so the time covers building the record as well as encoding
    // it, with no file involved.
    for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::NrbfWriter::write(d.toRecord()));
}
BENCHMARK(BM_WriteRecord)->Unit(benchmark::kMicrosecond);

void BM_ReadRecord(benchmark::State& state) {
    game::PlayerData_Storage d;
    d.carsUnlocked = game::SaveManager::defaultUnlocks(11);
    d.mapUnlocked = game::SaveManager::defaultUnlocks(3);
    // Encoded once outside the loop, which leaves only the decoding and fromRecord to be timed.
    const auto bytes = engine::nrbf::NrbfWriter::write(d.toRecord());
    for (auto _ : state) benchmark::DoNotOptimize(game::PlayerData_Storage::fromRecord(engine::nrbf::NrbfReader::read(bytes)));
}
BENCHMARK(BM_ReadRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
