#pragma once

#include <memory>

#include "engine/di/Factory.h"
#include "engine/scene/Handle.h"
#include "game/ui/scrolllist/ReactiveDictionary.h"
#include "game/ui/scrolllist/ScrollContentPayload.h"
#include "game/ui/scrolllist/ScrollContentView.h"

namespace qf {

// Keeps one pooled item view per row of the visible window. Callers fill rows by watching
// ActiveViews (row index to view).
template <class TView>
class IScrollContentController {
  public:
    using ActiveViewMap = IReadOnlyReactiveDictionary<int, engine::scene::Handle<TView>>;

    virtual ~IScrollContentController() = default;

    virtual std::shared_ptr<const ActiveViewMap> ActiveViews() const = 0;
    // Places the first window at once. Throws std::invalid_argument unless row height plus
    // spacing is positive.
    virtual void Setup(const ScrollContentPayload& payload) = 0;
    virtual void UpdateTotalCount(int count) = 0;
    virtual void ScrollToIndex(int index) = 0;
};

// Create(view): a controller over that scroll view; pool and scope come from the container.
template <class TView>
class IScrollContentControllerFactory
    : public virtual engine::di::IFactory<IScrollContentController<TView>,
                                          engine::scene::Handle<ScrollContentView>> {};

}  // namespace qf
