/*
 * Builds the shared constant properties. Each accessor keeps its own function-local static, so the
 * property exists by the first call, even one made during static initialisation, and concurrent
 * first calls create it just once.
 */
#include "game/foundation/reactive/ReactiveExtensions.h"

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace qf {

namespace {

// Never destroyed: subscribers may still hold them while static objects go down.
template <class T>
const engine::rx::ReadOnlyReactiveProperty<T>& Constant(T value) {
    // The shared pointer itself lives on the heap, so no static destructor drops its reference.
    return *new engine::rx::ReadOnlyReactiveProperty<T>(
        engine::rx::ToReadOnly(std::make_shared<engine::rx::ReactiveProperty<T>>(value)));
}

}  // namespace

const engine::rx::ReadOnlyReactiveProperty<bool>& AlwaysTrueProperty() {
    static const auto& property = Constant(true);
    return property;
}

const engine::rx::ReadOnlyReactiveProperty<bool>& AlwaysFalseProperty() {
    static const auto& property = Constant(false);
    return property;
}

const engine::rx::ReadOnlyReactiveProperty<int>& ZeroIntProperty() {
    static const auto& property = Constant(0);
    return property;
}

}  // namespace qf
