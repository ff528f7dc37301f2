#pragma once

#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// A child scope that can be emptied and reused: each Clear ends one generation of members
// and of the token.
class ITransientDisposer : public virtual IDisposer {
  public:
    virtual void Clear() = 0;
};

}  // namespace qf
