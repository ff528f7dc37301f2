/*
 * Chooses the backend that sources play on, publishes one system as the current one and ties its
 * Update to the frame loop. CurrentGuard installs a system for a scope; outside any guard, Current
 * falls back to a silent one.
 */
#include "engine/audio/AudioSystem.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"

#ifndef QF_AUDIO_CLIP_DIR
#define QF_AUDIO_CLIP_DIR "content/audio"
#endif
#ifndef QF_AUDIO_INSTALL_CLIP_DIR
// Without a separate install folder, both candidates in ClipFolder are the same path.
#define QF_AUDIO_INSTALL_CLIP_DIR QF_AUDIO_CLIP_DIR
#endif

namespace engine::audio {

AudioSystem::AudioSystem(std::shared_ptr<IAudioBackend> backend) : _backend(std::move(backend)) {
    if (!_backend) throw std::invalid_argument("AudioSystem: backend must not be null");
}

std::shared_ptr<AudioSystem> AudioSystem::Create(const AudioSystemOptions& options) {
    if (!options.headless) {
        if (auto device = OpenAlBackend::TryOpen(options.deviceName)) {
            return std::make_shared<AudioSystem>(std::shared_ptr<IAudioBackend>(std::move(device)));
        }
        device::Console::Warning("No sound device could be opened; playing without sound.");
    }
    return std::make_shared<AudioSystem>(std::make_shared<NullAudioBackend>());
}

AudioSystem& AudioSystem::Current() {
    if (_current) return *_current;
    // Never deleted, so components destroyed during process exit can still use it.
    static auto* fallback = new AudioSystem(std::make_shared<NullAudioBackend>());
    return *fallback;
}

rx::DisposablePtr AudioSystem::AttachTo(loop::FrameLoop& loop) {
    // Order Tweens + 1 places the update right behind the tweens' slot. The handler keeps a
    // reference to the loop as well as this.
    return loop.AddHandler(loop::Phase::LateUpdate, loop::HandlerOrder::Tweens + 1,
                           [this, &loop] { Update(loop.RealDeltaTime()); });
}

// Guards nest by remembering the previous system, so they must be destroyed in reverse order of
// creation.
AudioSystem::CurrentGuard::CurrentGuard(AudioSystem& system) : _previous(_current) { _current = &system; }

AudioSystem::CurrentGuard::~CurrentGuard() { _current = _previous; }

std::filesystem::path ClipFolder() {
    std::error_code error;
    const std::filesystem::path buildTree(QF_AUDIO_CLIP_DIR);
    // The error_code overload makes a failed lookup count as no directory instead of throwing.
    if (std::filesystem::is_directory(buildTree, error)) return buildTree;
    return QF_AUDIO_INSTALL_CLIP_DIR;
}

}  // namespace engine::audio
