/*
 * Simulates a sound device with plain bookkeeping. Control calls look up the voice, record
 * themselves and change its state; only Update moves time, advancing clip positions and counting
 * one-shots down. Calls on an unknown voice change nothing and are not recorded. Queries are not
 * recorded either, so the log holds just the calls that act on voices.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine::audio {

std::string_view ToString(AudioCall call) {
    switch (call) {
        case AudioCall::CreateVoice:
            return "CreateVoice";
        case AudioCall::DestroyVoice:
            return "DestroyVoice";
        case AudioCall::SetClip:
            return "SetClip";
        case AudioCall::Play:
            return "Play";
        case AudioCall::Pause:
            return "Pause";
        case AudioCall::Resume:
            return "Resume";
        case AudioCall::Stop:
            return "Stop";
        case AudioCall::SetGain:
            return "SetGain";
        case AudioCall::SetPitch:
            return "SetPitch";
        case AudioCall::SetLoop:
            return "SetLoop";
        case AudioCall::PlayOneShot:
            return "PlayOneShot";
    }
    // Reached only by a value outside the enumerators; the switch has no default case.
    return "?";
}

VoiceId NullAudioBackend::CreateVoice() {
    // Ids count up from 1 and a destroyed voice's id is not handed out again, so a stale id does
    // not reach a newer voice.
    const VoiceId voice = _nextVoice++;
    _voices.emplace(voice, Voice{});
    Record(AudioCall::CreateVoice, voice, nullptr);
    return voice;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    if (_voices.erase(voice) == 0) return;
    Record(AudioCall::DestroyVoice, voice, nullptr);
}

void NullAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    auto* entry = Find(voice);
    if (!entry) return;
    // Recorded before the move below, which would leave nothing to take the name from. Gain,
    // pitch, loop and one-shots survive the change of clip.
    Record(AudioCall::SetClip, voice, clip);
    entry->clip = std::move(clip);
    entry->state = VoiceState::Stopped;
    entry->position = 0.0f;
}

void NullAudioBackend::Play(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    Record(AudioCall::Play, voice, entry->clip);
    entry->position = 0.0f;
    // Playing is entered only with a clip of at least one frame. Update relies on this: it
    // dereferences the clip unchecked and divides by its length when looping.
    entry->state = entry->clip && entry->clip->FrameCount() > 0 ? VoiceState::Playing : VoiceState::Stopped;
    // Starting the voice also releases one-shots held by an earlier Pause.
    for (auto& oneShot : entry->oneShots) oneShot.paused = false;
}

void NullAudioBackend::Pause(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    Record(AudioCall::Pause, voice, entry->clip);
    // A stopped voice stays stopped, so a later Resume cannot start it; its one-shots are held all
    // the same.
    if (entry->state == VoiceState::Playing) entry->state = VoiceState::Paused;
    for (auto& oneShot : entry->oneShots) oneShot.paused = true;
}

void NullAudioBackend::Resume(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    Record(AudioCall::Resume, voice, entry->clip);
    if (entry->state == VoiceState::Paused) entry->state = VoiceState::Playing;
    for (auto& oneShot : entry->oneShots) oneShot.paused = false;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto* entry = Find(voice);
    if (!entry) return;
    Record(AudioCall::Stop, voice, entry->clip);
    entry->state = VoiceState::Stopped;
    entry->position = 0.0f;
    entry->oneShots.clear();
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    auto* entry = Find(voice);
    if (!entry) return;
    Record(AudioCall::SetGain, voice, nullptr, gain);
    entry->gain = gain;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    auto* entry = Find(voice);
    if (!entry) return;
    Record(AudioCall::SetPitch, voice, nullptr, pitch);
    entry->pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto* entry = Find(voice);
    if (!entry) return;
    Record(AudioCall::SetLoop, voice, nullptr, loop ? 1.0f : 0.0f);
    entry->loop = loop;
}

void NullAudioBackend::PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float gainScale) {
    auto* entry = Find(voice);
    // A null clip leaves no record, unlike an empty clip, which is recorded below but never
    // queued.
    if (!entry || !clip) return;
    Record(AudioCall::PlayOneShot, voice, clip, gainScale);
    // Read before the clip is moved into the OneShot, whose initializers run left to right.
    const float length = clip->Length();
    // A new one-shot starts unpaused, so it runs even while the voice is paused.
    if (length > 0.0f) entry->oneShots.push_back(OneShot{std::move(clip), length});
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    const auto* entry = Find(voice);
    return entry ? entry->state : VoiceState::Stopped;
}

float NullAudioBackend::Position(VoiceId voice) const {
    const auto* entry = Find(voice);
    return entry ? entry->position : 0.0f;
}

int NullAudioBackend::ActiveOneShots(VoiceId voice) const {
    const auto* entry = Find(voice);
    // Counts paused one-shots too, since they stay queued until they run out or Stop clears them.
    return entry ? static_cast<int>(entry->oneShots.size()) : 0;
}

void NullAudioBackend::Update(float realDeltaSeconds) {
    // Zero, negative and NaN deltas all fail the comparison, so time never runs backwards.
    if (!(realDeltaSeconds > 0.0f)) return;
    for (auto& [id, voice] : _voices) {
        // Pitch scales clip time: 0.5 s at pitch 2 advances 1 s. A negative pitch counts as 0,
        // which holds the clip and its one-shots in place without ending them.
        const float advance = realDeltaSeconds * std::max(voice.pitch, 0.0f);
        if (voice.state == VoiceState::Playing) {
            const float length = voice.clip->Length();
            voice.position += advance;
            if (voice.position >= length) {
                if (voice.loop) {
                    // Keeps the overshoot so loops stay in step: 2.3 s into a 2 s clip becomes 0.3
                    // s. The remainder also covers a step longer than several laps.
                    voice.position = std::fmod(voice.position, length);
                } else {
                    voice.state = VoiceState::Stopped;
                    voice.position = 0.0f;
                }
            }
        }
        for (auto& oneShot : voice.oneShots) {
            if (!oneShot.paused) oneShot.remaining -= advance;
        }
        // Removal waits until the countdown loop is done, since erasing inside it would invalidate
        // its iterators. The voice's loop flag has no effect on one-shots.
        std::erase_if(voice.oneShots, [](const OneShot& oneShot) { return oneShot.remaining <= 0.0f; });
    }
}

float NullAudioBackend::Gain(VoiceId voice) const {
    const auto* entry = Find(voice);
    return entry ? entry->gain : 0.0f;
}

float NullAudioBackend::Pitch(VoiceId voice) const {
    const auto* entry = Find(voice);
    return entry ? entry->pitch : 0.0f;
}

bool NullAudioBackend::Loop(VoiceId voice) const {
    const auto* entry = Find(voice);
    return entry && entry->loop;
}

std::shared_ptr<const AudioClip> NullAudioBackend::Clip(VoiceId voice) const {
    const auto* entry = Find(voice);
    return entry ? entry->clip : nullptr;
}

std::vector<RecordedAudioCall> NullAudioBackend::CallsOf(AudioCall call) const {
    std::vector<RecordedAudioCall> matching;
    // Copies in recorded order, oldest first; the result is unaffected by later calls or
    // ClearCalls.
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(matching),
                 [call](const RecordedAudioCall& recorded) { return recorded.Call == call; });
    return matching;
}

void NullAudioBackend::Record(AudioCall call, VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                              float value) {
    // At the limit the oldest entry makes room, so the size never exceeds MaxRecordedCalls.
    if (_calls.size() == MaxRecordedCalls) _calls.pop_front();
    // Stores the clip's name rather than the pointer, so the log keeps no sample data alive.
    _calls.push_back(RecordedAudioCall{call, voice, clip ? clip->Name() : std::string(), value});
}

// The pointer stays valid while other voices come and go, because map nodes do not move; it ends
// with DestroyVoice of this id.
NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

}  // namespace engine::audio
