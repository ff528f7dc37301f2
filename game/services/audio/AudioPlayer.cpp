/*
 * Plays effects on a list of audio sources in turn and resolves component handles to the sources
 * behind them. The handles come from content fields or from SetSources. A played effect moves the
 * turn on even when its source could not be resolved, so one dead handle costs one effect in each
 * round and does not block the rest.
 */
#include "game/services/audio/AudioPlayer.h"

#include <utility>

#include "game/foundation/logging/Logger.h"

namespace qf {

// These strings are the field names in content, so renaming one here means changing the content
// too.
void AudioPlayer::DescribeFields(engine::scene::FieldList<AudioPlayer>& fields) {
    fields.Add("_music", &AudioPlayer::_music)
        .Add("_sfx", &AudioPlayer::_sfx)
        .Add("_stepsSfx", &AudioPlayer::_stepsSfx);
}

void AudioPlayer::SetSources(SourceHandle music, std::vector<SourceHandle> sfx, SourceHandle stepsSfx) {
    _music = std::move(music);
    _sfx = std::move(sfx);
    _stepsSfx = std::move(stepsSfx);
    _audioSourceIndex = 0;
}

void AudioPlayer::PlaySfx(std::shared_ptr<const engine::audio::AudioClip> clip, float volume, float pitch) {
    if (!clip) return;
    if (_sfx.empty()) {
        if (!_reportedNoSources) {
            _reportedNoSources = true;
            Logger::Error("The audio player has no effect sources; effects play nothing", {}, "AudioPlayer");
        }
        return;
    }
    // Guards the access below in case the list is now shorter than when the index was last moved.
    if (_audioSourceIndex >= static_cast<int>(_sfx.size())) _audioSourceIndex = 0;
    if (auto source = SourceOf(_sfx[static_cast<std::size_t>(_audioSourceIndex)])) {
        // Pitch belongs to the source, not to the single shot, so it is set before each play;
        // otherwise the effect would take the pitch of the previous one.
        source->SetPitch(pitch);
        source->PlayOneShot(std::move(clip), volume);
    }
    // With three sources the turn runs 0, 1, 2, 0.
    _audioSourceIndex = (_audioSourceIndex + 1) % static_cast<int>(_sfx.size());
}

std::shared_ptr<engine::audio::AudioSource> AudioPlayer::SourceOf(const SourceHandle& handle) {
    // The handle is resolved on each call, and one that leads to no component gives null, which
    // callers must test.
    auto* component = handle.Get();
    return component ? component->Source() : nullptr;
}

}  // namespace qf
