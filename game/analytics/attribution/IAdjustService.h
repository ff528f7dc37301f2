#pragma once

#include <optional>
#include <string>

namespace qf {

class IAdjustService {
  public:
    virtual ~IAdjustService() = default;

    // The attribution service's device id; none until the service has assigned one.
    virtual std::optional<std::string> AdjustId() const = 0;
};

}  // namespace qf
