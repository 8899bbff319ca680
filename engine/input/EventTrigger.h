#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/PointerEventData.h"

namespace engine {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

// A list of pointer-event entries on a widget's object. When the object (or a child widget of
// it) receives an event, every entry of that type runs, in list order: entries the scene
// builder put there come first, entries added at run time follow in the order added. Only an
// active, enabled trigger runs entries. Needs a raycast-target graphic on its object or below it
// to be hit by real pointers; events sent by name reach it regardless.
class EventTrigger : public Component {
public:
    using Callback = std::function<void(const PointerEventData&)>;
    struct Entry {
        EventTriggerType eventID;
        Callback callback;
    };

    std::vector<Entry> triggers;

    void addEntry(EventTriggerType type, Callback cb);
    void addEntry(EventTriggerType type, std::function<void()> cb);

    // Runs the entries of one type (called by the EventSystem). Returns the number run.
    int execute(EventTriggerType type, const PointerEventData& data);
    bool has(EventTriggerType type) const;
};

}  // namespace engine
