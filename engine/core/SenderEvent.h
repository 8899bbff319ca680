#pragma once

#include "engine/core/Event.h"

namespace engine {

// The empty argument record that sender events pass.
struct EventArgs {
    static const EventArgs& empty() {
        static const EventArgs e;
        return e;
    }
};

// An event that passes the raising component and an empty argument record.
class SenderEvent : public detail::Multicast<Component*, const EventArgs&> {
public:
    void raise(Component* sender) const { Multicast::raise(sender, EventArgs::empty()); }
};

}  // namespace engine
