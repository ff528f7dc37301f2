#pragma once

#include "engine/di/RuntimeArguments.h"

namespace qf {

// Creation arguments handed through a virtual interface (the state machine builder's Build).
using ExtraArgument = engine::di::RuntimeArgument;
using ExtraArguments = engine::di::RuntimeArguments;
using engine::di::InstantiateWithArguments;

}  // namespace qf
