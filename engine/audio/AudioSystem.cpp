/*
 * Keeps the volumes and running loops on the game's side and turns each change into a command for
 * the mixer. Commands pass through the ring, which is drained by SDL's callback when a device is
 * open, or by endFrame() during a capture; the two outputs exclude each other. Nothing is queued
 * while there is no output, so opening one makes the samples, sets the mixer's levels directly and
 * then sends the live loops again.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// std::clamp would let a NaN through, so it becomes silence here.
float volume01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioSystem::AudioSystem() : bank_(SoundBank::standard()), mixer_(bank_) {}

// The device goes first: closing it waits for SDL's thread to leave the mixer.
AudioSystem::~AudioSystem() {
    device_.reset();
    finishCapture();
}

AudioSystem& AudioSystem::current() { return Engine::current().ensureSystem<AudioSystem>(); }

void AudioSystem::setMasterVolume(float volume) {
    master_ = volume01(volume);
    send({AudioCommand::Kind::SetMaster, AudioBus::Effects, -1, 0, master_});
}

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
    (bus == AudioBus::Engine ? engineBus_ : effectsBus_) = volume01(volume);
    send({AudioCommand::Kind::SetBus, bus, -1, 0, busVolume(bus)});
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    send({AudioCommand::Kind::SetMuted, AudioBus::Effects, -1, 0, muted ? 1.0f : 0.0f});
}

void AudioSystem::play(std::string_view sound, AudioBus bus, float gain, float pitch, float pan) {
    // One-shots are not recorded: with no output they are gone, while a loop is picked up by an
    // output opened later.
    if (!deviceOpen() && !capturing()) return;
    const int index = bank_.find(sound);
    if (index < 0) return;
    send({AudioCommand::Kind::Play, bus, static_cast<int16_t>(index), 0, gain, pitch, pan});
}

AudioSystem::LoopId AudioSystem::startLoop(std::string_view sound, AudioBus bus, float gain, float pitch) {
    // An unknown name still uses up an id; setLoop() and stopLoop() find no entry for it and do
    // nothing.
    const LoopId id = ++lastLoop_;
    const int index = bank_.find(sound);
    if (index < 0) return id;
    // Free slots carry id 0, so a search for 0 yields one.
    if (LiveLoop* free = liveLoop(0)) *free = {id, static_cast<int16_t>(index), bus, gain, pitch};
    send({AudioCommand::Kind::StartLoop, bus, static_cast<int16_t>(index), id, gain, pitch});
    return id;
}

void AudioSystem::setLoop(LoopId id, float gain, float pitch) {
    // Id 0 must not reach the search, where it would match a free slot.
    LiveLoop* l = id != 0 ? liveLoop(id) : nullptr;
    if (!l) return;
    l->gain = gain;
    l->pitch = pitch;
    send({AudioCommand::Kind::SetLoop, AudioBus::Effects, -1, id, gain, pitch});
}

void AudioSystem::stopLoop(LoopId id) {
    LiveLoop* l = id != 0 ? liveLoop(id) : nullptr;
    if (!l) return;
    *l = {};
    send({AudioCommand::Kind::StopLoop, AudioBus::Effects, -1, id});
}

AudioSystem::LiveLoop* AudioSystem::liveLoop(LoopId id) {
    for (LiveLoop& l : loops_)
        if (l.id == id) return &l;
    return nullptr;
}

void AudioSystem::send(const AudioCommand& c) {
    // With no output nobody reads the ring; the values are kept above and sent on opening one.
    if (deviceOpen() || capturing()) ring_.push(c);
}

void AudioSystem::sendLoops() {
    for (const LiveLoop& l : loops_)
        if (l.id != 0) send({AudioCommand::Kind::StartLoop, l.bus, l.sound, l.id, l.gain, l.pitch});
}

bool AudioSystem::openDevice(std::string* error) {
    if (deviceOpen()) return true;
    // The mixer and the reading end of the ring belong to one thread, which during a capture is
    // the game's.
    if (capturing()) return false;
    std::string why;
    bank_.ensureMade();
    mixer_.setLevels(master_, effectsBus_, engineBus_, muted_);  // before SDL's thread starts on it
    device_ = AudioDevice::open(&AudioSystem::fillFromDevice, this, why);
    if (!device_) {
        Debug::log("audio: no sound (" + why + ")");
        if (error) *error = why;
        return false;
    }
    Debug::log("audio: SDL's '" + device_->driver() + "' driver, 48 kHz stereo");
    // send() discards commands while no output is open, so this must come after device_ is set.
    sendLoops();
    return true;
}

void AudioSystem::fillFromDevice(void* self, float* out, size_t frames) {
    auto* a = static_cast<AudioSystem*>(self);
    // Commands queued by now take effect from the first frame of this buffer.
    a->drainCommands();
    a->mixer_.mix(out, frames);
}

void AudioSystem::drainCommands() {
    AudioCommand c;
    while (ring_.pop(c)) mixer_.apply(c);
}

bool AudioSystem::startCapture(const std::string& wavFile) {
    if (deviceOpen() || capturing()) return false;
    if (!wav_.open(wavFile, Mixer::kRate, 2)) return false;
    captureStart_ = Engine::exists() ? Engine::current().unscaledTime() : 0.0;
    captured_ = 0;
    bank_.ensureMade();
    mixer_.setLevels(master_, effectsBus_, engineBus_, muted_);
    sendLoops();
    return true;
}

bool AudioSystem::finishCapture() { return wav_.close(); }

uint64_t AudioSystem::longestCapture() { return WavWriter::longestSeconds(Mixer::kRate, 2); }

void AudioSystem::endFrame() {
    if (!capturing()) return;
    drainCommands();
    // As many samples as the clock has moved since the capture began: whole frames of any length
    // add up without drift.
    const double elapsed = Engine::current().unscaledTime() - captureStart_;
    // At 60 frames a second the third one ends at 0.05 s: 2400 samples are due, 1600 are written,
    // and the remaining 800 are mixed as 512 and 288. Rounding the running total, not each frame's
    // share, keeps the rounding error from adding up.
    const long long due = std::llround(elapsed * Mixer::kRate);
    while (captured_ < due) {
        const auto n = static_cast<size_t>(std::min<long long>(due - captured_, Mixer::kBlock));
        mixer_.mix(block_.data(), n);
        wav_.write(block_.data(), n);
        captured_ += static_cast<long long>(n);
    }
}

}  // namespace engine
