/*
 * Seeds the sign-in state from the stored integer and writes each change back through a callback.
 */
#include "game/persistence/signin/AuthenticationModel.h"

namespace qf {

AuthenticationModel::AuthenticationModel(std::shared_ptr<IPreferencesManager> preferencesManager)
    : _authenticationType(std::make_shared<ReactivePropertyWrapper<qf::AuthenticationType>>(
          static_cast<qf::AuthenticationType>(preferencesManager->SignInState()),
          [preferencesManager](const qf::AuthenticationType& type) {
              // GooglePlayServices, for example, is stored as 2.
              preferencesManager->SetSignInState(static_cast<int>(type));
          })) {}

}  // namespace qf
