#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Sprite.h"

namespace engine::ui {

using SpritePtr = std::shared_ptr<const Sprite>;

// Every sprite sheet the UI knows, by sheet name and sprite name. Sheets are JSON files under
// content/ui/ (see InlineSprites.json for the format). Main thread only.
class SpriteLibrary {
  public:
    static SpriteLibrary& Global();

    // Reads every *.json of the folder. Bad files throw scene::ContentError naming the file
    // (relative to `contentRoot`), the JSON pointer and the problem.
    void LoadFolder(const std::filesystem::path& folder, const std::filesystem::path& contentRoot);
    // `displayName` is how errors name the file.
    void LoadFile(const std::filesystem::path& file, const std::string& displayName);
    // A sheet given as JSON; a sheet of the same name is replaced.
    void LoadJson(const nlohmann::json& json, const std::string& displayName);

    // Null when unknown. `path` is "Sheet/name".
    SpritePtr Find(std::string_view sheet, std::string_view name) const;
    SpritePtr Find(std::string_view path) const;
    bool HasSheet(std::string_view sheet) const;
    // The first sheet (by name) that has a sprite of that name; loads and logs like Resolve.
    SpritePtr FindInAnySheet(std::string_view name);

    // Find by "Sheet/name" for authored references: on the first miss it loads the ui/ folder
    // of the running scene manager's content root, and it logs each unknown path once.
    SpritePtr Resolve(std::string_view path);

    void Clear() {
        _sheets.clear();
        _autoLoaded = false;
        _reported.clear();
    }

  private:
    void AutoLoad();

    using Sheet = std::map<std::string, SpritePtr, std::less<>>;
    std::map<std::string, Sheet, std::less<>> _sheets;
    std::set<std::string, std::less<>> _reported;
    bool _autoLoaded = false;
};

}  // namespace engine::ui
