#pragma once

#include <memory>

#include "engine/services/IBackend.h"

namespace qf {

// The started backend. The handles are the process's one set; each is null while the backend is
// unavailable.
class IFirebaseService {
  public:
    virtual ~IFirebaseService() = default;

    // True when the backend's application handle exists.
    virtual bool IsInitialized() const = 0;
    virtual std::shared_ptr<engine::services::IRealtimeDatabase> Database() const = 0;
    virtual std::shared_ptr<engine::services::IAccounts> FirebaseAuth() const = 0;
    virtual std::shared_ptr<engine::services::IRemoteConfig> RemoteConfig() const = 0;
};

}  // namespace qf
