#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace qf {

// One prepared savegame of the debug savegame panel: a name and a whole savegame document.
class DebugSavegameData {
  public:
    DebugSavegameData(std::string name, std::string savegame)
        : _name(std::move(name)), _savegame(std::move(savegame)) {}

    const std::string& Name() const noexcept { return _name; }
    const std::string& Savegame() const noexcept { return _savegame; }

  private:
    std::string _name;
    std::string _savegame;
};

class IDebugSavegameConfig {
  public:
    virtual ~IDebugSavegameConfig() = default;
    // In authored order.
    virtual const std::vector<DebugSavegameData>& Savegames() const = 0;
};

// The prepared savegames, authored as {"_savegames": [{"_name": text, "_savegame": text}, ...]}; the
// savegame texts are checked when they are loaded, as any other savegame text.
class DebugSavegameConfig final : public IDebugSavegameConfig {
  public:
    using Interfaces = std::tuple<IDebugSavegameConfig>;

    explicit DebugSavegameConfig(std::vector<DebugSavegameData> savegames)
        : _savegames(std::move(savegames)) {}

    // Throws engine::scene::ContentError naming `source` and the member for a malformed file.
    static std::shared_ptr<DebugSavegameConfig> Load(const std::filesystem::path& file,
                                                     const std::string& source);

    const std::vector<DebugSavegameData>& Savegames() const override { return _savegames; }

  private:
    std::vector<DebugSavegameData> _savegames;
};

}  // namespace qf
