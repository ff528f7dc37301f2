/*
 * Turns a scroll position into a run of consecutive row indexes and publishes it. Setup stores the
 * sizes, resizes the content and then listens to the scroll rect; scroll events and count changes
 * both end in CalculateVisibleItems, which rebuilds the stored window and sends it out. Missing
 * content or viewport is tolerated and reads as position 0 or height 0.
 */
#include "game/ui/scrolllist/ScrollContentView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/vec2.hpp>

#include "engine/rx/Operators.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qf {

void ScrollContentView::DescribeFields(engine::scene::FieldList<ScrollContentView>& fields) {
    fields.Add("_content", &ScrollContentView::_content)
        .Add("_viewport", &ScrollContentView::_viewport)
        .Add("_scrollRect", &ScrollContentView::_scrollRect);
}

void ScrollContentView::Setup(const ScrollContentPayload& payload) {
    UpdateSettings(payload);
    engine::ui::ScrollRect* scroll = Scroll();
    if (!scroll) {
        // Without a scroll rect there is nothing to follow, so a subscription from an earlier
        // Setup is dropped too.
        _serialDisposable->SetDisposable(nullptr);
        return;
    }
    // The callback holds a bare `this`, so the subscription must not outlive the component;
    // OnDestroy disposes it.
    _serialDisposable->SetDisposable(
        engine::rx::DistinctUntilChanged(scroll->OnValueChanged())->Subscribe([this](const glm::vec2&) {
            CalculateVisibleItems();
        }));
}

void ScrollContentView::UpdateSettings(const ScrollContentPayload& payload) {
    // A zero pitch would put every row at the top and divide by zero.
    if (payload.ItemHeight + payload.Spacing <= 0)
        throw std::invalid_argument("Row height plus spacing must be positive");
    _itemHeight = payload.ItemHeight;
    _spacing = payload.Spacing;
    UpdateCount(payload.Total);
}

void ScrollContentView::UpdateCount(int count) {
    _itemCount = count;
    if (engine::ui::RectTransform* content = Content()) {
        const glm::vec2 size = content->SizeDelta();
        // The width is kept. Spacing is counted after the last row as well: 20 rows of 100 with
        // spacing 10 give a height of 2200.
        content->SetSizeDelta(
            {size.x, static_cast<float>(count) * static_cast<float>(_spacing + _itemHeight)});
    }
    CalculateVisibleItems();
}

void ScrollContentView::CalculateVisibleItems() {
    // A negative height leaves the previous window in place and reports nothing.
    if (ViewportHeight() < 0) return;
    _activeViews.clear();
    if (_itemCount > 0 && _itemHeight + _spacing > 0) {
        // With a pitch of 110, position 250 gives row 2. Content pulled down past its top has a
        // negative position, which max turns into row 0.
        int first = std::max(0, ContentPosition() / (_spacing + _itemHeight));
        // The position can lie past the end after the list has shrunk: 5 rows of pitch 110 at
        // position 700 give row 6, so the content goes back to the top.
        if (first > _itemCount) {
            if (engine::ui::RectTransform* content = Content()) content->SetAnchoredPosition({0, 0});
            first = 0;
        }
        const int count = std::min(_itemCount - first, NumberMaxOfViews(_itemHeight));
        for (int i = 0; i < count; ++i) _activeViews.push_back(first + i);
    }
    _visibleIndexes->OnNext(_activeViews);
}

void ScrollContentView::ScrollTo(int position, bool last) {
    // Positions count from 1. With a pitch of 110, position 5 scrolls to 3 * 110 = 330, which
    // leaves the row before it in view. Position 20 with `last` scrolls to 17 * 110 + 15 = 1885.
    if (position == 1) {
        position = 0;
    } else if (position >= 2) {
        position -= last ? 3 : 2;
    }
    if (engine::ui::RectTransform* content = Content()) {
        content->SetAnchoredPosition(
            {0, static_cast<float>((last ? 15 : 0) + position * (_spacing + _itemHeight))});
    }
}

engine::ui::RectTransform* ScrollContentView::Content() const { return _content.Get(); }

engine::ui::ScrollRect* ScrollContentView::Scroll() const { return _scrollRect.Get(); }

float ScrollContentView::ViewportHeight() const {
    const engine::ui::RectTransform* viewport = _viewport.Get();
    return viewport ? viewport->Size().y : 0.0f;
}

int ScrollContentView::ContentPosition() const {
    const engine::ui::RectTransform* content = Content();
    if (!content) return 0;
    const float y = content->AnchoredPosition().y;
    // Converting an out-of-range float to int is undefined, hence the clamping. The negated
    // comparison also catches NaN, which becomes the minimum and so row 0.
    if (!(y > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (!(y < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(y);
}

int ScrollContentView::NumberMaxOfViews(int itemHeight) const {
    // Rows without height: every row may be in view.
    if (itemHeight <= 0) return std::numeric_limits<int>::max();
    // The extra row covers a list stopped between rows, cut at both ends: a viewport of 600 with
    // rows of 100 gives 7.
    return static_cast<int>(std::ceil(ViewportHeight() / static_cast<float>(itemHeight))) + 1;
}

void ScrollContentView::OnDestroy() {
    _serialDisposable->Dispose();
    _visibleIndexes->Dispose();
}

}  // namespace qf
