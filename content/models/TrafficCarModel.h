#pragma once

#include <optional>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "content/models/Visuals.h"

namespace content {

// The low-poly traffic: seven kinds a player tells apart at a glance by their outline, each
// drawn standing on the road (Y = 0 is the road surface at rest, +Z forward, centred on X = 0).
// Palette slots: those of CarModel ("paint", "glass", "trim", "lamp", "tail", "tyre", "rim")
// and "sign" (taxi roof sign, bus destination board), "checks" (taxi chequers), "cargo" (lorry
// box), "roof" (bus roof), "bed" (pick-up bed), "chrome", "plate", "scratch".
class TrafficCarModel {
public:
    enum class Kind { Saloon, Hatchback, Van, Pickup, Lorry, Bus, Taxi };
    static constexpr int kKinds = 7;

    // The outline of a kind, in the road frame.
    struct Dimensions {
        float length;       // bumper to bumper
        float width;
        float clearance;    // underside of the body above the road
        float height;       // top of the roof (or roof sign) above the road
        float frontAxle;    // z of the front wheel centres
        float rearAxle;     // z of the rear wheel centres
        float track;        // x of the wheel centres either side
        float wheelRadius;
    };

    static const Dimensions& dimensions(Kind kind);
    static const char* kindName(Kind kind);
    static std::optional<Kind> kindNamed(const std::string& name);

    // Everything but the red lamps, which tailLamps draws apart so they can glow red.
    static void body(MeshBuilder& b, Kind kind);
    static void tailLamps(MeshBuilder& b, Kind kind);
    // Scuffs on the front corners: the hit visual, shown by nothing in the game yet.
    static void scratches(MeshBuilder& b, Kind kind);
    static glm::vec3 color(const std::string& slot, const glm::vec3& paint);
    // The slots of the body that light up (head lamps and signs), so traffic reads at night.
    static const std::set<std::string>& glowSlots();
};

}  // namespace content
