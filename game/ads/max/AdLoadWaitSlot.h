#pragma once

#include <functional>
#include <memory>

#include "engine/rx/SerialDisposable.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/foundation/device/INetworkConnectionProvider.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// The one wait of an ad unit between loads: for the network, or for the next retry. Setting a new
// wait ends the previous one; the scope's end ends any.
class AdLoadWaitSlot {
  public:
    AdLoadWaitSlot(std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                   std::shared_ptr<IDisposer> disposer);

    bool IsConnected() const;
    // `then` at the first moment the device reports connected.
    void WaitForConnection(std::function<void()> then);
    // `then` once the seconds of real time have passed.
    void WaitSeconds(int seconds, std::function<void()> then);

  private:
    static engine::task::Task<> RunAfter(int seconds, engine::task::CancellationToken token,
                                         std::function<void()> then);

    std::shared_ptr<INetworkConnectionProvider> _connectionProvider;
    std::shared_ptr<engine::rx::SerialDisposable> _slot = std::make_shared<engine::rx::SerialDisposable>();
};

}  // namespace qf
