#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/rx/Disposable.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::audio {

struct AudioSystemOptions {
    // Headless runs never touch a sound device.
    bool headless = false;
    // Null: the default device.
    const char* deviceName = nullptr;
};

// The sound device of the process and the sources made on it. When no device opens the game
// plays on the null backend, so nothing else has to care whether there is sound.
class AudioSystem {
  public:
    explicit AudioSystem(std::shared_ptr<IAudioBackend> backend);

    // OpenAL unless headless; the null backend when headless or when no device opens (said once
    // on the Console).
    static std::shared_ptr<AudioSystem> Create(const AudioSystemOptions& options = {});

    // The installed system; without one, a process-wide system on the null backend, so that
    // components made in tests or tools still have somewhere to play.
    static AudioSystem& Current();

    class CurrentGuard {
      public:
        explicit CurrentGuard(AudioSystem& system);
        ~CurrentGuard();
        CurrentGuard(const CurrentGuard&) = delete;
        CurrentGuard& operator=(const CurrentGuard&) = delete;

      private:
        AudioSystem* _previous;
    };

    const std::shared_ptr<IAudioBackend>& Backend() const { return _backend; }
    bool IsNull() const { return _backend->IsNull(); }

    std::shared_ptr<AudioSource> CreateSource() const { return std::make_shared<AudioSource>(_backend); }

    // Once a frame with the real (unscaled, unpaused) delta.
    void Update(float realDeltaSeconds) { _backend->Update(realDeltaSeconds); }
    // Calls Update at the end of every LateUpdate of the loop until the result is disposed. The
    // system must outlive the subscription.
    rx::DisposablePtr AttachTo(loop::FrameLoop& loop);

  private:
    static inline AudioSystem* _current = nullptr;

    std::shared_ptr<IAudioBackend> _backend;
};

// Where the clips made at build time live: the build tree when it exists, else the installed
// share folder.
std::filesystem::path ClipFolder();

}  // namespace engine::audio
