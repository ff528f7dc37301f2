/*
 * Plays audio clips through OpenAL. TryOpen sets up the device and context, and a call given an
 * unknown voice id does nothing or answers stopped or zero. A voice has its own source for its
 * main clip, while PlayOneShot takes extra sources from a pool that the voices share; Stop and the
 * reaping of finished one-shots give them back. Samples are uploaded once and cached by clip
 * address. Voices and one-shots hold their clips strongly and the cache holds them weakly, so an
 * expired cache entry means that no source still plays from its buffer.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/device/Console.h"

namespace engine::audio {

namespace {

// With no sound card, ALSA and OpenAL print pages of errors straight to the terminal while a device
// is probed. Only that probe is silenced; our own report says what happened.
class StderrSilencer {
  public:
    StderrSilencer() {
        // Flushed while stderr still points at the terminal, so text buffered before the probe is
        // not lost.
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the original was saved; otherwise there would be no way to bring
        // stderr back.
        if (_saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
    }
    ~StderrSilencer() {
        // Pushes out what the probe left in the buffer while it still goes to /dev/null; after the
        // dup2 below it would reach the terminal.
        std::fflush(stderr);
        if (_saved >= 0) {
            dup2(_saved, STDERR_FILENO);
            close(_saved);
        }
    }
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

  private:
    // Stays negative when dup failed, which tells the destructor there is nothing to restore.
    int _saved = -1;
};

// OpenAL refuses a pitch of 0 or below.
constexpr float MinPitch = 0.001f;

}  // namespace

struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    // Tears down in the order OpenAL demands: a current context cannot be destroyed, and a device
    // cannot be closed while it has contexts. The null checks let it clean up after a TryOpen that
    // got only partway.
    ~Device() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::TryOpen(const char* deviceName) {
    auto device = std::make_unique<Device>();
    {
        // Lives only for this block, so stderr is back before anything else is reported.
        StderrSilencer quiet;
        device->device = alcOpenDevice(deviceName);
        if (device->device) device->context = alcCreateContext(device->device, nullptr);
    }
    // On failure the local Device closes whatever was opened.
    if (!device->device || !device->context || !alcMakeContextCurrent(device->context)) return nullptr;
    // The constructor is private, so make_unique cannot be used here.
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {
    const ALCchar* name = alcGetString(_device->device, ALC_DEVICE_SPECIFIER);
    _deviceName = name ? name : "OpenAL";
}

OpenAlBackend::~OpenAlBackend() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to
    // a source. All this runs before _device is destroyed, while the context still exists.
    for (auto& [id, voice] : _voices) {
        for (auto& oneShot : voice.oneShots) alDeleteSources(1, &oneShot.source);
        alDeleteSources(1, &voice.source);
    }
    for (unsigned source : _freeSources) alDeleteSources(1, &source);
    for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer.buffer);
}

VoiceId OpenAlBackend::CreateVoice() {
    Voice voice;
    alGenSources(1, &voice.source);
    CheckError("alGenSources");
    // Every sound of the game is flat (no 3D position), so sources sit on the listener.
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
    // Ids count up from 1 and are not handed out again after DestroyVoice, so a stale id finds
    // nothing instead of somebody else's voice.
    const VoiceId id = _nextVoice++;
    _voices.emplace(id, std::move(voice));
    return id;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // Returns the borrowed one-shot sources to the pool; erasing the voice without this would leak
    // them. Stop leaves _voices alone, so the iterator stays valid.
    Stop(voice);
    alDeleteSources(1, &it->second.source);
    _voices.erase(it);
}

// Replaces the main clip and leaves the voice stopped; one-shots play on. A null clip just empties
// the source.
void OpenAlBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    auto* entry = Find(voice);
    if (!entry) return;
    // OpenAL rejects a buffer change on a playing or paused source, so the stop comes first. The
    // old buffer is detached before the old clip is released, which keeps the cache from deleting
    // a buffer in use.
    alSourceStop(entry->source);
    alSourcei(entry->source, AL_BUFFER, 0);
    entry->clip = std::move(clip);
    if (entry->clip) alSourcei(entry->source, AL_BUFFER, static_cast<ALint>(BufferOf(entry->clip)));
    CheckError("SetClip");
}

// Starts the main clip from the beginning. One-shots are not restarted: those that were paused
// continue, the others are left as they are.
void OpenAlBackend::Play(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    // Stopping first makes a paused source start over instead of resuming.
    alSourceStop(entry->source);
    if (entry->clip) alSourcePlay(entry->source);
    for (auto& oneShot : entry->oneShots) {
        ALint state = 0;
        alGetSourcei(oneShot.source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(oneShot.source);
    }
    CheckError("Play");
}

void OpenAlBackend::Pause(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    alSourcePause(entry->source);
    for (auto& oneShot : entry->oneShots) alSourcePause(oneShot.source);
    CheckError("Pause");
}

void OpenAlBackend::Resume(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    // Only paused sources are played, because alSourcePlay on one that is already playing would
    // start it over.
    auto resume = [](unsigned source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(source);
    };
    resume(entry->source);
    for (auto& oneShot : entry->oneShots) resume(oneShot.source);
    CheckError("Resume");
}

void OpenAlBackend::Stop(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    alSourceStop(entry->source);
    for (auto& oneShot : entry->oneShots) {
        alSourceStop(oneShot.source);
        // Detaches the buffer while the one-shot still holds its clip; the clear below then drops
        // the clips.
        ReturnSource(oneShot.source);
    }
    entry->oneShots.clear();
    CheckError("Stop");
}

void OpenAlBackend::SetGain(VoiceId voice, float gain) {
    auto* entry = Find(voice);
    if (!entry) return;
    // OpenAL rejects a negative gain, so it becomes silence. The value is kept for one-shots
    // started later.
    entry->gain = std::max(gain, 0.0f);
    alSourcef(entry->source, AL_GAIN, entry->gain);
    // Each one-shot keeps its own scale on top of the voice's gain: with a scale of 0.8, a gain of
    // 0.5 gives 0.4, and raising the gain to 1.0 gives 0.8.
    for (auto& oneShot : entry->oneShots) alSourcef(oneShot.source, AL_GAIN, entry->gain * oneShot.gainScale);
    CheckError("SetGain");
}

void OpenAlBackend::SetPitch(VoiceId voice, float pitch) {
    auto* entry = Find(voice);
    if (!entry) return;
    // A pitch of 0 or less becomes 0.001, so the sound nearly stands still instead of the call
    // being refused.
    entry->pitch = std::max(pitch, MinPitch);
    alSourcef(entry->source, AL_PITCH, entry->pitch);
    for (auto& oneShot : entry->oneShots) alSourcef(oneShot.source, AL_PITCH, entry->pitch);
    CheckError("SetPitch");
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
    auto* entry = Find(voice);
    if (!entry) return;
    // Affects the main source only; pooled sources have looping switched off, or a one-shot would
    // never finish and be reaped.
    alSourcei(entry->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    CheckError("SetLoop");
}

void OpenAlBackend::PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float gainScale) {
    auto* entry = Find(voice);
    if (!entry || !clip) return;
    // Reaping here too keeps the pool as small as the sounds that overlap, frame updates or not.
    ReleaseFinishedOneShots(*entry);
    const unsigned buffer = BufferOf(clip);
    // BufferOf has already reported the failed upload.
    if (buffer == 0) return;
    const unsigned source = BorrowSource();
    // The device has no source left to give, so this sound is skipped.
    if (source == 0) return;
    const float scale = std::max(gainScale, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A pooled source still has the gain and pitch of its last use, so both are set every time.
    alSourcef(source, AL_GAIN, entry->gain * scale);
    alSourcef(source, AL_PITCH, entry->pitch);
    alSourcePlay(source);
    // Holding the clip keeps its cache entry from expiring, and so its buffer from being deleted,
    // while the sound plays.
    entry->oneShots.push_back(OneShot{source, scale, std::move(clip)});
    CheckError("PlayOneShot");
}

// Describes the main source alone: a voice with only one-shots playing is Stopped. A source that
// was never played counts as Stopped too.
VoiceState OpenAlBackend::State(VoiceId voice) const {
    const auto* entry = Find(voice);
    if (!entry) return VoiceState::Stopped;
    ALint state = 0;
    alGetSourcei(entry->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Stopped;
}

float OpenAlBackend::Position(VoiceId voice) const {
    const auto* entry = Find(voice);
    if (!entry) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(entry->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

int OpenAlBackend::ActiveOneShots(VoiceId voice) const {
    const auto* entry = Find(voice);
    if (!entry) return 0;
    // Asks each source instead of taking the list's size, since finished one-shots stay in the
    // list until they are reaped.
    return static_cast<int>(
        std::count_if(entry->oneShots.begin(), entry->oneShots.end(), [](const OneShot& oneShot) {
            ALint state = 0;
            alGetSourcei(oneShot.source, AL_SOURCE_STATE, &state);
            return state == AL_PLAYING || state == AL_PAUSED;
        }));
}

void OpenAlBackend::Update(float) {
    // Reaping comes first: it detaches buffers and lets go of clips, so a buffer whose last user
    // just finished can be deleted in the same update.
    for (auto& [id, voice] : _voices) ReleaseFinishedOneShots(voice);
    ReleaseUnusedBuffers();
}

OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

const OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

unsigned OpenAlBackend::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        // The address alone does not prove it is the same clip, as memory can be reused; the weak
        // pointer does. If it has expired, no voice or one-shot holds the old clip, so its buffer
        // is attached to no source and can be deleted.
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // A new clip at the address of one that is gone.
        alDeleteBuffers(1, &it->second.buffer);
        _buffers.erase(it);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // Anything other than two channels is uploaded as mono.
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip->Samples();
    // OpenAL wants the size in bytes, not samples: 1000 samples of two bytes each make 2000.
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                 clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        device::Console::Error("Audio clip " + clip->Name() + " could not be uploaded to the sound device");
        // A failed upload is not cached, so the next use of the clip tries again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers.emplace(clip.get(), Buffer{clip, buffer});
    return buffer;
}

// Reuses the source returned last, or creates one when the pool is empty; 0 means the device
// refused.
unsigned OpenAlBackend::BorrowSource() {
    if (!_freeSources.empty()) {
        const unsigned source = _freeSources.back();
        _freeSources.pop_back();
        return source;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Set once at creation: these settings survive the trip through the pool, since ReturnSource
    // only detaches the buffer.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    return source;
}

// Expects a source that is no longer playing or paused, as OpenAL would not let go of the buffer
// otherwise.
void OpenAlBackend::ReturnSource(unsigned source) {
    alSourcei(source, AL_BUFFER, 0);
    _freeSources.push_back(source);
}

void OpenAlBackend::ReleaseFinishedOneShots(Voice& voice) {
    std::erase_if(voice.oneShots, [this](const OneShot& oneShot) {
        ALint state = 0;
        alGetSourcei(oneShot.source, AL_SOURCE_STATE, &state);
        // A paused one-shot is unfinished: Play or Resume can still continue it.
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        ReturnSource(oneShot.source);
        return true;
    });
}

void OpenAlBackend::ReleaseUnusedBuffers() {
    std::erase_if(_buffers, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

void OpenAlBackend::CheckError(std::string_view operation) {
    // Read before _errorLogged is looked at, because reading also clears OpenAL's error. Left in
    // place, it would make BufferOf or BorrowSource mistake a later success for a failure.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR || _errorLogged) return;
    // One report is enough to know the device misbehaves; a flood would hide everything else.
    _errorLogged = true;
    const ALchar* text = alGetString(error);
    device::Console::Error("OpenAL " + std::string(operation) +
                           " failed: " + (text ? text : "unknown error"));
}

}  // namespace engine::audio
