#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace qf {

// Stacks the active children of the shop list from the top, centred, each as tall as its own
// rectangle, and sizes the list to hold them, so switching an item off closes its gap and the
// scroll view knows how far it can go. Authored fields: "spacing", "padding".
class ShopListLayout : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ShopListLayout>& fields);

    // Arranges at once; LateUpdate does the same every frame.
    void Arrange();

  protected:
    void LateUpdate() override { Arrange(); }

  private:
    float _spacing = 24.0f;
    float _padding = 24.0f;
};

}  // namespace qf
