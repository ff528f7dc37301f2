#pragma once

namespace qf {

// The rate-us switches of the live savegame. Setters only change the record; the next save
// writes them.
class IFlagsPersistence {
  public:
    virtual ~IFlagsPersistence() = default;

    virtual bool RateUsTriggered() const = 0;
    virtual void SetRateUsTriggered(bool value) = 0;
    virtual bool RateUsReviewTriggered() const = 0;
    virtual void SetRateUsReviewTriggered(bool value) = 0;
};

}  // namespace qf
