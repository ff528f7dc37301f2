#pragma once

#include <typeindex>

#include "engine/task/Task.h"

namespace qf {

// What the panel registry knows of a presenter; keyed by the type of its view.
class IPanelPresenter {
  public:
    virtual ~IPanelPresenter() = default;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual std::type_index ViewType() const = 0;
    // Completes at once when the panel is not shown or is animating.
    virtual engine::task::Task<> CloseAsync() = 0;
};

}  // namespace qf
