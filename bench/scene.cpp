// Scene costs: loading a 1 000-object scene (target under 20 ms), a frame of 1 000 trivial
// components (target under 50 µs, no allocation), view pool reuse (no allocation) and copying a
// template. Heap allocations are reported per iteration.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/support/AllocationCounting.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/container/ViewPool.h"
#include "game/foundation/logging/ILogger.h"

namespace {

using bench::AllocationCounter;
using namespace engine::scene;

// Lives outside the component so that the benchmark can pass it to DoNotOptimize. It is never
// reset and its total is not reported.
long long ticks = 0;

// The update is a single increment, so the frame benchmark shows what it costs to reach a
// component and not what the component does.
class Trivial : public Component {
  protected:
    void Update() override { ++ticks; }
};

// A typical authored component: a few values and a reference.
class Spinner : public Component {
  public:
    // Ties the names used in the JSON to the members. They must match the keys SpinnerJson writes.
    // The pivot differs from the others: its JSON value is a reference to an object's id, not the
    // data itself.
    static void DescribeFields(FieldList<Spinner>& fields) {
        fields.Add("_speed", &Spinner::_speed).Add("_axis", &Spinner::_axis).Add("_label", &Spinner::_label);
        fields.Add("_pivot", &Spinner::_pivot);
    }

  private:
    float _speed = 0;
    glm::vec3 _axis{0.0f};
    std::string _label;
    Handle<Transform> _pivot;
};

// Needs no behaviour: it gives the pool a component type to look up on the template and to hand
// out.
class PooledItem : public Component {};

// Satisfies the container's ILogger binding without formatting or writing anything, so logging
// adds nothing to the pool's figures. SetTag returns the same object instead of a tagged copy.
// That relies on shared_from_this, so an instance must be owned by a shared_ptr.
class NullLogger : public qf::ILogger, public std::enable_shared_from_this<NullLogger> {
  public:
    using qf::ILogger::Log;
    void Log(qf::LogKind, std::string_view, std::string_view, qf::LogContext) override {}
    bool IsEnabled() const override { return false; }
    void SetIsEnabled(bool) override {}
    std::shared_ptr<qf::ILogger> SetTag(std::string) override { return shared_from_this(); }
};

// The static flag makes the registration run once, on the first call, and every world then shares
// the registry. The names are the ones the generated JSON gives as "type", so a new component has
// to be added here before a scene can use it.
ComponentRegistry& Registry() {
    static ComponentRegistry registry;
    static const bool registered = [] {
        registry.Register<Trivial>("Trivial");
        registry.Register<Spinner>("Spinner");
        registry.Register<PooledItem>("PooledItem");
        return true;
    }();
    (void)registered;
    return registry;
}

// Built with += only: g++ 12 warns falsely about "literal" + std::string at -O2.
std::string SpinnerJson(int i, const std::string& pivot) {
    std::string text = R"({"type": "Spinner", "fields": {"_speed": )";
    text += std::to_string(i % 7);
    // The text starts with .5 because it continues the number just written: for i = 9 the
    // remainder is 2 and the speed reads 2.5.
    text += R"(.5, "_axis": [0, 1, 0], "_label": "spinner )";
    text += std::to_string(i);
    text += R"(", "_pivot": {"ref": ")";
    text += pivot;
    text += R"("}}})";
    return text;
}

// Ten objects: a root and nine children, each with a Spinner pointing at the root.
std::string GroupJson(int group, const std::string& rootId) {
    // Only the root has an id, and all ten Spinners refer to it, the root's own included. For
    // group 3 with the id g3 the root stands at (3, 0, 0), and its child 4 at (0, 4, 0) relative
    // to it, turned by 45 degrees.
    std::string text = R"({"id": ")";
    text += rootId;
    text += R"(", "name": "Group )";
    text += std::to_string(group);
    text += R"(", "transform": {"position": [)";
    text += std::to_string(group);
    text += R"(, 0, 0]}, "components": [)";
    text += SpinnerJson(group, rootId);
    text += R"(], "children": [)";
    for (int child = 0; child < 9; ++child) {
        // The comma goes in front of each child but the first, as JSON allows none after the last.
        if (child > 0) text += ", ";
        text += R"({"name": "Child )";
        text += std::to_string(child);
        text += R"(", "transform": {"position": [0, )";
        text += std::to_string(child);
        text += R"(, 0], "rotation": [0, 45, 0]}, "components": [)";
        text += SpinnerJson(child, rootId);
        text += "]}";
    }
    text += "]}";
    return text;
}

// Writes the scenes and templates into a temporary directory and removes it again when destroyed.
// The files are generated so that their object counts are known: the load benchmark's figures
// depend on the shapes made here.
class Content {
  public:
    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-bench-scene-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;

        std::string plain = R"({"objects": [)";
        // Both scenes come to 1,000 objects. The plain one spells out 100 groups of ten, while the
        // other holds 100 short entries that name the group template and give a position, which
        // leaves the rest to be copied from the template.
        std::string instances = R"({"objects": [)";
        for (int group = 0; group < 100; ++group) {
            if (group > 0) {
                plain += ",\n";
                instances += ",\n";
            }
            // Ids run from g0 to g99. They have to differ within the file, or the Spinners of one
            // group could not be told to point at their own root.
            std::string id = "g";
            id += std::to_string(group);
            plain += GroupJson(group, id);
            instances += R"({"template": "templates/Group.json", "transform": {"position": [)";
            instances += std::to_string(group);
            instances += R"(, 0, 0]}})";
        }
        plain += "]}";
        instances += "]}";
        std::string group = R"({"objects": [)";
        group += GroupJson(0, "root");
        group += "]}";
        Write("scenes/Plain.json", plain);
        Write("scenes/Instances.json", instances);
        Write("templates/Group.json", group);
        Write("scenes/Empty.json", R"({"objects": []})");
        Write("templates/Item.json",
              R"({"objects": [{"name": "Item", "components": [{"type": "PooledItem"}]}]})");
    }
    ~Content() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    const std::filesystem::path& Path() const { return _path; }

  private:
    void Write(const std::string& file, const std::string& text) {
        // The temporary directory starts out empty and ofstream does not create folders, so scenes
        // and templates are made on demand. The stream below is a temporary that closes at the end
        // of its statement, so the file is complete before anything reads it.
        std::filesystem::create_directories((_path / file).parent_path());
        std::ofstream(_path / file, std::ios::binary) << text;
    }

    std::filesystem::path _path;
};

// The files are written when the first World is built and stay until the process exits, so all
// benchmarks read the same content and none of them times the writing.
const Content& TheContent() {
    static const Content content;
    return content;
}

// The member order matters. The guard and the manager are built from the loop, so the loop comes
// first, and destruction in reverse order takes the manager down while the loop still exists. The
// clock's step and the fixed step are both a sixtieth of a second.
struct World {
    World()
        : loop(engine::loop::FrameLoopOptions{std::make_shared<engine::loop::VirtualClock>(1.0 / 60),
                                              1.0f / 60, 8}),
          guard(loop),
          manager(loop, SceneManagerOptions{TheContent().Path(), &Registry()}) {
        // Index 0 is the empty scene that LoadScene returns to between measurements. The indices 1
        // and 2 are the ones the two load benchmarks pass in.
        manager.RegisterScene(0, "scenes/Empty.json");
        manager.RegisterScene(1, "scenes/Plain.json");
        manager.RegisterScene(2, "scenes/Instances.json");
    }

    engine::loop::FrameLoop loop;
    engine::loop::FrameLoop::CurrentGuard guard;
    SceneManager manager;
};

void LoadScene(benchmark::State& state, int index) {
    World world;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Going back to the empty scene happens off the clock, so each timed load starts from
        // there and not from the copy loaded in the iteration before.
        world.manager.LoadSceneNow(0);
        state.ResumeTiming();
        Scene& scene = world.manager.LoadSceneNow(index);
        // Derived, not counted: each root has nine children, so 100 roots make 1,000 objects. The
        // factor must follow GroupJson if the size of a group changes.
        objects = scene.RootCount() * 10;
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * objects));
}

void SceneLoadAuthored(benchmark::State& state) { LoadScene(state, 1); }
BENCHMARK(SceneLoadAuthored)->Unit(benchmark::kMillisecond);

// The template is read once; each load copies it a hundred times.
void SceneLoadFromTemplates(benchmark::State& state) { LoadScene(state, 2); }
BENCHMARK(SceneLoadFromTemplates)->Unit(benchmark::kMillisecond);

// The run with no components is the baseline. Subtracting it from the run with 1,000 leaves the
// cost of the components themselves, and 10,000 shows whether that cost grows in proportion.
void FrameWithTrivialComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i)
        world.manager.CreateGameObject("trivial").AddComponent<Trivial>();
    // Past the first frames: everything has started and the lists have settled.
    world.loop.Run(3);
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            world.loop.RunFrame();
            benchmark::DoNotOptimize(ticks);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithTrivialComponents)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ViewPoolSpawnDespawn(benchmark::State& state) {
    World world;
    auto container = engine::di::Container::Create();
    container->Bind<qf::ILogger>().FromInstance(std::make_shared<NullLogger>());
    Handle<PooledItem> itemTemplate(
        world.manager.LoadTemplate("templates/Item.json").GetComponent<PooledItem>());
    qf::BindViewPool(*container, itemTemplate, 0);
    auto pool = container->Resolve<qf::IViewPool<PooledItem>>();
    GameObject& list = world.manager.CreateGameObject("List");
    Handle<Transform> parent(list.GetTransform());
    // The first round makes the copies; later rounds only reuse them.
    for (int round = 0; round < 2; ++round) {
        auto first = pool->Spawn(parent, false);
        auto second = pool->Spawn(parent, false);
        pool->Despawn(second);
        pool->Despawn(first);
    }
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // Two items are out at once, so the pool has to supply two separate copies. Both go
            // back before the iteration ends, which lets the next one reuse them.
            auto first = pool->Spawn(parent, false);
            auto second = pool->Spawn(parent, false);
            pool->Despawn(second);
            pool->Despawn(first);
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
    // The local pointer is released first so that it does not keep the pool alive when the
    // container drops its instances. Both steps happen while the world, and with it the scene the
    // items live in, still exists.
    pool.reset();
    container->DropInstances();
}
BENCHMARK(ViewPoolSpawnDespawn);

// Times Instantiate alone. The template is loaded before the loop, so neither reading nor parsing
// its file is part of the result.
void InstantiateTenObjectTemplate(benchmark::State& state) {
    World world;
    GameObject& group = world.manager.LoadTemplate("templates/Group.json");
    for (auto _ : state) {
        GameObject& copy = world.manager.Instantiate(group);
        state.PauseTiming();
        // Without this the scene would gain ten objects per iteration and later copies would be
        // made in an ever larger world. The frame after it also runs off the clock, so work the
        // copy left for the next frame does not pile up.
        world.manager.DestroyImmediate(copy);
        world.loop.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(InstantiateTenObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
