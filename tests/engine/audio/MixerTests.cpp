/*
 * Checks that levels set by name on the mixer reach its groups and, through them, the voice of a
 * source that is already playing. The fixture builds a master with two child groups and exposes a
 * level for each; a test changes a level with SetFloat and reads the product of gains from the
 * group or from the null backend. Rejected names and layout mistakes must leave the existing
 * groups and levels unchanged.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine::audio {
namespace {

// The game's layout: music and effects under the master, each with its exposed level.
class MixerTest : public ::testing::Test {
  protected:
    MixerTest() {
        _music = _mixer.AddGroup("Music", _mixer.Master());
        _sfx = _mixer.AddGroup("Sfx", _mixer.Master());
        _mixer.ExposeParameter("MasterVolume", _mixer.Master());
        _mixer.ExposeParameter("MusicVolume", _music);
        _mixer.ExposeParameter("SfxVolume", _sfx);
    }

    AudioMixer _mixer;
    std::shared_ptr<AudioMixerGroup> _music;
    std::shared_ptr<AudioMixerGroup> _sfx;
    std::shared_ptr<NullAudioBackend> _backend = std::make_shared<NullAudioBackend>();
};

TEST_F(MixerTest, GroupGainsMultiplyDownTheTree) {
    struct Case {
        float master, sfx, music;
        float sfxGain, musicGain;
    };
    // Levels add up in decibels and so multiply as gains: -6.0206 on both master and sfx gives 0.5
    // * 0.5 = 0.25, while music at 0 dB keeps the master's 0.5. A silent master silences both
    // children.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f, 1.0f},          {-6.0206f, -6.0206f, 0.0f, 0.25f, 0.5f},
        {0.0f, -80.0f, 0.0f, 0.0f, 1.0f},        {-80.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {-20.0f, -20.0f, -40.0f, 0.01f, 0.001f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(_mixer.SetFloat("MasterVolume", c.master));
        ASSERT_TRUE(_mixer.SetFloat("SfxVolume", c.sfx));
        ASSERT_TRUE(_mixer.SetFloat("MusicVolume", c.music));
        EXPECT_NEAR(_sfx->EffectiveGain(), c.sfxGain, 1e-4f) << c.master << " / " << c.sfx;
        EXPECT_NEAR(_music->EffectiveGain(), c.musicGain, 1e-4f) << c.master << " / " << c.music;
    }
}

TEST_F(MixerTest, APlayingSourceHearsEveryLevelChangeAtOnce) {
    AudioSource source(_backend);
    source.SetVolume(0.5f);
    source.SetOutputGroup(_sfx);
    EXPECT_FLOAT_EQ(_backend->Gain(source.Voice()), 0.5f);

    _mixer.SetFloat("MasterVolume", -6.0206f);
    // The source's own volume of 0.5 times the master's 0.5. Nothing is called on the source
    // between the level change and this read, so the mixer has to push the new gain to the voice.
    EXPECT_NEAR(_backend->Gain(source.Voice()), 0.25f, 1e-4f);
    _mixer.SetFloat("SfxVolume", -80.0f);
    EXPECT_EQ(_backend->Gain(source.Voice()), 0.0f);
    _mixer.SetFloat("SfxVolume", 0.0f);
    EXPECT_NEAR(_backend->Gain(source.Voice()), 0.25f, 1e-4f);

    // Moved to another group, it stops following the old one.
    source.SetOutputGroup(_music);
    _mixer.SetFloat("SfxVolume", -80.0f);
    // Music is at 0 dB under a master still at -6.0206, so the gain stays 0.5 * 0.5 = 0.25. If the
    // source still followed sfx, this would read 0.
    EXPECT_NEAR(_backend->Gain(source.Voice()), 0.25f, 1e-4f);
}

TEST_F(MixerTest, ParametersReadBackAndUnknownNamesChangeNothing) {
    EXPECT_EQ(_mixer.GetFloat("MusicVolume"), 0.0f);
    EXPECT_TRUE(_mixer.SetFloat("MusicVolume", -12.0f));
    EXPECT_EQ(_mixer.GetFloat("MusicVolume"), -12.0f);
    EXPECT_FLOAT_EQ(_music->Volume(), -12.0f);

    // Parameter names are case sensitive, and a failed lookup returns false or no value instead of
    // throwing.
    EXPECT_FALSE(_mixer.SetFloat("musicvolume", -80.0f));
    EXPECT_FALSE(_mixer.GetFloat("Nope").has_value());
    EXPECT_FLOAT_EQ(_music->Volume(), -12.0f);
}

TEST_F(MixerTest, LayoutMistakesThrow) {
    AudioMixer other;
    EXPECT_THROW(_mixer.AddGroup("Music", _mixer.Master()), std::invalid_argument);
    EXPECT_THROW(_mixer.AddGroup("Voice", other.Master()), std::invalid_argument);
    EXPECT_THROW(_mixer.AddGroup("Voice", nullptr), std::invalid_argument);
    EXPECT_THROW(_mixer.ExposeParameter("MusicVolume", _music), std::invalid_argument);
    EXPECT_THROW(_mixer.ExposeParameter("OtherVolume", other.Master()), std::invalid_argument);
    EXPECT_EQ(_mixer.FindGroup("Sfx"), _sfx);
    // The two rejected attempts to add this name must not leave a half-registered group behind.
    EXPECT_EQ(_mixer.FindGroup("Voice"), nullptr);
}

}  // namespace
}  // namespace engine::audio
