#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine::audio {

// The sound device through OpenAL. A voice is one OpenAL source; each one-shot borrows another
// source from a pool for as long as it plays, since an OpenAL source plays one buffer at a time.
class OpenAlBackend final : public IAudioBackend {
  public:
    // Opens the named device (null: the default one) and makes its context current. Null when no
    // device opens; the sound system's own complaints about that are kept off the terminal.
    static std::unique_ptr<OpenAlBackend> TryOpen(const char* deviceName = nullptr);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    std::string_view Name() const override { return _deviceName; }
    bool IsNull() const override { return false; }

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

  private:
    struct Device;
    struct OneShot {
        unsigned source;
        float gainScale;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        std::vector<OneShot> oneShots;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer;
    };

    explicit OpenAlBackend(std::unique_ptr<Device> device);

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // The clip's buffer, uploaded on first use; 0 when the upload failed.
    unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
    unsigned BorrowSource();
    void ReturnSource(unsigned source);
    void ReleaseFinishedOneShots(Voice& voice);
    void ReleaseUnusedBuffers();
    void CheckError(std::string_view operation);

    std::unique_ptr<Device> _device;
    std::string _deviceName;
    std::map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    std::map<const AudioClip*, Buffer> _buffers;
    std::vector<unsigned> _freeSources;
    bool _errorLogged = false;
};

}  // namespace engine::audio
