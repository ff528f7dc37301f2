#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

// Binds every configuration object of the game by all the interfaces of its class. Each entry
// of "_scriptableObjects" names a file under the content folder; the file is named after its
// class ("config/AppConfig.json" holds the AppConfig). An empty entry is logged and skipped.
// Every class of ConfigClasses() must be listed exactly once: a missing or doubled one stops
// the installation with an error that names it, before anything asks the container for it.
//
// Authored fields: "_scriptableObjects".
class ConfigInstaller final : public MonoInstaller {
  public:
    using Binder = std::function<void(engine::di::Container&)>;
    // Reads the file and returns how to bind what it holds; `source` names the file in errors.
    using Loader = std::function<Binder(const std::filesystem::path& file, const std::string& source)>;

    struct ConfigClass {
        std::string Name;
        Loader Load;
    };

    static void DescribeFields(engine::scene::FieldList<ConfigInstaller>& fields);

    // The configuration classes of the game, in the order their interfaces came into it.
    static const std::vector<ConfigClass>& ConfigClasses();

    void SetScriptableObjects(std::vector<std::string> entries) { _scriptableObjects = std::move(entries); }

    void InstallBindings(engine::di::Container& container) override;

  private:
    std::vector<std::string> _scriptableObjects;
};

}  // namespace qf
