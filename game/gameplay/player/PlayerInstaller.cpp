/*
 * Registers the player's presenter and model by the interfaces each lists, leaving their
 * construction to the container.
 */
#include "game/gameplay/player/PlayerInstaller.h"

#include "engine/di/Container.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/gameplay/camera/IGameplayCameraPresenter.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/player/IPlayerConfig.h"
#include "game/gameplay/player/IPlayerModel.h"
#include "game/gameplay/player/PlayerModel.h"
#include "game/gameplay/player/PlayerPresenter.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/touchcontrol/ITouchControlModel.h"
#include "game/services/audio/IAudioService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"

namespace qf {

void PlayerInstaller::InstallBindings(engine::di::Container& container) {
    // PlayerPresenter.h only forward-declares the types in its Inject list; the headers included
    // above complete them for this binding.
    container.BindInterfacesTo<PlayerPresenter>().AsSingle();
    // One instance matters: the cooldown that Tick runs and the Fire stream others subscribe to
    // live in the same object.
    container.BindInterfacesTo<PlayerModel>().AsSingle();
}

}  // namespace qf
