#pragma once

namespace engine {
class Template;
}

namespace content {

// The checkpoint gate of the gate pool: a post beyond each barrier and a chequered banner with a
// glowing strip high over the whole road, and a trigger across the road's full width that the
// car drives through (not solid; on "Ignore Raycast", so traffic's forward rays pass it).
// CheckpointManager counts the pass. Parked inactive.
class CheckpointGateTemplate {
public:
    static engine::Template make();
};

}  // namespace content
