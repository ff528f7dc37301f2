/*
 * Binds the sign-in state, the backend sign-in, the button presenter's factory and the Play Games
 * authenticator.
 */
#include "game/persistence/signin/AuthInstaller.h"

#include "game/foundation/container/BindingExtensions.h"
#include "game/persistence/signin/AuthenticationModel.h"
#include "game/persistence/signin/AuthenticationPresenter.h"
#include "game/persistence/signin/FirebaseAuthenticationService.h"
#include "game/persistence/signin/PlayGamesAuthenticator.h"

namespace qf {

void AuthInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<AuthenticationModel>(container);
    BindInterfacesAsSingleTo<FirebaseAuthenticationService>(container);
    // The factory is bound, not the presenter: each presenter needs a view and a panel scope known
    // only at run time.
    BindInterfacesAsSingleTo<AuthenticationPresenter::Factory>(container);
    BindInterfacesAsSingleTo<PlayGamesAuthenticator>(container);
}

}  // namespace qf
