/*
 * Turns the windows of row indexes reported by a scroll view into live row views. Setup passes the
 * settings on and subscribes; a window that differs from the one before reaches
 * UpdateScrollContent, which spawns, places and despawns pooled views and records them in a
 * reactive map keyed by row index. UpdateTotalCount and ScrollToIndex go to the scroll view, and
 * the windows that result come back through the same subscription. The controller must be owned by
 * a shared_ptr, because the subscription reaches it through weak_from_this.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/di/Injection.h"
#include "engine/rx/Operators.h"
#include "engine/rx/SerialDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/scrolllist/IScrollContentController.h"
#include "game/ui/scrolllist/IViewItem.h"
#include "game/ui/scrolllist/IntArrayComparer.h"
#include "game/ui/scrolllist/ReactiveDictionary.h"
#include "game/ui/scrolllist/ScrollContentView.h"

namespace qf {

// Views of rows that enter the window come from the pool, views of rows that leave it go back;
// rows that stay keep their view. Every view still out returns to the pool when the caller's
// scope ends.
template <class TView>
class ScrollContentController final : public IScrollContentController<TView>,
                                      public std::enable_shared_from_this<ScrollContentController<TView>> {
    static_assert(std::is_base_of_v<engine::scene::Component, TView> && std::is_base_of_v<IViewItem, TView>,
                  "scroll list rows are components that offer IViewItem");

  public:
    using Interfaces = std::tuple<IScrollContentController<TView>>;
    using Inject = engine::di::Deps<engine::di::Value<engine::scene::Handle<ScrollContentView>>, IDisposer,
                                    IViewPool<TView>>;
    using typename IScrollContentController<TView>::ActiveViewMap;
    class Factory;

    ScrollContentController(engine::scene::Handle<ScrollContentView> scrollContentView,
                            std::shared_ptr<IDisposer> disposer, std::shared_ptr<IViewPool<TView>> viewPool)
        : _scrollContentView(std::move(scrollContentView)),
          _disposer(std::move(disposer)),
          _viewPool(std::move(viewPool)) {
        // The checks come before the two registrations below, so a constructor that throws leaves
        // nothing behind in the scope.
        if (!_scrollContentView) throw std::invalid_argument("scrollContentView");
        if (!_disposer) throw std::invalid_argument("disposer");
        if (!_viewPool) throw std::invalid_argument("viewPool");
        // Registered once for the controller's life; Setup swaps only what the serial disposable
        // holds.
        AddTo(_windowSubscription, _disposer);
        // Captures the map and a weak pool instead of `this`, so it still works after the
        // controller is gone and does not keep the pool alive.
        OnDisposal(_disposer, [views = _activeViews, pool = std::weak_ptr<IViewPool<TView>>(_viewPool)] {
            // The handles are copied out first because Clear empties the map being read. Watchers
            // hear of the removals before the views go back to the pool.
            std::vector<engine::scene::Handle<TView>> taken;
            for (const auto& [index, view] : views->Items()) taken.push_back(view);
            views->Clear();
            if (auto alive = pool.lock()) {
                for (const auto& view : taken) alive->Despawn(view);
            }
        });
    }

    std::shared_ptr<const ActiveViewMap> ActiveViews() const override { return _activeViews; }

    void Setup(const ScrollContentPayload& payload) override {
        ScrollContentView& view = *_scrollContentView;
        // Checked here too, before anything changes.
        if (payload.ItemHeight + payload.Spacing <= 0)
            throw std::invalid_argument("Row height plus spacing must be positive");
        // The distance from one row's top to the next: height 100 and spacing 10 give 110. It is
        // set before view.Setup because, on a repeated Setup, the earlier subscription is still
        // live and may place rows during that call.
        _itemHeight = payload.ItemHeight + payload.Spacing;
        view.Setup(payload);
        // A subject does not replay, so the window reported inside view.Setup is missed by the new
        // subscriber. StartWith supplies it.
        auto windows = engine::rx::StartWith(view.VisibleIndexes(), view.CurrentWindow());
        // Replacing the held subscription ends the one from an earlier Setup, so a window is not
        // handled twice.
        _windowSubscription->SetDisposable(
            windows->Subscribe([weak = this->weak_from_this(),
                                last = std::vector<int>()](const std::vector<int>& window) mutable {
                // `last` belongs to this subscription and starts empty, so an empty first window
                // is skipped as unchanged.
                if (IntArrayComparer().Equals(&last, &window)) return;
                last = window;
                if (auto self = weak.lock()) self->UpdateScrollContent(window);
            }));
    }

    void UpdateTotalCount(int count) override {
        _count = count;
        _scrollContentView->UpdateCount(count);
    }

    // An index equal to the count last given to UpdateTotalCount asks for the end of the list:
    // after a count of 20, index 20 does.
    void ScrollToIndex(int index) override { _scrollContentView->ScrollTo(index, index == _count); }

  private:
    // Adds first, then removes. With views out for rows 0 to 4 and a window of 2 to 6, it spawns 5
    // and 6, then returns 0 and 1; rows 2 to 4 are not touched. Old and new views are therefore
    // out together for a moment.
    void UpdateScrollContent(const std::vector<int>& window) {
        ScrollContentView* view = _scrollContentView.Get();
        engine::ui::RectTransform* content = view ? view->Content() : nullptr;
        const engine::scene::Handle<engine::scene::Transform> parent(content ? &content->GetTransform()
                                                                             : nullptr);
        for (const int index : window) {
            if (_activeViews->ContainsKey(index)) continue;
            engine::scene::Handle<TView> item = _viewPool->Spawn(parent, false);
            // A row without a view stays out of the map, so the next different window that
            // contains it tries again.
            if (!item) continue;
            // Negative y puts later rows lower: with a pitch of 110, row 3 sits at -330. Placing
            // comes before Add, so watchers of the map find the view in position.
            if (engine::ui::RectTransform* rect = item->LayoutRect())
                rect->SetAnchoredPosition(
                    {0.0f, -static_cast<float>(index) * static_cast<float>(_itemHeight)});
            _activeViews->Add(index, item);
        }
        // The leaving rows are collected first because removing them inside the loop would
        // invalidate the iterator over Items.
        _leaving.clear();
        for (const auto& [index, item] : _activeViews->Items()) {
            if (std::find(window.begin(), window.end(), index) == window.end()) _leaving.push_back(index);
        }
        for (const int index : _leaving) {
            // Copied, since Remove erases the node that Find points into. The map lets go of the
            // view before the pool takes it back.
            const engine::scene::Handle<TView> item = *_activeViews->Find(index);
            _activeViews->Remove(index);
            _viewPool->Despawn(item);
        }
    }

    engine::scene::Handle<ScrollContentView> _scrollContentView;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IViewPool<TView>> _viewPool;
    // Shared with the disposal callback and with callers of ActiveViews, so it can outlive the
    // controller.
    std::shared_ptr<ReactiveDictionary<int, engine::scene::Handle<TView>>> _activeViews =
        std::make_shared<ReactiveDictionary<int, engine::scene::Handle<TView>>>();
    std::shared_ptr<engine::rx::SerialDisposable> _windowSubscription =
        std::make_shared<engine::rx::SerialDisposable>();
    // Scratch list of UpdateScrollContent; as a member it keeps its capacity from one window to
    // the next.
    std::vector<int> _leaving;
    // Includes the spacing, unlike the field of the same name in ScrollContentView.
    int _itemHeight = 0;
    int _count = 0;
};

// Adds no behaviour: the constructors come from CustomFactory, and this class offers the result
// under the factory interface.
template <class TView>
class ScrollContentController<TView>::Factory
    : public CustomFactory<engine::scene::Handle<ScrollContentView>, IScrollContentController<TView>,
                           ScrollContentController<TView>>,
      public IScrollContentControllerFactory<TView> {
  public:
    using Interfaces = std::tuple<IScrollContentControllerFactory<TView>>;
    using CustomFactory<engine::scene::Handle<ScrollContentView>, IScrollContentController<TView>,
                        ScrollContentController<TView>>::CustomFactory;
};

}  // namespace qf
