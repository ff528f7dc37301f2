/*
 * Recorder hooks append text to one process-wide journal and then call a static callback, so a
 * test can check hook order and also act in the middle of a hook. SceneFixture builds a
 * SceneManager over a temporary folder and the shared component registry, then steps frames on a
 * virtual clock. A test usually writes content, works through Manager(), calls Frame() and
 * compares TakeJournal(). The journal and the callback are static, so the fixture resets them at
 * both ends of a test.
 */
#pragma once

// Components, a content folder and a running frame loop shared by the scene tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"

namespace engine::scene::testing {

// Every hook call of every Recorder, as "label:Hook".
inline std::vector<std::string>& Journal() {
    // A local static in an inline function is one object for the whole program, so Recorders and
    // tests in different translation units see the same vector.
    static std::vector<std::string> entries;
    return entries;
}

// Logs each hook, then lets the test act inside it.
class Recorder : public Component {
  public:
    // Shared by all Recorders, SpecialRecorder included, so a callback tells instances apart by
    // its first argument. While it is empty, hooks are only logged.
    static inline std::function<void(Recorder&, std::string_view hook)> React;

    static void DescribeFields(FieldList<Recorder>& fields) { fields.Add("label", &Recorder::label); }

    // With label "a" an update is logged as "a:Update"; without a label, Name() takes its place.
    std::string Label() const { return label.empty() ? Name() : label; }

    std::string label;
    int updates = 0;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Raised before Note, so a callback running inside the first Update already reads updates
        // == 1.
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The other object's name becomes part of the hook text: meeting "Wall" gives
    // "OnTriggerEnter:Wall". A callback that looks for this hook must therefore match the prefix,
    // not the bare hook name.
    void OnTriggerEnter(GameObject& other) override { Note("OnTriggerEnter:" + other.Name()); }
    void OnCollisionEnter(const Collision& collision) override { Note("OnCollisionEnter:" + collision.tag); }

  private:
    void Note(const std::string& hook) {
        // The entry is stored before React runs, so hooks that the callback sets off appear after
        // the one that caused them. React gets the hook text without the label, as a view that is
        // valid only during the call.
        Journal().push_back(Label() + ":" + hook);
        if (React) React(*this, hook);
    }
};

// A Recorder by another name, for "derived types count" and type filters.
class SpecialRecorder : public Recorder {};

enum class Mode { Idle = 0, Walk = 1, Run = 2 };

// One field of every kind.
class Everything : public Component {
  public:
    // Two pairs of kinds share a C++ type: _bounds and _tint are both glm::vec4, and _target and
    // _spawn are both Handle<GameObject>. The member type can't separate them, so colours go
    // through Color and templates through Template.
    static void DescribeFields(FieldList<Everything>& fields) {
        fields.Add("_count", &Everything::_count)
            .Add("_speed", &Everything::_speed)
            .Add("_flag", &Everything::_flag)
            .Add("_title", &Everything::_title)
            .Add("_size", &Everything::_size)
            .Add("_offset", &Everything::_offset)
            .Add("_bounds", &Everything::_bounds)
            .Color("_tint", &Everything::_tint)
            .Add("_mode", &Everything::_mode)
            .Add("_target", &Everything::_target)
            .Add("_anchor", &Everything::_anchor)
            .Add("_recorder", &Everything::_recorder)
            .Template("_spawn", &Everything::_spawn)
            .Template("_spawnRecorder", &Everything::_spawnRecorder)
            .Add("_numbers", &Everything::_numbers)
            .Add("_waypoints", &Everything::_waypoints)
            .Color("_palette", &Everything::_palette);
    }

    // Numbers, vectors and the enum start at zero or Idle, so a test that sets other values can
    // tell a filled field from an untouched one.
    int _count = 0;
    float _speed = 0;
    bool _flag = false;
    std::string _title;
    glm::vec2 _size{0.0f};
    glm::vec3 _offset{0.0f};
    glm::vec4 _bounds{0.0f};
    glm::vec4 _tint{0.0f};
    Mode _mode = Mode::Idle;
    Handle<GameObject> _target;
    Handle<Transform> _anchor;
    Handle<Recorder> _recorder;
    Handle<GameObject> _spawn;
    Handle<Recorder> _spawnRecorder;
    std::vector<int> _numbers;
    std::vector<Handle<GameObject>> _waypoints;
    std::vector<glm::vec4> _palette;
};

// Overrides no per-frame hook: it must cost nothing per frame after its first.
class Plain : public Component {};

class IGreeting {
  public:
    virtual ~IGreeting() = default;
    virtual std::string Text() const = 0;
};

// Greeter asks the container for IGreeting and never names this class; Interfaces lists the
// interface it implements.
class Greeting : public IGreeting {
  public:
    using Interfaces = std::tuple<IGreeting>;

    std::string Text() const override { return "hello"; }
};

// Resolves its dependency at injection and checks it has it by Awake.
class Greeter : public Component {
  public:
    void Inject(di::Container& container) override {
        // The count goes up only after Resolve returns, so an exception leaves it unchanged. A
        // second injection replaces the greeting and shows as injections == 2.
        greeting = container.Resolve<IGreeting>();
        ++injections;
    }

    std::shared_ptr<IGreeting> greeting;
    int injections = 0;
    bool hadGreetingInAwake = false;

  protected:
    // Stores the result instead of asserting, so the test can check it later. It also stays false
    // if Awake never ran.
    void Awake() override { hadGreetingInAwake = greeting != nullptr; }
};

// The registry is built first, then the lambda fills it once, because a local static is
// initialised only on the first call. Later calls return the same filled registry and register
// nothing twice. SceneFixture hands this registry to its manager, so a new shared test component
// needs a line here.
inline ComponentRegistry& TestRegistry() {
    static ComponentRegistry registry;
    static const bool registered = [] {
        registry.Register<Recorder>("Recorder");
        registry.Register<SpecialRecorder>("SpecialRecorder");
        registry.Register<Everything>("Everything");
        registry.Register<Plain>("Plain");
        registry.Register<Greeter>("Greeter");
        return true;
    }();
    (void)registered;
    return registry;
}

// A fresh folder under the system temp folder, removed with everything in it.
class ContentFolder {
  public:
    ContentFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-scene-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer. Afterwards pattern holds the real folder path.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~ContentFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    // Each instance deletes its folder, so a copy would remove it while the other one still uses
    // it.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Missing parent folders are created, so "a/b.json" works in a new folder. An existing file is
    // replaced, and the stream closes on return, so the text can be read straight afterwards.
    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _path / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

  private:
    std::filesystem::path _path;
};

// One fixed step per frame (both 1/50 s), so fixed and per-frame hooks line up.
class SceneFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.02;

    SceneFixture()
        : clock(std::make_shared<loop::VirtualClock>(kFrame)),
          loop(loop::FrameLoopOptions{clock, static_cast<float>(kFrame), 8}),
          guard(loop),
          manager(
              std::make_unique<SceneManager>(loop, SceneManagerOptions{content.Path(), &TestRegistry()})) {
        // Entries and a callback left by an earlier test in the same process would otherwise leak
        // into this one.
        Journal().clear();
        Recorder::React = nullptr;
    }

    ~SceneFixture() override {
        // The callback goes first: destroying the manager can still run hooks, and a callback may
        // hold references to locals of the finished test body. The journal is cleared last, to
        // drop whatever those hooks logged.
        Recorder::React = nullptr;
        manager.reset();
        Journal().clear();
    }

    void Write(const std::string& file, const std::string& text) const { content.Write(file, text); }
    // Frames last 0.02 s, so Frame(50) covers one second.
    void Frame(int count = 1) { loop.Run(count); }
    SceneManager& Manager() { return *manager; }

    // Journal entries since the last call.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> entries = std::move(Journal());
        // A moved-from vector is valid but its content is unspecified, so clear() is what makes it
        // surely empty.
        Journal().clear();
        return entries;
    }

    // Declaration order matters here. Members are built from top to bottom, so the folder and the
    // loop exist before the manager that uses them. They are destroyed in reverse, so guard goes
    // before the loop it refers to, and the folder is removed last.
    ContentFolder content;
    std::shared_ptr<loop::VirtualClock> clock;
    loop::FrameLoop loop;
    loop::FrameLoop::CurrentGuard guard;
    std::unique_ptr<SceneManager> manager;
};

}  // namespace engine::scene::testing
