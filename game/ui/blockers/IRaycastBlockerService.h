#pragma once

namespace qf {

// The counted full-screen touch blocker: any number of holders at once, each with its own id.
class IRaycastBlockerService {
  public:
    virtual ~IRaycastBlockerService() = default;

    // A new id, held until it is removed.
    virtual int Block() = 0;
    // An id that is not held (removed, cleared, never handed out) is ignored.
    virtual void Remove(int blockerId) = 0;
    virtual void ClearAll() = 0;
    virtual bool IsBlocked() const = 0;
};

}  // namespace qf
