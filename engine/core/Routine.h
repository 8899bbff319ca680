#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/RoutineFramePool.h"

namespace engine {

// A frame routine: a C++20 coroutine started on a Script with startRoutine. It suspends on
// waitSeconds (scaled game time), nextFrame or nextPhysicsStep and is resumed by the frame loop.
class Routine {
public:
    enum class Wait { None, Seconds, Frame, PhysicsStep };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0.0;     // game time, for Seconds
        uint64_t waitMark = 0;     // frame or physics-step count at suspension
        std::exception_ptr error;

        // Frames come from the engine's pool: routines start all through play.
        static void* operator new(std::size_t size) { return RoutineFramePool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::release(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_{};
};

struct WaitSecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextPhysicsStepAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSecondsAwaiter waitSeconds(float seconds) { return {seconds}; }
inline NextFrameAwaiter nextFrame() { return {}; }
inline NextPhysicsStepAwaiter nextPhysicsStep() { return {}; }

}  // namespace engine
