#pragma once

namespace engine::ui {
class RectTransform;
}

namespace qf {

// What a row view offers the scroll list: the rectangle it places.
class IViewItem {
  public:
    virtual ~IViewItem() = default;
    virtual engine::ui::RectTransform* LayoutRect() const = 0;
};

}  // namespace qf
