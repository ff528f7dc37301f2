#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine::audio {

enum class AudioCall {
    CreateVoice,
    DestroyVoice,
    SetClip,
    Play,
    Pause,
    Resume,
    Stop,
    SetGain,
    SetPitch,
    SetLoop,
    PlayOneShot
};

std::string_view ToString(AudioCall call);

// One call into the backend: the clip's name where a clip is involved, the number where one is
// (gain, pitch, loop as 0 or 1, the one-shot's gain scale).
struct RecordedAudioCall {
    AudioCall Call;
    VoiceId Voice;
    std::string Clip;
    float Value = 0.0f;
};

// The backend when there is no sound device or no wish for one (headless). It plays on a virtual
// timeline that Update moves on, so clips end, loops wrap and a paused voice keeps its place
// exactly as on a device, and it records every call for tests.
class NullAudioBackend final : public IAudioBackend {
  public:
    // Only the newest calls are kept, so a long headless run does not grow without bound.
    static constexpr std::size_t MaxRecordedCalls = 4096;

    std::string_view Name() const override { return "null"; }
    bool IsNull() const override { return true; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void Play(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float gainScale) override;

    VoiceState State(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    int ActiveOneShots(VoiceId voice) const override;

    void Update(float realDeltaSeconds) override;

    // What a voice is set to, for tests; 0 / false for an unknown voice.
    float Gain(VoiceId voice) const;
    float Pitch(VoiceId voice) const;
    bool Loop(VoiceId voice) const;
    std::shared_ptr<const AudioClip> Clip(VoiceId voice) const;
    bool Exists(VoiceId voice) const { return _voices.contains(voice); }

    const std::deque<RecordedAudioCall>& Calls() const { return _calls; }
    std::vector<RecordedAudioCall> CallsOf(AudioCall call) const;
    void ClearCalls() { _calls.clear(); }

  private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float remaining;
        bool paused = false;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceState state = VoiceState::Stopped;
        float position = 0.0f;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        std::vector<OneShot> oneShots;
    };

    void Record(AudioCall call, VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                float value = 0.0f);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    std::deque<RecordedAudioCall> _calls;
};

}  // namespace engine::audio
