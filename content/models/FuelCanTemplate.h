#pragma once

#include "content/data/Tuning.h"

namespace engine {
class Template;
}

namespace content {

// The fuel can of the can pool: a low-poly red jerrycan with a glowing cap, handle and cross, so
// it reads at a glance by day and by night; it bobs and swings in place (FuelPickUpManager with
// the tuning's bobbing) inside a trigger volume big enough to drive through. The volume sits on
// "Ignore Raycast", so no wheel or traffic ray stands or stops on it. Parked inactive.
class FuelCanTemplate {
public:
    static engine::Template make(const Tuning::FuelCans& cans);
};

}  // namespace content
