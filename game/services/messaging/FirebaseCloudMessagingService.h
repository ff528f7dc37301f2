#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// Passes each new push token of the backend's messaging to the attribution service. The backend
// may call from its own thread; tokens are handed over on the main thread, at the next frame.
class FirebaseCloudMessagingService : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    FirebaseCloudMessagingService(std::shared_ptr<ILogger> logger, std::shared_ptr<IDispatcher> dispatcher,
                                  std::shared_ptr<IDisposer> disposer);

    void Initialize() override;

  private:
    struct Inbox {
        std::mutex mutex;
        std::vector<std::string> tokens;
    };

    void PassTokensOn();

    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
};

}  // namespace qf
