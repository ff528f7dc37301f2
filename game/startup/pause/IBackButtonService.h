#pragma once

#include "engine/rx/Observable.h"

namespace qf {

class IBackButtonService {
  public:
    virtual ~IBackButtonService() = default;

    // One unit per press of the platform back key.
    virtual engine::rx::Observable<engine::rx::Unit> OnBackButtonPressed() const = 0;
};

}  // namespace qf
