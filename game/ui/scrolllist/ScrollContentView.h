#pragma once

#include <memory>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/SerialDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/ui/scrolllist/ScrollContentPayload.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace qf {

// Works out which rows of a vertical list of equal rows are in (or next to) the viewport, from
// the content's scroll position, and reports that window whenever the scroll position or the
// row count changes. The window is the rows the viewport can show plus one.
//
// Authored fields: "_content", "_viewport", "_scrollRect".
class ScrollContentView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ScrollContentView>& fields);

    // Takes the settings and follows the scroll view from now on. Throws std::invalid_argument
    // unless row height plus spacing is positive.
    void Setup(const ScrollContentPayload& payload);
    void UpdateSettings(const ScrollContentPayload& payload);
    void UpdateCount(int count);
    // Reports the window; with no rows that is the empty window.
    void CalculateVisibleItems();
    // Puts the content near a row; `last` leaves a little room below the list's end.
    void ScrollTo(int position, bool last);

    engine::rx::Observable<std::vector<int>> VisibleIndexes() const { return _visibleIndexes; }
    // The window last reported.
    const std::vector<int>& CurrentWindow() const { return _activeViews; }
    engine::ui::RectTransform* Content() const;
    engine::ui::ScrollRect* Scroll() const;
    float ViewportHeight() const;
    int ContentPosition() const;
    int NumberMaxOfViews(int itemHeight) const;

  private:
    void OnDestroy() override;

    engine::scene::Handle<engine::ui::RectTransform> _content;
    engine::scene::Handle<engine::ui::RectTransform> _viewport;
    engine::scene::Handle<engine::ui::ScrollRect> _scrollRect;
    std::shared_ptr<engine::rx::Subject<std::vector<int>>> _visibleIndexes =
        std::make_shared<engine::rx::Subject<std::vector<int>>>();
    std::shared_ptr<engine::rx::SerialDisposable> _serialDisposable =
        std::make_shared<engine::rx::SerialDisposable>();
    int _itemCount = 0;
    int _spacing = 0;
    int _itemHeight = 0;
    std::vector<int> _activeViews;
};

}  // namespace qf
