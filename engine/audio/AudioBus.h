#pragma once

namespace engine {

// The two mixer buses under the master volume: everything but the engine note is an effect.
enum class AudioBus { Effects, Engine };

}  // namespace engine
