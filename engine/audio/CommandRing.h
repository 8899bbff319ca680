#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "engine/audio/AudioCommand.h"

namespace engine {

// A fixed ring of mixer commands with one writer (the game's thread) and one reader (the audio
// callback). Neither side ever waits or allocates: a full ring refuses the command, which is
// counted, rather than hold up a frame.
class CommandRing {
public:
    static constexpr size_t kCapacity = 1024;  // a power of two

    bool push(const AudioCommand& c) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= kCapacity) {
            dropped_.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        slots_[head & (kCapacity - 1)] = c;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    bool pop(AudioCommand& c) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        c = slots_[tail & (kCapacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    size_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    std::array<AudioCommand, kCapacity> slots_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
    std::atomic<size_t> dropped_{0};
};

}  // namespace engine
