/*
 * Pins down how an AudioSource behaves, using a NullAudioBackend that records calls and moves time
 * only when Update is called. Commands go from the source to its voice in the backend, and the
 * tests read the outcome back through the source or from the recorded calls. Since no real time is
 * involved, positions follow exactly from the advance, the pitch and the clip length. The last
 * tests drive the backend directly, for its limit on recorded calls and its handling of unknown
 * voices.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"

namespace engine::audio {
namespace {

// 1000 frames a second keeps clip lengths exact in float.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
    // Silence is enough, as only the length matters: 4 seconds become 4000 samples.
    return std::make_shared<AudioClip>(
        name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // Must stay declared before _source, whose initialiser uses it.
    std::shared_ptr<NullAudioBackend> _backend = std::make_shared<NullAudioBackend>();
    std::unique_ptr<AudioSource> _source = std::make_unique<AudioSource>(_backend);
    std::shared_ptr<const AudioClip> _song = Clip("song", 4.0f);
};

TEST_F(AudioSourceTest, TheBackendRecordsEveryCallInOrder) {
    // Making the source in the fixture already recorded the creation of its voice; clearing lets
    // the list start at SetClip.
    _backend->ClearCalls();
    _source->SetClip(_song);
    _source->SetLoop(true);
    _source->SetPitch(1.5f);
    _source->Play();
    _source->Stop();
    // The id is kept because the source is destroyed on the next line, and its destruction is the
    // last call expected.
    const VoiceId voice = _source->Voice();
    _source.reset();

    struct Expected {
        AudioCall call;
        std::string clip;
        float value;
    };
    // Setters record no clip name, and a loop flag of true is stored as 1. Play and Stop name the
    // voice's current clip.
    const Expected expected[] = {
        {AudioCall::SetClip, "song", 0.0f}, {AudioCall::SetLoop, "", 1.0f},
        {AudioCall::SetPitch, "", 1.5f},    {AudioCall::Play, "song", 0.0f},
        {AudioCall::Stop, "song", 0.0f},    {AudioCall::DestroyVoice, "", 0.0f},
    };
    const auto& calls = _backend->Calls();
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].Call, expected[i].call) << i << ": " << ToString(calls[i].Call);
        EXPECT_EQ(calls[i].Voice, voice) << i;
        EXPECT_EQ(calls[i].Clip, expected[i].clip) << i;
        EXPECT_EQ(calls[i].Value, expected[i].value) << i;
    }
    EXPECT_FALSE(_backend->Exists(voice));
}

TEST_F(AudioSourceTest, PlayAfterPauseGoesOnWhereItStopped) {
    _source->SetClip(_song);
    _source->Play();
    _backend->Update(1.5f);
    _source->Pause();
    // Longer than the whole 4 second clip, so a voice that kept running while paused would have
    // ended.
    _backend->Update(10.0f);
    EXPECT_TRUE(_source->IsPaused());
    EXPECT_FALSE(_source->IsPlaying());
    EXPECT_FLOAT_EQ(_source->Time(), 1.5f);

    _source->Play();
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_FLOAT_EQ(_source->Time(), 1.5f);
    _backend->Update(0.5f);
    EXPECT_FLOAT_EQ(_source->Time(), 2.0f);

    // Playing again while playing starts over, as a fresh Play would.
    _source->Play();
    EXPECT_FLOAT_EQ(_source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, UnPauseOnlyContinuesAPausedClip) {
    _source->SetClip(_song);
    _source->UnPause();
    EXPECT_FALSE(_source->IsPlaying()) << "a stopped clip does not start";
    _source->Play();
    _backend->Update(1.0f);
    _source->Pause();
    _source->UnPause();
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_FLOAT_EQ(_source->Time(), 1.0f);
}

TEST_F(AudioSourceTest, ClipsEndOrWrapByLoopAndPitch) {
    struct Case {
        bool loop;
        float pitch;
        float advance;
        bool playing;
        float position;
    };
    // The position is advance × pitch over a 4 second clip. Looping wraps it: 9 × 0.5 = 4.5
    // becomes 0.5. Without the loop, 2.5 × 2 = 5 passes the end, so the source stops and reads 0.
    const Case cases[] = {
        {false, 1.0f, 3.0f, true, 3.0f}, {false, 1.0f, 4.5f, false, 0.0f}, {true, 1.0f, 4.5f, true, 0.5f},
        {true, 1.0f, 9.0f, true, 1.0f},  {false, 2.0f, 1.5f, true, 3.0f},  {false, 2.0f, 2.5f, false, 0.0f},
        {true, 0.5f, 9.0f, true, 0.5f},
    };
    for (const auto& c : cases) {
        // A new source for each case, so no position or setting carries over. Update moves the
        // shared backend's voices, but the fixture's own source has nothing playing.
        AudioSource source(_backend);
        source.SetClip(_song);
        source.SetLoop(c.loop);
        source.SetPitch(c.pitch);
        source.Play();
        _backend->Update(c.advance);
        EXPECT_EQ(source.IsPlaying(), c.playing)
            << "loop " << c.loop << " pitch " << c.pitch << " after " << c.advance;
        EXPECT_FLOAT_EQ(source.Time(), c.position)
            << "loop " << c.loop << " pitch " << c.pitch << " after " << c.advance;
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapBesideTheClipAndEndOnTheirOwn) {
    _source->SetClip(_song);
    _source->Play();
    _source->PlayOneShot(Clip("short", 0.5f), 0.8f);
    _source->PlayOneShot(Clip("long", 1.0f));
    // A null clip is ignored: it neither counts as active nor reaches the backend, which records
    // two calls.
    _source->PlayOneShot(nullptr);
    EXPECT_EQ(_source->ActiveOneShots(), 2);

    const auto shots = _backend->CallsOf(AudioCall::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].Clip, "short");
    EXPECT_FLOAT_EQ(shots[0].Value, 0.8f);
    // A one-shot started without a volume plays at 1.
    EXPECT_FLOAT_EQ(shots[1].Value, 1.0f);

    // Past the 0.5 seconds of "short" but not the 1.0 of "long", so exactly one ends.
    _backend->Update(0.6f);
    EXPECT_EQ(_source->ActiveOneShots(), 1);
    EXPECT_TRUE(_source->IsPlaying()) << "the source's own clip is untouched";

    // Paused with the source, and gone with its Stop.
    _source->Pause();
    _backend->Update(5.0f);
    EXPECT_EQ(_source->ActiveOneShots(), 1);
    _source->UnPause();
    _source->Stop();
    EXPECT_EQ(_source->ActiveOneShots(), 0);
}

TEST_F(AudioSourceTest, OneShotsNeedNoClipOfTheSourceAndFollowItsPitch) {
    _source->SetPitch(2.0f);
    _source->PlayOneShot(Clip("shot", 1.0f));
    EXPECT_FALSE(_source->IsPlaying());
    EXPECT_EQ(_source->ActiveOneShots(), 1);
    // At pitch 2 a 1 second shot is over after 0.5 seconds; at normal pitch 0.4 seconds would
    // still remain.
    _backend->Update(0.6f);
    EXPECT_EQ(_source->ActiveOneShots(), 0) << "twice the speed, half the length";
}

TEST_F(AudioSourceTest, VolumeIsClampedAndNoClipDoesNotPlay) {
    _source->SetVolume(3.0f);
    EXPECT_EQ(_source->Volume(), 1.0f);
    _source->SetVolume(-1.0f);
    EXPECT_EQ(_source->Volume(), 0.0f);
    // The clamped value, and not the -1 that was asked for, is what reaches the voice.
    EXPECT_EQ(_backend->Gain(_source->Voice()), 0.0f);

    _source->Play();
    EXPECT_FALSE(_source->IsPlaying());
}

TEST(NullAudioBackendTest, KeepsOnlyTheNewestCalls) {
    NullAudioBackend backend;
    const VoiceId voice = backend.CreateVoice();
    // Together with the creation this makes 11 calls more than the limit, so the oldest 11 drop
    // out. The values left run from 10 to MaxRecordedCalls + 9.
    for (std::size_t i = 0; i < NullAudioBackend::MaxRecordedCalls + 10; ++i)
        backend.SetPitch(voice, static_cast<float>(i));
    ASSERT_EQ(backend.Calls().size(), NullAudioBackend::MaxRecordedCalls);
    EXPECT_EQ(backend.Calls().back().Value, static_cast<float>(NullAudioBackend::MaxRecordedCalls + 9));
    EXPECT_EQ(backend.Calls().front().Value, 10.0f) << "the voice's creation and the first ten went";
}

TEST(NullAudioBackendTest, UnknownVoicesAreIgnored) {
    NullAudioBackend backend;
    // No voice was created, so 42 names nothing. Calls on it must leave no record, and its state
    // reads as Stopped instead of failing.
    backend.Play(42);
    backend.SetGain(42, 0.5f);
    backend.PlayOneShot(42, Clip("x", 1.0f), 1.0f);
    backend.DestroyVoice(42);
    EXPECT_TRUE(backend.Calls().empty());
    EXPECT_EQ(backend.State(42), VoiceState::Stopped);
}

}  // namespace
}  // namespace engine::audio
