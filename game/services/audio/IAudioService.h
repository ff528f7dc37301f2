#pragma once

#include "game/services/audio/SfxClipType.h"

namespace qf {

// The one entry for sound: the player's music and effects switches, the master mute while an ad
// shows, effects by type and the footsteps loop.
class IAudioService {
  public:
    virtual ~IAudioService() = default;

    virtual bool MusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool value) = 0;
    virtual bool SfxEnabled() const = 0;
    virtual void SetSfxEnabled(bool value) = 0;
    // Not stored: a restart starts unmuted.
    virtual void SetMuteAll(bool value) = 0;
    // The index is clamped into the type's clip list.
    virtual void PlaySfx(SfxClipType type, int index, float pitch) = 0;
    virtual void PlaySteps(bool play) = 0;
};

}  // namespace qf
