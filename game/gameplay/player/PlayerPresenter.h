#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"

namespace engine::scene {
class GameObject;
}

namespace qf {

class ElevatorView;
class EnemyView;
class IAudioService;
class IDispatcher;
class IDisposer;
class IEnemyViewPool;
class IGameplayCameraPresenter;
class IPlayerConfig;
class IPlayerModel;
class ISceneManagementService;
class ITouchControlModel;
class PlayerView;
class UiBorderGlowView;

// Runs the player in a level: walks the character along the stick; with the stick idle, aims at
// the nearest enemy it can see and lets the model's fire pulses shoot once the weapon is ready;
// marks every living enemy as aimed at or not; applies bullet hits to the life and kills the
// character at 0; and rides the elevator out when the character walks into its trigger.
//
// Footsteps play only while the character is alive, under control and steered, and stop when the
// scene scope ends. The ride ends with the scene too: it waits on the scope's token and touches
// nothing of an ended scene.
class PlayerPresenter final : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;
    using Inject = engine::di::Deps<PlayerView, IPlayerModel, IPlayerConfig, ITouchControlModel,
                                    IEnemyViewPool, ElevatorView, IDisposer, IDispatcher, UiBorderGlowView,
                                    IGameplayCameraPresenter, ISceneManagementService, IAudioService>;

    PlayerPresenter(std::shared_ptr<PlayerView> view, std::shared_ptr<IPlayerModel> playerModel,
                    std::shared_ptr<IPlayerConfig> config,
                    std::shared_ptr<ITouchControlModel> touchControlModel,
                    std::shared_ptr<IEnemyViewPool> enemyPool, std::shared_ptr<ElevatorView> elevatorView,
                    std::shared_ptr<IDisposer> disposer, std::shared_ptr<IDispatcher> dispatcher,
                    std::shared_ptr<UiBorderGlowView> borderGlowView,
                    std::shared_ptr<IGameplayCameraPresenter> gameplayCameraPresenter,
                    std::shared_ptr<ISceneManagementService> sceneManagementService,
                    std::shared_ptr<IAudioService> audioService);
    ~PlayerPresenter() override;

    void Initialize() override;
    // Aim selection; every late frame through the dispatcher.
    void OnLateUpdate();
    // The exit ride; nobody awaits it.
    engine::task::Task<> GoIntoElevator();

    bool IsControllable() const noexcept { return _isControllable; }

  private:
    void OnFire();
    void OnTrigger(const engine::scene::Handle<engine::scene::GameObject>& other);
    void OnHit();
    void OnDeath();
    void ClearAim();
    void ShowLife();

    engine::scene::Handle<PlayerView> _view;
    std::shared_ptr<IPlayerModel> _playerModel;
    std::shared_ptr<IPlayerConfig> _config;
    std::shared_ptr<ITouchControlModel> _touchControlModel;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<IEnemyViewPool> _enemyPool;
    engine::scene::Handle<ElevatorView> _elevatorView;
    engine::scene::Handle<UiBorderGlowView> _borderGlowView;
    std::shared_ptr<IGameplayCameraPresenter> _gameplayCameraPresenter;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
    std::shared_ptr<IAudioService> _audioService;
    std::vector<EnemyView*> _enemiesInSight;
    bool _isControllable = true;
};

}  // namespace qf
