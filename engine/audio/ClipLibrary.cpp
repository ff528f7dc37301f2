/*
 * Loads clips on first request and answers later requests from a map; a failed load is stored as
 * null, so the file is not tried again until a new library is made.
 */
#include "engine/audio/ClipLibrary.h"

#include <utility>

#include "engine/audio/AudioSystem.h"

namespace engine::audio {

ClipLibrary::ClipLibrary(std::filesystem::path folder) : _folder(std::move(folder)) {}

ClipLibrary& ClipLibrary::Shared() {
    static auto* shared = new ClipLibrary(ClipFolder());
    return *shared;
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    auto it = _clips.find(name);
    if (it == _clips.end()) {
        it = _clips.emplace(std::string(name), AudioClip::Load(_folder / (std::string(name) + ".wav"))).first;
    }
    return it->second;
}

}  // namespace engine::audio
