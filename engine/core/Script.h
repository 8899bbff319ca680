#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// Base of every game class: a component with frame routines and delayed calls.
class Script : public Component {
public:
    using RoutineId = uint64_t;

    // Runs the routine at once up to its first wait, then lets the frame loop resume it.
    // Returns 0 when the routine already finished in that first step.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Delayed call of one of this component's operations, after a delay in scaled game time.
    // A repeat interval > 0 calls it again every interval until cancelled.
    template <class T>
    void invoke(void (T::*method)(), float delay, float repeat = 0.0f) {
        scheduleInvoke(keyOf(method), &callMethod<T>, delay, repeat);
    }
    template <class T>
    void invokeRepeating(void (T::*method)(), float delay, float repeat) {
        invoke(method, delay, repeat);
    }
    template <class T>
    void cancelInvoke(void (T::*method)()) {
        cancelInvokes(keyOf(method), false);
    }
    void cancelInvoke() { cancelInvokes({}, true); }
    template <class T>
    bool isInvoking(void (T::*method)()) const {
        return hasInvoke(keyOf(method));
    }

    struct InvokeKey {
        std::type_index type = typeid(void);
        unsigned char bytes[16] = {};
        bool operator==(const InvokeKey& o) const {
            return type == o.type && std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
        }
    };
    // A delayed call: the operation is the one its key names (a function pointer, so scheduling
    // one allocates nothing).
    using InvokeCall = void (*)(Script& owner, const InvokeKey& key);

private:
    template <class T>
    static InvokeKey keyOf(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(InvokeKey::bytes));
        InvokeKey k;
        k.type = typeid(method);
        std::memcpy(k.bytes, &method, sizeof(method));
        return k;
    }
    template <class T>
    static void callMethod(Script& owner, const InvokeKey& key) {
        void (T::*method)();
        std::memcpy(&method, key.bytes, sizeof(method));
        (static_cast<T&>(owner).*method)();
    }
    void scheduleInvoke(const InvokeKey& key, InvokeCall call, float delay, float repeat);
    void cancelInvokes(const InvokeKey& key, bool all);
    bool hasInvoke(const InvokeKey& key) const;
};

}  // namespace engine
