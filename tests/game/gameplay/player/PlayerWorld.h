#pragma once

// The gameplay world with a level running: the test room (elevator ahead in +z), the player at the
// origin facing +z, targets placed by the test, and the player's context: the real presenter,
// model, elevator presenter, dispatcher and time provider, with a scripted stick, a recording
// camera, a scene-management stand-in that counts the switches, and the screen-border glow.

#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/di/Context.h"
#include "engine/loop/Phase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/TimeProvider.h"
#include "game/gameplay/camera/IGameplayCameraPresenter.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/elevator/ElevatorPresenter.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/level/ILevelModel.h"
#include "game/gameplay/player/IPlayerModel.h"
#include "game/gameplay/player/PlayerConfig.h"
#include "game/gameplay/player/PlayerInstaller.h"
#include "game/gameplay/player/PlayerPresenter.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/projectiles/BulletCasingView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "game/gameplay/touchcontrol/ITouchControlModel.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"
#include "tests/game/gameplay/character/GameplayWorld.h"

namespace qf::gameplaytesting {

// A stick the test holds: the direction it is given while enabled, zero once disabled.
class ScriptedStick : public ITouchControlModel {
  public:
    engine::rx::ReadOnlyReactiveProperty<glm::vec2> Direction() const override { return _direction; }
    // Throws instead of returning a made-up value, so code that starts to read the strength fails
    // its test at once.
    float Strength() const override { throw std::logic_error("not implemented"); }
    engine::rx::ReadOnlyReactiveProperty<std::optional<glm::vec2>> Center() const override { return _center; }
    engine::rx::ReadOnlyReactiveProperty<glm::vec2> InputLocation() const override { return _input; }
    // Derived from the direction alone: StartDrag and StopDrag do nothing here, so a test begins a
    // drag with Steer and ends it with Release.
    bool IsDragging() const override { return _direction->Value() != glm::vec2(0.0f); }
    bool Enabled() const override { return _enabled; }
    // Disabling zeroes the direction, so subscribers see the stick let go. Enabling does not bring
    // the old direction back; the test has to steer again.
    void SetEnabled(bool enabled) override {
        _enabled = enabled;
        if (!enabled) _direction->Set(glm::vec2(0.0f));
    }
    void StartDrag() override {}
    void StopDrag() override {}

    // Ignored while disabled, which keeps the rule that a disabled stick reads zero.
    void Steer(glm::vec2 direction) {
        if (_enabled) _direction->Set(direction);
    }
    void Release() { _direction->Set(glm::vec2(0.0f)); }

  private:
    std::shared_ptr<engine::rx::ReactiveProperty<glm::vec2>> _direction =
        std::make_shared<engine::rx::ReactiveProperty<glm::vec2>>(glm::vec2(0.0f));
    std::shared_ptr<engine::rx::ReactiveProperty<std::optional<glm::vec2>>> _center =
        std::make_shared<engine::rx::ReactiveProperty<std::optional<glm::vec2>>>();
    std::shared_ptr<engine::rx::ReactiveProperty<glm::vec2>> _input =
        std::make_shared<engine::rx::ReactiveProperty<glm::vec2>>(glm::vec2(0.0f));
    bool _enabled = true;
};

// The pool hands out its own vector by reference, so a target added after the level started shows
// up the next time the list is asked for. Nothing here takes entries out again.
class ListedEnemies : public IEnemyViewPool {
  public:
    const std::vector<engine::scene::Handle<EnemyView>>& EnemyViews() const override { return views; }
    std::vector<engine::scene::Handle<EnemyView>> views;
};

// Keeps each shake request in call order as the pair (isPlayer, stealthHit), so a test can check
// both how many came and what caused them.
class RecordingCamera : public IGameplayCameraPresenter {
  public:
    void AddShake(bool isPlayer, bool stealthHit) override { shakes.emplace_back(isPlayer, stealthHit); }
    std::vector<std::pair<bool, bool>> shakes;
};

// Switch requests raise a counter and load nothing, so the level under test goes on running after
// it asks for another scene. Reloading the savegame scene is ignored and not counted.
class CountingScenes : public ISceneManagementService {
  public:
    void SwitchToGameplayScene() override { ++gameplaySwitches; }
    void SwitchToMainScene() override { ++mainSwitches; }
    engine::rx::Observable<engine::rx::Unit> OnSceneInitialized() const override { return _never; }
    engine::rx::Observable<engine::rx::Unit> OnSceneSwitchStarted() const override { return _never; }
    engine::task::Task<> LoadInitialScene(int, engine::scene::Handle<engine::ui::CanvasGroup>) override {
        co_return;
    }
    void ReloadSavegameScene() override {}

    int gameplaySwitches = 0;
    int mainSwitches = 0;

  private:
    // Nothing publishes on this subject, so subscribers to either scene event are accepted but not
    // called.
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _never =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

// The first enemy death completes the goal, however many targets the test placed. A test can also
// set the goal directly; it does not fall back to false by itself.
class SwitchedGoal : public ILevelModel {
  public:
    engine::rx::ReadOnlyReactiveProperty<bool> GoalCompleted() const override { return goal; }
    void OnEnemyDeath() override { goal->Set(true); }
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> goal =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
};

class PlayerWorld : public GameplayWorld {
  protected:
    // The room's elevator stands with its threshold here; its car reaches 3 units further.
    static constexpr glm::vec3 kElevator{0, 0, 12.8f};

    // The room has to be spawned before the elevator is looked up, since the elevator is part of
    // it. No context exists yet, so frames run before StartLevel do not tick the presenters.
    PlayerWorld() {
        Spawn("templates/gameplay/TestRoom.json");
        playerObject = &Spawn("templates/characters/Player.json");
        player = playerObject->GetComponent<PlayerView>();
        elevator = manager->FindObjectOfType<ElevatorView>(true);
        glowObject = &Spawn("templates/feedback/BorderGlow.json");
        glow = glowObject->GetComponent<UiBorderGlowView>();
        glowImage = glowObject->GetComponentInChildren<engine::ui::Image>();
    }

    ~PlayerWorld() override { EndLevel(); }

    // The half turn about y makes the target face -z, back towards the player at the origin. It is
    // also listed in the pool; an enemy spawned without this call would be missing from the list
    // the player's code is given.
    EnemyView& AddTarget(glm::vec3 position) {
        EnemyView& target =
            *Spawn("templates/test/Target.json", position, {0, 180, 0}).GetComponent<EnemyView>();
        enemies->views.emplace_back(target);
        return target;
    }

    // Meant to run once per world: the scope is created with the world and disposed by EndLevel,
    // so a second start would bind a scope that has already ended.
    void StartLevel(PlayerConfig::Fields fields = {0.3f, 3, 1, 2}) {
        playerConfig = std::make_shared<PlayerConfig>(fields);
        context = std::make_unique<engine::di::Context>(container);
        context->AddInstaller([this](engine::di::Container& c) {
            c.Bind<PlayerView>().FromInstance(detail::Unowned(*player));
            c.Bind<ElevatorView>().FromInstance(detail::Unowned(*elevator));
            c.Bind<UiBorderGlowView>().FromInstance(detail::Unowned(*glow));
            c.Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(scope));
            c.BindInterfacesTo<TimeProvider>().AsSingle();
            c.BindInterfacesTo<Dispatcher>().AsSingle();
            c.Bind<ITouchControlModel>().FromInstance(std::static_pointer_cast<ITouchControlModel>(stick));
            c.Bind<IEnemyViewPool>().FromInstance(std::static_pointer_cast<IEnemyViewPool>(enemies));
            c.Bind<IGameplayCameraPresenter>().FromInstance(
                std::static_pointer_cast<IGameplayCameraPresenter>(camera));
            c.Bind<ISceneManagementService>().FromInstance(
                std::static_pointer_cast<ISceneManagementService>(scenes));
            c.Bind<IPlayerConfig>().FromInstance(std::static_pointer_cast<IPlayerConfig>(playerConfig));
            c.Bind<ILevelModel>().FromInstance(std::static_pointer_cast<ILevelModel>(level));
            PlayerInstaller().InstallBindings(c);
            c.BindInterfacesTo<ElevatorPresenter>().AsSingle();
        });
        context->Run();
        // The presenter is picked out of the initializables by its concrete type. It stays null if
        // none of them is a PlayerPresenter.
        for (const auto& initializable : context->GetContainer()->ResolveAll<engine::di::IInitializable>()) {
            if (auto typed = std::dynamic_pointer_cast<PlayerPresenter>(initializable)) presenter = typed;
        }
        model = context->GetContainer()->Resolve<IPlayerModel>();
        // Both handlers capture this world and use the context unchecked, so they must be disposed
        // before the context is reset.
        _ticks = loop.AddHandler(engine::loop::Phase::Update, [this] { context->Tick(); });
        _lateTicks = loop.AddHandler(engine::loop::Phase::LateUpdate, [this] { context->LateTick(); });
    }

    // What the end of the scene does to the context: its scope first, then its objects.
    void EndLevel() {
        // Lets a test end the level itself: the destructor's later call then finds no context and
        // returns.
        if (!context) return;
        // The frame hooks go first, so that no frame can tick a context that is being taken apart.
        _ticks->Dispose();
        _lateTicks->Dispose();
        scope->Dispose();
        context->Dispose();
        context.reset();
        presenter.reset();
        model.reset();
    }

    // Runs frames until the shot reaction ran `shots` more times: the frame number of each shot.
    std::vector<int> ShotFrames(int shots, int limitFrames) {
        // Frames are numbered from 1, counted from this call. If the sound count stands at 3 and
        // rises to 4 in frame 5 and to 5 in frame 23, asking for two shots gives {5, 23}. The
        // result is shorter when the limit runs out, and longer when the last frame brings several
        // shots at once.
        std::vector<int> at;
        int seen = audio->Count(SfxClipType::PlayerShoot);
        for (int frame = 1; frame <= limitFrames && static_cast<int>(at.size()) < shots; ++frame) {
            Frames(1);
            for (const int now = audio->Count(SfxClipType::PlayerShoot); seen < now; ++seen)
                at.push_back(frame);
        }
        return at;
    }

    // Drops the alpha, so a test of the glow's fading has to read glowImage itself.
    glm::vec3 GlowColor() const { return glm::vec3(glowImage->GetColor()); }

    // These point into objects the scene owns and dangle once those objects are destroyed.
    engine::scene::GameObject* playerObject = nullptr;
    PlayerView* player = nullptr;
    ElevatorView* elevator = nullptr;
    engine::scene::GameObject* glowObject = nullptr;
    UiBorderGlowView* glow = nullptr;
    engine::ui::Image* glowImage = nullptr;

    // Created with the world rather than with the level, so they can be prepared before StartLevel
    // and still be read after EndLevel.
    std::shared_ptr<ScriptedStick> stick = std::make_shared<ScriptedStick>();
    std::shared_ptr<ListedEnemies> enemies = std::make_shared<ListedEnemies>();
    std::shared_ptr<RecordingCamera> camera = std::make_shared<RecordingCamera>();
    std::shared_ptr<CountingScenes> scenes = std::make_shared<CountingScenes>();
    std::shared_ptr<SwitchedGoal> level = std::make_shared<SwitchedGoal>();
    std::shared_ptr<Disposer> scope = std::make_shared<Disposer>();
    std::shared_ptr<PlayerConfig> playerConfig;
    std::unique_ptr<engine::di::Context> context;
    std::shared_ptr<PlayerPresenter> presenter;
    std::shared_ptr<IPlayerModel> model;

  private:
    engine::rx::DisposablePtr _ticks;
    engine::rx::DisposablePtr _lateTicks;
};

}  // namespace qf::gameplaytesting
