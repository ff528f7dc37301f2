#pragma once

#include "engine/rx/Disposable.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qf {

// Scrolls a UI decoration sideways in scaled time; once its image is culled (out of its mask)
// it re-enters from the right edge of the reference rectangle.
//
// Authored fields: "_speed", "_rect" (its own when empty), "_image", "_referenceRect".
class ObjectHorizontalMovement : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ObjectHorizontalMovement>& fields);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnCullStateChanged(bool culled);

    float _speed = 0;
    engine::scene::Handle<engine::ui::RectTransform> _rect;
    engine::scene::Handle<engine::ui::Image> _image;
    engine::scene::Handle<engine::ui::RectTransform> _referenceRect;
    engine::rx::DisposablePtr _cullSubscription;
};

}  // namespace qf
