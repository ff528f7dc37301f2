#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/JsonPath.h"

namespace engine::scene {

class GameObject;
class Object;
class Scene;
class SceneManager;

namespace detail {

class FieldReadContext;

// Reads content files into dormant objects: the scene manager wakes them. Templates are built
// once and kept in the manager's template store together with their ids, so instances can be
// overridden and referred into. See content/FORMAT.md.
class ContentLoader {
  public:
    struct TemplateEntry {
        GameObject* root = nullptr;
        // Local id -> object or component of the template (ids of nested instances as "a/b").
        std::unordered_map<std::string, Object*> ids;
    };

    explicit ContentLoader(SceneManager& manager);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Adds the file's root objects to the (not yet loaded) scene and returns every object the
    // file made, parents before children. Throws ContentError and then adds nothing.
    std::vector<GameObject*> BuildScene(const std::string& file, Scene& scene);

    // `from` names the file and place asking, for a template that includes itself; null at top level.
    const TemplateEntry& Template(const std::string& file, const FieldReadContext* from = nullptr,
                                  const JsonPath& pointer = JsonPath());

    // The same spelling for the same file: "templates/./A.json" is "templates/A.json".
    static std::string Normalize(const std::string& file);

  private:
    friend class FileBuilder;

    nlohmann::ordered_json Read(const std::string& file) const;

    SceneManager& _manager;
    std::unordered_map<std::string, TemplateEntry> _templates;
    std::vector<std::string> _loading;
};

}  // namespace detail
}  // namespace engine::scene
