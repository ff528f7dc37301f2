#pragma once

#include <memory>
#include <tuple>

#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/reactive/ReactivePropertyWrapper.h"
#include "game/persistence/signin/IAuthenticationModel.h"

namespace qf {

// The sign-in state over the "SignInState" preference: each change is written to the preference
// before it is announced; the store reaches the disk with the next savegame save.
class AuthenticationModel : public IAuthenticationModel {
  public:
    using Interfaces = std::tuple<IAuthenticationModel>;

    explicit AuthenticationModel(std::shared_ptr<IPreferencesManager> preferencesManager);

    qf::AuthenticationType GetState() const override { return _authenticationType->Value(); }
    engine::rx::ReadOnlyReactiveProperty<qf::AuthenticationType> AuthenticationType() const override {
        return _authenticationType;
    }
    void SetState(qf::AuthenticationType type) override { _authenticationType->Set(type); }

  private:
    std::shared_ptr<ReactivePropertyWrapper<qf::AuthenticationType>> _authenticationType;
};

}  // namespace qf
