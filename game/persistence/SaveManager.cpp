/*
 * Keeps the player's choices and progress in memory and moves them to and from one file through
 * PlayerData_Storage. The instance that wins the Survivor claim loads once at creation; Save
 * writes the whole set each time. Choices made for one run live in the normal fields, while
 * runChoices_ remembers the value to store instead, so Save reads the five index fields through
 * persisted. A failed load leaves the fields as they were, and failures in either direction are
 * logged rather than thrown.
 */
#include "game/persistence/SaveManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "engine/services/FileSystem.h"
#include "game/Survivor.h"
#include "game/persistence/PlayerData_Storage.h"

namespace game {

namespace {

// A save is a few hundred bytes; anything near these limits is not one of ours.
constexpr size_t kMaxSaveBytes = size_t{1} << 20;

// Passed to the reader in addition to the cap on the file's size: 2^18 is 262,144 primitive items
// and 2^20 is 1,048,576 string bytes.
engine::nrbf::NrbfReader::Limits saveLimits() {
    engine::nrbf::NrbfReader::Limits l;
    l.maxObjects = 1024;
    l.maxMembers = 1024;
    l.maxSlots = 4096;
    l.maxPrimitiveItems = size_t{1} << 18;
    l.maxStringBytes = size_t{1} << 20;
    l.maxDepth = 16;
    l.maxLibraries = 64;
    return l;
}

// Stored flags first; a shorter array gets the default entries after them, so the menus can
// index every car and map.
std::vector<bool> loadedUnlocks(std::optional<std::vector<bool>> stored, int count) {
    if (!stored) return SaveManager::defaultUnlocks(count);
    // With a count of 4, {true, false} becomes {true, false, false, false}. An empty array gets
    // true first, because flags.empty() holds only for the first push, and matches defaultUnlocks.
    // An array longer than count is kept whole.
    std::vector<bool> flags = std::move(*stored);
    while (flags.size() < static_cast<size_t>(count)) flags.push_back(flags.empty());
    return flags;
}

}  // namespace

void SaveManager::onCreate() {
    if (!Survivor::claim(*this, Instance)) return;
    Load();
}

std::string SaveManager::savePath() { return engine::Application::persistentDataPath().string() + "/playerData.dat"; }

std::vector<bool> SaveManager::defaultUnlocks(int count) {
    // A negative count is treated as 0, since the cast to size_t would turn it into a huge size.
    // Otherwise only the first entry starts unlocked.
    std::vector<bool> flags(static_cast<size_t>(count > 0 ? count : 0), false);
    if (!flags.empty()) flags[0] = true;
    return flags;
}

void SaveManager::chooseForThisRun(int SaveManager::*field, int value) {
    bool known = false;
    for (RunChoice& c : runChoices_)
        if (c.field == field) {
            c.runValue = value;
            known = true;
        }
    // The value to store is captured on the first choice only. With a field at 1, choosing 2 and
    // then 3 for the run leaves runValue 3 and storedValue 1, so a save still writes 1.
    if (!known) runChoices_.push_back({field, value, this->*field});
    this->*field = value;
}

void SaveManager::choose(int SaveManager::*field, int value) {
    // A lasting choice drops the run entry first; if it stayed and the new value equalled
    // runValue, persisted would return the old stored value.
    std::erase_if(runChoices_, [field](const RunChoice& c) { return c.field == field; });
    this->*field = value;
}

int SaveManager::persisted(int SaveManager::*field) {
    for (auto it = runChoices_.begin(); it != runChoices_.end(); ++it) {
        if (it->field != field) continue;
        // The entry counts only while the field still holds the run's value. With runValue 3 and
        // storedValue 1, a field at 3 saves 1; a field since set to 4 saves 4, and the outdated
        // entry is erased.
        if (this->*field == it->runValue) return it->storedValue;
        runChoices_.erase(it);
        break;
    }
    return this->*field;
}

void SaveManager::Save() {
    engine::Debug::log("Saving");
    PlayerData_Storage data;
    data.currentCarIndex = persisted(&SaveManager::currentCarIndex);
    data.currentMapIndex = persisted(&SaveManager::currentMapIndex);
    data.currentConditionIndex = persisted(&SaveManager::currentConditionIndex);
    data.currentDayTimeIndex = persisted(&SaveManager::currentDayTimeIndex);
    data.currentWeatherIndex = persisted(&SaveManager::currentWeatherIndex);
    // From here on the fields are copied directly, so a run choice made on one of them would be
    // written to the file.
    data.postEffects = postEffects;
    data.bloom = bloom;
    data.vignette = vignette;
    data.colorAdjustment = colorAdjustment;
    data.money = money;
    data.highScore = highScore;
    data.carsUnlocked = carsUnlocked;
    data.mapUnlocked = mapUnlocked;

    std::string error;
    try {
        const std::vector<uint8_t> bytes = engine::nrbf::NrbfWriter::write(data.toRecord());
        const std::string path = savePath();
        lastSaveSucceeded_ = engine::FileSystem::current().replaceFile(path, bytes, error);
    } catch (const std::exception& e) {
        // Anything thrown while building the bytes or the path ends up here, so it is reported
        // like a failed write and Save returns normally.
        error = e.what();
        lastSaveSucceeded_ = false;
    }
    if (!lastSaveSucceeded_) {
        engine::Debug::logError("Saving failed, the last save file is kept: " + error);
        return;
    }
    engine::Debug::log("SavingCompleted");
}

void SaveManager::Load() {
    std::string path;
    try {
        path = savePath();
    } catch (const std::exception& e) {
        engine::Debug::logError(std::string("Loading failed: ") + e.what());
        return;
    }
    engine::FileSystem& fs = engine::FileSystem::current();
    // No file means nothing was saved yet: the defaults stay, without a warning.
    if (!fs.exists(path)) return;
    engine::Debug::log("Loading");

    std::optional<PlayerData_Storage> data;
    std::string error;
    std::vector<uint8_t> bytes;
    // Reading, parsing and the record check share one error string, and data stays empty if one of
    // them fails, so the branch below handles all three.
    if (fs.readFile(path, kMaxSaveBytes, bytes, error)) {
        if (auto root = engine::nrbf::NrbfReader::tryRead(bytes, &error, saveLimits()))
            data = PlayerData_Storage::fromRecord(*root, &error);
    }
    if (!data) {
        // Keep the unreadable file for whoever wants to look at it; the next Save writes a
        // good one in its place.
        const std::string aside = path + ".damaged";
        std::string renameError;
        const bool kept = fs.rename(path, aside, renameError);
        engine::Debug::logWarning("The save file cannot be read (" + error + "); the defaults stay" +
                                  (kept ? ", the file is kept as " + aside : ", and it cannot be moved aside: " + renameError));
        return;
    }

    // Fields are assigned only after the whole record has passed, so a bad file cannot leave a mix
    // of old and loaded values.
    highScore = data->highScore;
    bloom = data->bloom;
    vignette = data->vignette;
    colorAdjustment = data->colorAdjustment;
    money = data->money;
    currentCarIndex = data->currentCarIndex;
    currentMapIndex = data->currentMapIndex;
    currentConditionIndex = data->currentConditionIndex;
    currentDayTimeIndex = data->currentDayTimeIndex;
    currentWeatherIndex = data->currentWeatherIndex;
    postEffects = data->postEffects;
    carsUnlocked = loadedUnlocks(std::move(data->carsUnlocked), kCarCount);
    mapUnlocked = loadedUnlocks(std::move(data->mapUnlocked), kMapCount);
    engine::Debug::log("LoadingCompleted");
}

}  // namespace game
