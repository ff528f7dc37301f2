/*
 * Checks how the audio configuration is read from JSON, first with the game's own content file and
 * then with small documents written into the tests. A load ends either in a config whose mixer and
 * clip settings are inspected, or in a ContentError whose whole text is compared. A clip that
 * can't be read does not stop the load but goes to the console as an error, so the tests that
 * count such errors start the capture before they load.
 */
#include "game/services/audio/AudioConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/device/Console.h"
#include "engine/scene/ContentError.h"

namespace qf {
namespace {

using engine::device::ConsoleKind;
using engine::device::ScopedConsoleCapture;
using Json = nlohmann::ordered_json;

// Holds the content to what the callers ask for. The service clamps an index into the clip list,
// so a list that is too short would go unnoticed in play: with two EnemyDie clips, index 2 would
// just repeat the second one.
TEST(AudioConfigTest, TheGameConfigHasTheMixerAndClipsForEveryEffectType) {
    engine::audio::ClipLibrary clips(engine::audio::ClipFolder());
    ScopedConsoleCapture console;
    auto config = AudioConfig::Load(QF_SOURCE_DIR "/content/config/AudioConfig.json", clips);
    EXPECT_EQ(console.Count(ConsoleKind::Error), 0u) << "every clip was made by the build";

    auto mixer = config->AudioMixer();
    for (const char* parameter : {"MasterVolume", "MusicVolume", "SfxVolume"}) {
        // GetFloat returns an optional, so this fails both for a parameter that is not exposed and
        // for one whose level is not 0, the full level.
        EXPECT_EQ(mixer->GetFloat(parameter), 0.0f) << parameter;
    }
    EXPECT_EQ(mixer->FindGroup("Music")->Parent(), mixer->Master());
    EXPECT_EQ(mixer->FindGroup("Sfx")->Parent(), mixer->Master());

    // The callers' indices: shells 0 or 1, character hits 0 and 1, deaths 0 to 2.
    const std::pair<SfxClipType, std::size_t> minimumClips[] = {
        {SfxClipType::ButtonDefault, 1}, {SfxClipType::PlayerShoot, 1},  {SfxClipType::EnemyShoot, 1},
        {SfxClipType::EnemyDie, 3},      {SfxClipType::CharacterHit, 2}, {SfxClipType::Shells, 2},
    };
    for (const auto& [type, count] : minimumClips) {
        const auto* settings = config->GetSfxClipSettings(type);
        // A type without settings gives null. The assertion ends the test here, before the pointer
        // is used below.
        ASSERT_NE(settings, nullptr) << ToString(type);
        EXPECT_GE(settings->AudioClips().size(), count) << ToString(type);
        EXPECT_GT(settings->Volume(), 0.0f) << ToString(type);
    }
    // The loader refuses an entry of type None, as the cases in the next test show, so a lookup
    // for it has to come back empty.
    EXPECT_EQ(config->GetSfxClipSettings(SfxClipType::None), nullptr);
}

// A message is the document's name, the JSON path and the problem, joined by a colon and a space;
// a fault at the root has no path. Indices in the path count from zero, so
// /_sfxClips/0/_audioClips/1 is the second clip of the first entry.
TEST(AudioConfigTest, BadContentNamesTheFileThePathAndTheProblem) {
    // The smallest mixer that passes. It has no outer braces, so a case can put it between an
    // opening brace and its own _sfxClips member and get as far as the clip checks.
    const std::string mixer = R"("_audioMixer": {"groups": [{"name": "Master"}]})";
    struct Case {
        std::string document;
        std::string message;
    };
    // A parent must stand earlier in the list than its child, which is why a lone Sfx group that
    // names Music is refused. Group names and exposed parameters must be unique within the mixer,
    // and the master group takes no parent.
    const Case cases[] = {
        {R"([])", "audio.json: expected an object, got array"},
        {R"({"_sfxClips": []})", "audio.json: /_audioMixer: missing"},
        {R"({"_audioMixer": {}, "_sfxClips": []})", "audio.json: /_audioMixer/groups: missing"},
        {R"({"_audioMixer": {"groups": [{"name": "Sfx", "parent": "Music"}]}, "_sfxClips": []})",
         "audio.json: /_audioMixer/groups/0/parent: no group \"Music\" above this one"},
        {R"({"_audioMixer": {"groups": [{"name": "Sfx"}, {"name": "Sfx"}]}, "_sfxClips": []})",
         "audio.json: /_audioMixer/groups/1/name: a group \"Sfx\" exists already"},
        {R"({"_audioMixer": {"groups": [{"name": "Master", "parent": "Sfx"}]}, "_sfxClips": []})",
         "audio.json: /_audioMixer/groups/0/parent: the master group has no parent"},
        {R"({"_audioMixer": {"groups": [{"name": "Master", "parameter": "V"}, {"name": "Sfx", "parameter": "V"}]},
             "_sfxClips": []})",
         "audio.json: /_audioMixer/groups/1/parameter: the parameter \"V\" is exposed already"},
        {"{" + mixer + "}", "audio.json: /_sfxClips: missing"},
        {"{" + mixer + R"(, "_sfxClips": [{"_type": "Laser", "_volume": 1, "_audioClips": ["ui_click"]}]})",
         "audio.json: /_sfxClips/0/_type: no effect type \"Laser\""},
        {"{" + mixer + R"(, "_sfxClips": [{"_type": "None", "_volume": 1, "_audioClips": ["ui_click"]}]})",
         "audio.json: /_sfxClips/0/_type: no effect type \"None\""},
        {"{" + mixer + R"(, "_sfxClips": [{"_type": 1, "_volume": 1, "_audioClips": ["ui_click"]}]})",
         "audio.json: /_sfxClips/0/_type: expected a string, got number"},
        {"{" + mixer +
             R"(, "_sfxClips": [{"_type": "Shells", "_volume": "loud", "_audioClips": ["ui_click"]}]})",
         "audio.json: /_sfxClips/0/_volume: expected a number, got string"},
        {"{" + mixer +
             R"(, "_sfxClips": [{"_type": "Shells", "_volume": 1.5, "_audioClips": ["ui_click"]}]})",
         "audio.json: /_sfxClips/0/_volume: must lie in 0 .. 1"},
        {"{" + mixer + R"(, "_sfxClips": [{"_type": "Shells", "_volume": 1, "_audioClips": []}]})",
         "audio.json: /_sfxClips/0/_audioClips: must hold at least one clip"},
        {"{" + mixer +
             R"(, "_sfxClips": [{"_type": "Shells", "_volume": 1, "_audioClips": ["ui_click", 3]}]})",
         "audio.json: /_sfxClips/0/_audioClips/1: expected a string, got number"},
    };
    engine::audio::ClipLibrary clips(engine::audio::ClipFolder());
    for (const auto& c : cases) {
        try {
            AudioConfig::FromJson(Json::parse(c.document), "audio.json", clips);
            // Reached when FromJson returns instead of throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.document;
        } catch (const engine::scene::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.document;
        }
    }
}

// The same unreadable name stands in two entries, yet one error is expected for the whole load.
// Shells keeps its other clip, which moves up to index 0.
TEST(AudioConfigTest, AClipThatCannotBeReadIsReportedOnceAndLeftOut) {
    engine::audio::ClipLibrary clips(engine::audio::ClipFolder());
    ScopedConsoleCapture console;
    auto config = AudioConfig::FromJson(Json::parse(R"({
        "_audioMixer": {"groups": [{"name": "Master"}]},
        "_sfxClips": [{"_type": "Shells", "_volume": 1, "_audioClips": ["no_such_clip", "shells_1"]},
                      {"_type": "EnemyDie", "_volume": 1, "_audioClips": ["no_such_clip"]}]})"),
                                        "audio.json", clips);
    ASSERT_EQ(config->GetSfxClipSettings(SfxClipType::Shells)->AudioClips().size(), 1u);
    EXPECT_EQ(config->GetSfxClipSettings(SfxClipType::Shells)->AudioClips()[0]->Name(), "shells_1");
    // The entry survives with an empty list, although a list authored as empty is rejected. Users
    // of the settings therefore have to cope with a type that has no clips.
    EXPECT_TRUE(config->GetSfxClipSettings(SfxClipType::EnemyDie)->AudioClips().empty());
    EXPECT_EQ(console.Count(ConsoleKind::Error), 1u);
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"no_such_clip"}));
}

}  // namespace
}  // namespace qf
