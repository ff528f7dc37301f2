#pragma once

namespace engine::ui {
class RectTransform;
}

namespace qf {

// A touch blocker with a hole over one target rectangle, so that only the target stays usable.
class IRaycastMaskBlockerService {
  public:
    virtual ~IRaycastMaskBlockerService() = default;

    // Shows the overlay at once; the hole reaches the target some frames later.
    virtual void Block(engine::ui::RectTransform& position) = 0;
    virtual void Remove() = 0;
    virtual bool IsBlocked() const = 0;
};

}  // namespace qf
