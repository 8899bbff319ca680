/*
 * Opens SDL's default audio output and passes each of its callbacks on to the fill function given
 * to open(). The device object is made before SDL is asked, because its address is the callback's
 * userdata. SDL opens devices paused, so callbacks begin only once the object is complete.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::open(Fill fill, void* user, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice(fill, user));
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // ~11 ms a callback
    want.callback = [](void* self, Uint8* stream, int bytes) { callback(self, stream, bytes); };
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, the mixer stays at 48 kHz.
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->id_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (const char* d = SDL_GetCurrentAudioDriver()) device->driver_ = d;
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // After a failed open() the id is still 0 and the subsystem already released; quitting it
    // again here would unbalance SDL's count.
    if (id_ == 0) return;
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::callback(void* self, uint8_t* stream, int bytes) {
    auto* d = static_cast<AudioDevice*>(self);
    // Bytes cover both channels: 4096 bytes over 2 * 4 make 512 frames.
    d->fill_(d->user_, reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace engine
