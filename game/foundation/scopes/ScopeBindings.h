#pragma once

#include "engine/di/Container.h"

namespace qf {

// A lifetime scope for the context and, copied into every context below it, one for each of
// those, so each level's subscriptions end with it; clearable child scopes and tagged loggers
// for whoever asks.
void BindLifetimeScopes(engine::di::Container& container);

}  // namespace qf
