#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Clips by name ("music_loop" for "<folder>/music_loop.wav"), each read once and then shared by
// every source that plays it. A clip that cannot be read is reported once and stays null.
class ClipLibrary {
  public:
    explicit ClipLibrary(std::filesystem::path folder);

    // Over ClipFolder().
    static ClipLibrary& Shared();

    std::shared_ptr<const AudioClip> Get(std::string_view name);
    const std::filesystem::path& Folder() const { return _folder; }

  private:
    std::filesystem::path _folder;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
};

}  // namespace engine::audio
