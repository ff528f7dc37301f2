/*
 * Turns a JSON content file into a tree of objects, for a scene or for a reusable template. A
 * FileBuilder handles one file in two passes: BuildRoots creates objects and components, registers
 * ids and collects references, then Resolve connects those references. Where a file uses a
 * template, the builder asks the ContentLoader, which returns the cached entry or runs another
 * FileBuilder for that file, and an instance is a clone of the result. Roots are attached to their
 * scene only after Resolve has succeeded, so bad content leaves the scene unchanged.
 */
#include "engine/scene/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/FieldCodecs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine::scene::detail {

namespace {

using json = nlohmann::ordered_json;
using Keys = std::span<const std::string_view>;

constexpr std::string_view kFileKeys[] = {"objects"};
constexpr std::string_view kObjectKeys[] = {"id",     "name",      "tag",        "layer",
                                            "active", "transform", "components", "children"};
// An instance takes the keys of a plain object plus "template" and "overrides"; components and
// children listed on it are added to those the template brings.
constexpr std::string_view kInstanceKeys[] = {"template", "id",        "name",       "tag",      "layer",
                                              "active",   "transform", "components", "children", "overrides"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};
constexpr std::string_view kComponentKeys[] = {"type", "id", "enabled", "fields"};
// Overrides change properties only. Ids, component types and children are absent from these two
// lists, so the structure of the template can't be altered through them.
constexpr std::string_view kObjectOverrideKeys[] = {"name", "tag", "layer", "active", "transform"};
constexpr std::string_view kComponentOverrideKeys[] = {"enabled", "fields"};

std::string Got(const json& value) { return std::string(", got ") + value.type_name(); }

std::string WithoutExceptionPrefix(const std::string& message) {
    if (!message.empty() && message.front() == '[') {
        if (auto end = message.find("] "); end != std::string::npos) return message.substr(end + 2);
    }
    return message;
}

}  // namespace

// Builds the objects of one file. Objects and components are made dormant (nothing wakes up
// outside a loaded scene); references wait until every object of the file exists.
class FileBuilder final : public FieldReadContext {
  public:
    FileBuilder(ContentLoader& loader, SceneManager& manager, std::string file)
        : FieldReadContext(std::move(file)), _loader(loader), _manager(manager) {}

    // Makes the root objects but leaves references to ids unset, so Resolve has to follow. The
    // caller owns the returned roots. An empty "objects" array is valid for a scene and gives no
    // roots, while a template needs exactly one.
    std::vector<std::unique_ptr<GameObject>> BuildRoots(const json& document, bool isTemplate) {
        if (!document.is_object()) Fail(JsonPath(), "expected an object at the top" + Got(document));
        CheckKeys(document, kFileKeys, JsonPath());
        auto objects = document.find("objects");
        if (objects == document.end()) Fail(JsonPath(), "missing \"objects\"");
        const JsonPath root;
        const JsonPath objectsPath(root, "objects");
        if (!objects->is_array()) Fail(objectsPath, "expected an array" + Got(*objects));
        if (isTemplate && objects->size() != 1) {
            Fail(objectsPath,
                 "a template holds exactly one root object, found " + std::to_string(objects->size()));
        }
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.reserve(objects->size());
        for (std::size_t i = 0; i < objects->size(); ++i)
            roots.push_back(BuildObject((*objects)[i], JsonPath(objectsPath, i)));
        return roots;
    }

    // Runs after BuildRoots, when all ids of the file are known, so a reference may name an object
    // further down. Each assign gets the object found and answers with an empty string on success
    // or with the text of the problem.
    void Resolve() {
        for (Deferred& deferred : _deferred) {
            auto found = _ids.find(deferred.id);
            if (found == _ids.end())
                throw ContentError(File(), deferred.pointer,
                                   "reference to unknown id \"" + deferred.id + "\"");
            const std::string problem = deferred.assign(*found->second.object);
            if (!problem.empty())
                throw ContentError(File(), deferred.pointer, "\"" + deferred.id + "\" " + problem);
        }
        _deferred.clear();
    }

    const std::vector<GameObject*>& Built() const noexcept { return _built; }

    // Keeps only id and object for the template entry; the authored places in IdEntry serve the
    // message about duplicates.
    std::unordered_map<std::string, Object*> Ids() const {
        std::unordered_map<std::string, Object*> ids;
        for (const auto& [id, entry] : _ids) ids.emplace(id, entry.object);
        return ids;
    }

    // The path is turned into text now because an error about this reference is thrown later, from
    // Resolve, when the walk through the document is over.
    void DeferReference(std::string id, const JsonPath& pointer, Assign assign) override {
        _deferred.push_back({std::move(id), pointer.ToString(), std::move(assign)});
    }

    GameObject& LoadTemplate(const std::string& file, const JsonPath& pointer) override {
        return *TemplateAt(file, pointer).root;
    }

  private:
    struct IdEntry {
        Object* object;
        std::string pointer;
    };

    struct Deferred {
        std::string id;
        std::string pointer;
        Assign assign;
    };

    // Passes this builder along so that a template cycle is reported at the place in this file
    // that closes it.
    const ContentLoader::TemplateEntry& TemplateAt(const std::string& file, const JsonPath& pointer) {
        try {
            return _loader.Template(file, this, pointer);
        } catch (const ContentError& error) {
            // An error already placed in this file goes on unchanged. One from inside the template
            // gets the place of use added, so an error in C, used by B, used by A, ends in "(used
            // by B at ...) (used by A at ...)".
            if (error.File() == File()) throw;
            throw ContentError(error.File(), error.Pointer(),
                               error.Problem() + " (used by " + File() + " at " + pointer.ToString() + ")");
        }
    }

    void CheckKeys(const json& object, Keys allowed, const JsonPath& pointer) const {
        for (const auto& item : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
                Fail(JsonPath(pointer, item.key()), "unknown key \"" + item.key() + "\"");
        }
    }

    // Refuses '/' because that character joins an instance's id to the ids inside it; an authored
    // "a/b" could otherwise clash with item "b" of instance "a".
    std::string ReadId(const json& value, const JsonPath& pointer) {
        std::string id;
        ReadValue(id, value, *this, pointer);
        if (id.empty()) Fail(pointer, "an id must not be empty");
        if (id.find('/') != std::string::npos) Fail(pointer, "an id must not contain '/'");
        return id;
    }

    void RegisterId(const std::string& id, Object& object, const JsonPath& pointer) {
        // On a duplicate, emplace keeps the first entry, which lets the message show where the id
        // was first used.
        auto [entry, inserted] = _ids.emplace(id, IdEntry{&object, pointer.ToString()});
        if (!inserted) Fail(pointer, "duplicate id \"" + id + "\" (first at " + entry->second.pointer + ")");
    }

    // Lists a cloned tree with parents before children, the order BuildScene promises. It has to
    // run before the instance's authored children are attached: BuildObject lists those itself,
    // and they would appear twice.
    void CollectBuilt(GameObject& object) {
        _built.push_back(&object);
        Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
            CollectBuilt(transform.GetChild(i).GetGameObject());
    }

    // Works in a fixed order, whatever the order of keys in the file: make or clone the object,
    // register its id, set its properties, add components, then build children by recursion. The
    // object enters _built before its children do, which keeps parents first.
    std::unique_ptr<GameObject> BuildObject(const json& authored, const JsonPath& pointer) {
        if (!authored.is_object()) Fail(pointer, "expected an object" + Got(authored));
        const bool instance = authored.contains("template");
        CheckKeys(authored, instance ? Keys(kInstanceKeys) : Keys(kObjectKeys), pointer);

        std::string id;
        if (auto value = authored.find("id"); value != authored.end())
            id = ReadId(*value, JsonPath(pointer, "id"));

        std::unique_ptr<GameObject> object;
        if (instance) {
            const JsonPath templatePointer(pointer, "template");
            std::string file;
            ReadValue(file, authored["template"], *this, templatePointer);
            // The reference stays valid even if an override's fields load further templates, since
            // an unordered_map does not move its elements when it grows.
            const ContentLoader::TemplateEntry& entry = TemplateAt(file, templatePointer);
            CloneMap copies;
            object = _manager.CloneTree(*entry.root, copies);
            // Copied references still point at the template's own objects until this step turns
            // them to the copies.
            SceneManager::RemapTree(*object, copies);
            CollectBuilt(*object);
            if (!id.empty()) {
                RegisterId(id, *object, JsonPath(pointer, "id"));
                // Ids inside a template are reachable only through an instance that has an id:
                // with "door", the template's "hinge" becomes "door/hinge" and a nested "lock/key"
                // becomes "door/lock/key". Without an id nothing is registered, so unnamed
                // instances of the same template don't clash.
                for (const auto& [innerId, original] : entry.ids)
                    RegisterId(id + "/" + innerId, *copies.Find(original), JsonPath(pointer, "id"));
            }
            // Comes before the overrides, so if the template's root has an id and both places set
            // the same property, the override wins.
            ReadObjectProperties(*object, authored, pointer);
            if (auto overrides = authored.find("overrides"); overrides != authored.end())
                ApplyOverrides(entry, copies, *overrides, JsonPath(pointer, "overrides"), file);
        } else {
            object = _manager.MakeObject("GameObject");
            _built.push_back(object.get());
            if (!id.empty()) RegisterId(id, *object, JsonPath(pointer, "id"));
            ReadObjectProperties(*object, authored, pointer);
        }

        if (auto components = authored.find("components"); components != authored.end())
            BuildComponents(*object, *components, JsonPath(pointer, "components"));
        if (auto children = authored.find("children"); children != authored.end()) {
            const JsonPath childrenPointer(pointer, "children");
            if (!children->is_array()) Fail(childrenPointer, "expected an array" + Got(*children));
            for (std::size_t i = 0; i < children->size(); ++i) {
                std::unique_ptr<GameObject> child = BuildObject((*children)[i], JsonPath(childrenPointer, i));
                _manager.AttachChild(std::move(child), object->GetTransform());
            }
        }
        return object;
    }

    // Serves plain objects, instances and overrides alike. An absent key leaves the current value,
    // so an instance keeps what the template set.
    void ReadObjectProperties(GameObject& object, const json& authored, const JsonPath& pointer) {
        if (auto name = authored.find("name"); name != authored.end()) {
            std::string text;
            ReadValue(text, *name, *this, JsonPath(pointer, "name"));
            object.SetName(std::move(text));
        }
        if (auto tag = authored.find("tag"); tag != authored.end()) {
            std::string text;
            ReadValue(text, *tag, *this, JsonPath(pointer, "tag"));
            if (text.empty()) Fail(JsonPath(pointer, "tag"), "a tag must not be empty");
            object.SetTag(std::move(text));
        }
        if (auto layer = authored.find("layer"); layer != authored.end()) {
            int value = 0;
            ReadValue(value, *layer, *this, JsonPath(pointer, "layer"));
            // The test uses LayerCount while the message spells out the upper bound, so the two
            // have to be changed together.
            if (value < 0 || value >= GameObject::LayerCount)
                Fail(JsonPath(pointer, "layer"),
                     "layer must be between 0 and 31, got " + std::to_string(value));
            object.SetLayer(value);
        }
        if (auto active = authored.find("active"); active != authored.end()) {
            bool value = true;
            ReadValue(value, *active, *this, JsonPath(pointer, "active"));
            object.SetActive(value);
        }
        if (auto transform = authored.find("transform"); transform != authored.end())
            ReadTransform(object.GetTransform(), *transform, JsonPath(pointer, "transform"));
    }

    void ReadTransform(Transform& transform, const json& authored, const JsonPath& pointer) {
        if (!authored.is_object()) Fail(pointer, "expected an object" + Got(authored));
        CheckKeys(authored, kTransformKeys, pointer);
        if (auto position = authored.find("position"); position != authored.end()) {
            glm::vec3 value;
            ReadValue(value, *position, *this, JsonPath(pointer, "position"));
            transform.SetLocalPosition(value);
        }
        if (auto rotation = authored.find("rotation"); rotation != authored.end()) {
            glm::vec3 degrees;
            ReadValue(degrees, *rotation, *this, JsonPath(pointer, "rotation"));
            transform.SetLocalRotation(EulerDegrees(degrees));
        }
        if (auto scale = authored.find("scale"); scale != authored.end()) {
            glm::vec3 value;
            // A single number scales all axes alike: 2 means (2, 2, 2).
            if (scale->is_number()) {
                value = glm::vec3(scale->get<float>());
            } else {
                ReadValue(value, *scale, *this, JsonPath(pointer, "scale"));
            }
            transform.SetLocalScale(value);
        }
    }

    void BuildComponents(GameObject& object, const json& components, const JsonPath& pointer) {
        if (!components.is_array()) Fail(pointer, "expected an array" + Got(components));
        for (std::size_t i = 0; i < components.size(); ++i) {
            const json& authored = components[i];
            const JsonPath componentPointer(pointer, i);
            if (!authored.is_object()) Fail(componentPointer, "expected an object" + Got(authored));
            CheckKeys(authored, kComponentKeys, componentPointer);
            auto typeName = authored.find("type");
            if (typeName == authored.end()) Fail(componentPointer, "missing \"type\"");
            std::string name;
            ReadValue(name, *typeName, *this, JsonPath(componentPointer, "type"));
            ComponentType* type = _manager.Registry().Find(name);
            if (!type) Fail(JsonPath(componentPointer, "type"), "unknown component type \"" + name + "\"");

            // The component is made before its id is read because the id is registered with the
            // component's address.
            Component& component = object.AddComponent(*type);
            if (auto id = authored.find("id"); id != authored.end())
                RegisterId(ReadId(*id, JsonPath(componentPointer, "id")), component,
                           JsonPath(componentPointer, "id"));
            ReadComponentProperties(component, authored, componentPointer);
        }
    }

    void ReadComponentProperties(Component& component, const json& authored, const JsonPath& pointer) {
        if (auto enabled = authored.find("enabled"); enabled != authored.end()) {
            bool value = true;
            ReadValue(value, *enabled, *this, JsonPath(pointer, "enabled"));
            component.SetEnabled(value);
        }
        if (auto fields = authored.find("fields"); fields != authored.end())
            ReadFields(component, *fields, JsonPath(pointer, "fields"));
    }

    // Writes only the fields named in the file; the others keep the value from construction or
    // from the template. A field's read function gets this builder as its context, through which
    // it can defer a reference or load a template.
    void ReadFields(Component& component, const json& fields, const JsonPath& pointer) {
        if (!fields.is_object()) Fail(pointer, "expected an object" + Got(fields));
        const ComponentType& type = component.Type();
        for (const auto& item : fields.items()) {
            const JsonPath fieldPointer(pointer, item.key());
            const FieldInfo* field = type.FindField(item.key());
            if (!field)
                Fail(fieldPointer,
                     "unknown field \"" + item.key() + "\" of component type \"" + type.Name() + "\"");
            field->read(component, item.value(), *this, fieldPointer);
        }
    }

    // Keys are ids as the template knows them, without the instance's prefix. They lead from the
    // id to the template's object and from there to this instance's copy, so the template and
    // other instances stay as they are. A reference set here is resolved against the ids of the
    // using file and needs the prefixed form, such as "door/hinge", to reach into the instance.
    void ApplyOverrides(const ContentLoader::TemplateEntry& entry, const CloneMap& copies,
                        const json& overrides, const JsonPath& pointer, const std::string& file) {
        if (!overrides.is_object()) Fail(pointer, "expected an object" + Got(overrides));
        for (const auto& item : overrides.items()) {
            const JsonPath overridePointer(pointer, item.key());
            auto original = entry.ids.find(item.key());
            if (original == entry.ids.end())
                Fail(overridePointer, "no id \"" + item.key() + "\" in template \"" + file + "\"");
            const json& authored = item.value();
            if (!authored.is_object()) Fail(overridePointer, "expected an object" + Got(authored));
            Object* target = copies.Find(original->second);
            // RegisterId is called with game objects and components only, so a target that is not
            // a component is a GameObject and the static_cast below holds.
            if (auto* component = dynamic_cast<Component*>(target)) {
                CheckKeys(authored, kComponentOverrideKeys, overridePointer);
                ReadComponentProperties(*component, authored, overridePointer);
            } else {
                CheckKeys(authored, kObjectOverrideKeys, overridePointer);
                ReadObjectProperties(static_cast<GameObject&>(*target), authored, overridePointer);
            }
        }
    }

    ContentLoader& _loader;
    SceneManager& _manager;
    std::unordered_map<std::string, IdEntry> _ids;
    std::vector<Deferred> _deferred;
    // Non-owning: the objects belong to the tree that BuildRoots returns.
    std::vector<GameObject*> _built;
};

ContentLoader::ContentLoader(SceneManager& manager) : _manager(manager) {}

ContentLoader::~ContentLoader() = default;

// Works on the text alone without asking the file system, so a missing file gets a key too. The
// result keys both the template cache and the cycle check; with two spellings of one path, a
// template would be built twice.
std::string ContentLoader::Normalize(const std::string& file) {
    return std::filesystem::path(file).lexically_normal().generic_string();
}

// Expects a normalized name relative to the content root, and uses that name, not the full path,
// in errors.
json ContentLoader::Read(const std::string& file) const {
    const std::filesystem::path path = _manager.ContentRoot() / file;
    std::error_code error;
    // With an error code, file_size does not throw, so a missing file ends in a ContentError like
    // other read failures.
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in) throw ContentError(file, "", "cannot read the file");
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw ContentError(file, "", "cannot read the file");
    try {
        // The last two arguments make the parser throw on bad input and skip comments in the file.
        // An empty file counts as bad input.
        return json::parse(text, nullptr, true, true);
    } catch (const json::exception& parseError) {
        throw ContentError(file, "", "invalid JSON: " + WithoutExceptionPrefix(parseError.what()));
    }
}

std::vector<GameObject*> ContentLoader::BuildScene(const std::string& file, Scene& scene) {
    const std::string key = Normalize(file);
    const json document = Read(key);
    FileBuilder builder(*this, _manager, key);
    std::vector<std::unique_ptr<GameObject>> roots = builder.BuildRoots(document, false);
    builder.Resolve();
    // Up to here the roots vector owns everything, so an exception destroys the new objects;
    // templates completed on the way stay cached. The pointers in Built() survive the move, which
    // only hands over ownership.
    for (auto& root : roots) _manager.AttachRoot(std::move(root), scene);
    return builder.Built();
}

// Builds a template at its first use and returns the same entry afterwards. A failed build stores
// no entry, so the next request reads the file again.
const ContentLoader::TemplateEntry& ContentLoader::Template(const std::string& file,
                                                            const FieldReadContext* from,
                                                            const JsonPath& pointer) {
    const std::string key = Normalize(file);
    if (auto cached = _templates.find(key); cached != _templates.end()) return cached->second;
    // A file still being built has no cache entry yet, so asking for it again means that it
    // contains itself. If A uses B and B uses A, the chain reads "A -> B -> A".
    if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
        std::string chain;
        for (const std::string& loading : _loading) chain += loading + " -> ";
        chain += key;
        if (from) from->Fail(pointer, "template cycle: " + chain);
        throw ContentError(key, "", "template cycle: " + chain);
    }
    _loading.push_back(key);
    // Takes the name off again on return and on exceptions alike; a name left behind would make
    // the next request for that file look like a cycle.
    struct PopOnExit {
        std::vector<std::string>& loading;
        ~PopOnExit() { loading.pop_back(); }
    } pop{_loading};

    const json document = Read(key);
    FileBuilder builder(*this, _manager, key);
    std::vector<std::unique_ptr<GameObject>> roots = builder.BuildRoots(document, true);
    // Has to come before the entry is cached: instances are cloned from the finished template and
    // can't reach this builder's open references.
    builder.Resolve();
    // The raw pointer is taken before the next line moves ownership of the root into the manager's
    // template store.
    TemplateEntry entry{roots.front().get(), builder.Ids()};
    _manager.AttachRoot(std::move(roots.front()), *_manager._templates);
    return _templates.emplace(key, std::move(entry)).first->second;
}

}  // namespace engine::scene::detail
