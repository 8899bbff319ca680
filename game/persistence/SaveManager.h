#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace game {

// The player's progress and choices for as long as the app runs, mirrored into the save file
// "playerData.dat" in the persistent data folder. The public fields are the one in-memory
// truth; whoever changes one that must persist calls Save.
class SaveManager : public engine::Script {
public:
    static constexpr int kCarCount = 11;
    static constexpr int kMapCount = 3;

    int currentCarIndex = 0;
    int currentMapIndex = 0;
    int currentGameModeIndex = 0;  // in memory only, never in the file
    int currentConditionIndex = 0;
    int currentDayTimeIndex = 0;
    int currentWeatherIndex = 0;
    int postEffects = 0;
    int bloom = 0;
    int vignette = 0;
    int colorAdjustment = 0;
    int money = 0;
    int highScore = 0;
    std::optional<std::vector<bool>> carsUnlocked = defaultUnlocks(kCarCount);
    std::optional<std::vector<bool>> mapUnlocked = defaultUnlocks(kMapCount);

    static inline SaveManager* Instance = nullptr;

    void onCreate() override;

    // Writes every persisted field into the save file. The file is replaced as a whole or not
    // at all: a failed write (full disk, no permission) keeps the last good save, leaves the
    // fields as they are and logs an error; the next Save tries again.
    void Save();
    // If the save file exists, replaces the persisted fields with its content. A file that
    // cannot be read as a save keeps the fields as they are, is moved aside as
    // "playerData.dat.damaged" and logs a warning.
    void Load();

    // False after a Save that could not write the file.
    bool lastSaveSucceeded() const { return lastSaveSucceeded_; }

    // Sets a choice for this run only, from outside the menus (the command line's --car, --road,
    // --daytime, --weather). While the field still holds that value, Save writes the value it had
    // before in its place, so a save made during the run keeps the player's own choice in the
    // file; once a menu sets the field (choose) or it changes, it is the player's choice again.
    void chooseForThisRun(int SaveManager::*field, int value);
    // Sets a choice the player made in a menu: saved as made, even when it is the value the run
    // chose too (the showroom opening on car 0 over a run's --car 0 still stores car 0).
    void choose(int SaveManager::*field, int value);

    // "<persistent data folder>/playerData.dat".
    static std::string savePath();
    // count flags with only the first set: what a first start unlocks.
    static std::vector<bool> defaultUnlocks(int count);

private:
    struct RunChoice {
        int SaveManager::*field;
        int runValue;
        int storedValue;
    };

    // The value Save writes for the field: the stored one while a run's own choice holds it.
    int persisted(int SaveManager::*field);

    bool lastSaveSucceeded_ = true;
    std::vector<RunChoice> runChoices_;
};

}  // namespace game
