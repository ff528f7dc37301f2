/*
 * Turns the authored sound set-up from JSON into a mixer and a list of effect settings, then
 * answers lookups by effect type. Loading parses the file and hands the document on; the mixer
 * groups are read first, then the effects, with clips fetched from the library by name. Field
 * access goes through one checking helper, so malformed content stops the load at the first
 * problem with its JSON path, and no half-read set-up is returned.
 */
#include "game/services/audio/AudioConfig.h"

#include <fstream>
#include <string>
#include <utility>

#include "engine/scene/ContentError.h"

namespace qf {

namespace {

using Json = nlohmann::ordered_json;

// Carries the source name so that each failure can report it. It keeps only a view, so the text
// behind the name must outlive the reader.
class Reader {
  public:
    explicit Reader(std::string_view source) : _source(source) {}

    [[noreturn]] void Fail(const std::string& path, std::string_view problem) const {
        throw engine::scene::ContentError(std::string(_source), path, std::string(problem));
    }

    // Returns a reference into the document, which must therefore stay alive while the result is
    // used. A field that is present but null fails as a wrong type, not as missing.
    const Json& Field(const Json& object, const std::string& path, const char* name, Json::value_t kind,
                      const char* kindName) const {
        auto it = object.find(name);
        if (it == object.end()) Fail(path + "/" + name, "missing");
        // Asking for a float accepts integers as well, since the parser types a volume written as
        // 1 differently from 0.8.
        if (it->type() != kind && !(kind == Json::value_t::number_float && it->is_number()))
            Fail(path + "/" + name, std::string("expected ") + kindName + ", got " + it->type_name());
        return *it;
    }

    // Null means the field is absent; a present value that is not a string, JSON null included, is
    // an error.
    const Json* OptionalString(const Json& object, const std::string& path, const char* name) const {
        auto it = object.find(name);
        if (it == object.end()) return nullptr;
        if (!it->is_string())
            Fail(path + "/" + name, std::string("expected a string, got ") + it->type_name());
        return &*it;
    }

  private:
    std::string_view _source;
};

// Groups are added in file order, so a parent has to be listed before its children. A "Music"
// entry naming "Master" works straight away, because the master group exists from the start; a
// group that names no parent goes under the master.
std::shared_ptr<engine::audio::AudioMixer> ReadMixer(const Reader& reader, const Json& node,
                                                     const std::string& path) {
    auto mixer = std::make_shared<engine::audio::AudioMixer>();
    const auto& groups = reader.Field(node, path, "groups", Json::value_t::array, "an array");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string at = path + "/groups/" + std::to_string(i);
        const auto& entry = groups[i];
        if (!entry.is_object()) reader.Fail(at, std::string("expected an object, got ") + entry.type_name());
        const auto name =
            reader.Field(entry, at, "name", Json::value_t::string, "a string").get<std::string>();
        std::shared_ptr<engine::audio::AudioMixerGroup> group;
        // The master is looked up rather than added, so listing it serves only to give it a
        // parameter.
        if (name == engine::audio::AudioMixer::MasterGroupName) {
            if (reader.OptionalString(entry, at, "parent"))
                reader.Fail(at + "/parent", "the master group has no parent");
            group = mixer->Master();
        } else {
            const auto* parentName = reader.OptionalString(entry, at, "parent");
            auto parent = parentName ? mixer->FindGroup(parentName->get<std::string>()) : mixer->Master();
            if (!parent)
                reader.Fail(at + "/parent",
                            "no group \"" + parentName->get<std::string>() + "\" above this one");
            // Parents are found by name, so two groups with the same name could not be told apart.
            if (mixer->FindGroup(name)) reader.Fail(at + "/name", "a group \"" + name + "\" exists already");
            group = mixer->AddGroup(name, parent);
        }
        if (const auto* parameter = reader.OptionalString(entry, at, "parameter")) {
            const auto parameterName = parameter->get<std::string>();
            // Volumes are later set by parameter name alone, so a name may be exposed for one
            // group only.
            if (mixer->GetFloat(parameterName))
                reader.Fail(at + "/parameter", "the parameter \"" + parameterName + "\" is exposed already");
            mixer->ExposeParameter(parameterName, group);
        }
    }
    return mixer;
}

}  // namespace

AudioConfig::AudioConfig(std::shared_ptr<engine::audio::AudioMixer> audioMixer,
                         std::vector<SfxClipSettings> sfxClips)
    : _audioMixer(std::move(audioMixer)), _sfxClips(std::move(sfxClips)) {}

std::shared_ptr<AudioConfig> AudioConfig::FromJson(const Json& document, std::string_view sourceName,
                                                   engine::audio::ClipLibrary& clips) {
    const Reader reader(sourceName);
    if (!document.is_object())
        reader.Fail("", std::string("expected an object, got ") + document.type_name());
    auto mixer =
        ReadMixer(reader, reader.Field(document, "", "_audioMixer", Json::value_t::object, "an object"),
                  "/_audioMixer");

    std::vector<SfxClipSettings> sfxClips;
    const auto& entries = reader.Field(document, "", "_sfxClips", Json::value_t::array, "an array");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = "/_sfxClips/" + std::to_string(i);
        const auto& entry = entries[i];
        if (!entry.is_object()) reader.Fail(at, std::string("expected an object, got ") + entry.type_name());
        const auto typeName =
            reader.Field(entry, at, "_type", Json::value_t::string, "a string").get<std::string>();
        const auto type = ParseSfxClipType(typeName);
        // None is a valid enum value but means "play nothing" to the audio service, so it cannot
        // have clips of its own.
        if (!type || *type == SfxClipType::None)
            reader.Fail(at + "/_type", "no effect type \"" + typeName + "\"");
        const float volume =
            reader.Field(entry, at, "_volume", Json::value_t::number_float, "a number").get<float>();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too; 0 and 1 themselves are accepted.
        if (!(volume >= 0.0f && volume <= 1.0f)) reader.Fail(at + "/_volume", "must lie in 0 .. 1");
        const auto& names = reader.Field(entry, at, "_audioClips", Json::value_t::array, "an array");
        if (names.empty()) reader.Fail(at + "/_audioClips", "must hold at least one clip");

        SfxClipSettings::ClipList entryClips;
        for (std::size_t j = 0; j < names.size(); ++j) {
            const auto& name = names[j];
            if (!name.is_string())
                reader.Fail(at + "/_audioClips/" + std::to_string(j),
                            std::string("expected a string, got ") + name.type_name());
            const auto clipName = name.get<std::string>();
            // A clip the library cannot supply is skipped, and later ones move up: if the second
            // of three is missing, the third gets index 1. If none can be supplied, the entry is
            // still added with an empty list, which the audio service handles when the effect is
            // played.
            if (auto clip = clips.Get(clipName)) entryClips.push_back(std::move(clip));
        }
        sfxClips.emplace_back(*type, volume, std::move(entryClips));
    }
    return std::make_shared<AudioConfig>(std::move(mixer), std::move(sfxClips));
}

std::shared_ptr<AudioConfig> AudioConfig::Load(const std::filesystem::path& file,
                                               engine::audio::ClipLibrary& clips) {
    std::ifstream stream(file);
    if (!stream) throw engine::scene::ContentError(file.string(), "", "cannot be read");
    Json document;
    try {
        document = Json::parse(stream);
    } catch (const Json::parse_error& error) {
        // A syntax error becomes the same exception type as malformed content. Its JSON path is
        // empty because no document exists yet to point into.
        throw engine::scene::ContentError(file.string(), "", error.what());
    }
    return FromJson(document, file.string(), clips);
}

// Returns the first entry of the type, so a later duplicate in the content has no effect here. The
// pointer leads into this object's own list and is valid only while the config lives; null means
// the type has no entry.
const SfxClipSettings* AudioConfig::GetSfxClipSettings(SfxClipType type) const {
    for (const auto& settings : _sfxClips) {
        if (settings.Type() == type) return &settings;
    }
    return nullptr;
}

}  // namespace qf
