/*
 * Walks the list's children in order, placing each active one below the last, then sets the list's
 * height from where the walk ended.
 */
#include "game/shop/panels/ShopListLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace qf {

void ShopListLayout::DescribeFields(engine::scene::FieldList<ShopListLayout>& fields) {
    fields.Add("spacing", &ShopListLayout::_spacing).Add("padding", &ShopListLayout::_padding);
}

void ShopListLayout::Arrange() {
    engine::scene::Transform& list = GetTransform();
    float y = -_padding;
    for (std::size_t i = 0; i < list.ChildCount(); ++i) {
        engine::scene::GameObject& child = list.GetChild(i).GetGameObject();
        if (!child.ActiveSelf()) continue;
        auto* rect = child.GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, y});
        y -= rect->SizeDelta().y + _spacing;
    }
    if (auto* own = GetGameObject().GetComponent<engine::ui::RectTransform>()) {
        // Takes back the gap added after the last child. With spacing and padding 24, heights 100
        // and 50 sit at -24 and -148, y ends at -222, and the list is 222 tall.
        own->SetSizeDelta({own->SizeDelta().x, -y - _spacing + _padding});
    }
}

}  // namespace qf
