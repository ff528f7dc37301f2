#pragma once

#include "engine/time/TimeType.h"

namespace qf {

using TimeType = engine::time::TimeType;

}  // namespace qf
