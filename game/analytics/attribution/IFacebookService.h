#pragma once

namespace qf {

class IFacebookService {
  public:
    virtual ~IFacebookService() = default;

    // True once the social SDK has started in this run.
    virtual bool IsInitialized() const = 0;
};

}  // namespace qf
