#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The map screen ("MapDisplayMenu") under `canvas`: the map's picture with "MapPrevButton" and
// "MapNextButton" beside it, its name, description and score bonus, the price with
// "BuyMapButton" or "MapPlayButton", and the four run selectors, each a text between
// "<Kind>PrevButton" and "<Kind>NextButton" (Mode, Condition, DayTime, Weather). Its MapDisplay
// holds the maps of maps.json and every widget. Built active; whoever opens and closes the
// screen sets the root's active flag (the screen reads and writes the save data when it first
// becomes active).
class MapScreenPanel {
public:
    static engine::GameObject& build(engine::Scene& scene, engine::GameObject& canvas);
};

}  // namespace content
