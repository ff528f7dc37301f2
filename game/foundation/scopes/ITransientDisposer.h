#pragma once

#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// A child scope that can be emptied and reused: each Clear ends one generation of members
// and of the token.
class ITransientDisposer : public virtual IDisposer {
  public:
    virtual void Clear() = 0;
    // Cancels this generation's token but keeps its members until the next Clear: whatever waits
    // on the token ends, while what was registered still lives.
    virtual void Cancel() = 0;
};

}  // namespace qf
