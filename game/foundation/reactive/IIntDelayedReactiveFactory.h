#pragma once

#include <memory>
#include <string>

#include "engine/di/Factory.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/foundation/reactive/IIntDelayedReactive.h"

namespace qf {

// Create(source, tag): a delayed copy of `source` whose logger is tagged after `tag`.
class IIntDelayedReactiveFactory
    : public virtual engine::di::IFactory<IIntDelayedReactive, engine::rx::ReadOnlyReactiveProperty<int>,
                                          std::string> {};

}  // namespace qf
