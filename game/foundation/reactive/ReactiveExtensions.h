#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/rx/AnonymousObservable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/reactive/ReactivePropertyWrapper.h"

namespace qf {

template <class S>
concept BoolStream = engine::rx::ObservableType<S> && std::is_same_v < engine::rx::ObservedValue<S>,
bool > ;

template <class S>
concept TypeStream =
    engine::rx::ObservableType<S> && std::is_same_v<engine::rx::ObservedValue<S>, std::type_index>;

template <BoolStream S>
engine::rx::Observable<bool> IfTrue(const std::shared_ptr<S>& source) {
    return engine::rx::Where(source, [](bool value) { return value; });
}

template <BoolStream S>
engine::rx::Observable<bool> IfFalse(const std::shared_ptr<S>& source) {
    return engine::rx::Where(source, [](bool value) { return !value; });
}

// Only the elements that name exactly T, for waiting on the events of one panel type.
template <class T, TypeStream S>
engine::rx::Observable<std::type_index> ForType(const std::shared_ptr<S>& source) {
    return engine::rx::Where(source,
                             [](const std::type_index& type) { return type == std::type_index(typeid(T)); });
}

// Shared constants, made on first use and never changed: the availability of what has no
// condition, the start-up flag of services that have nothing to start.
const engine::rx::ReadOnlyReactiveProperty<bool>& AlwaysTrueProperty();
const engine::rx::ReadOnlyReactiveProperty<bool>& AlwaysFalseProperty();
const engine::rx::ReadOnlyReactiveProperty<int>& ZeroIntProperty();

// A saved dictionary: any map with key_type, mapped_type, pair iteration and operator[]
// (std::map, an insertion-ordered map).
template <class TMap>
concept SavedDictionary = requires(TMap& dictionary, const typename TMap::key_type& key) {
    typename TMap::key_type;
    typename TMap::mapped_type;
    dictionary[key];
    dictionary.begin();
    dictionary.end();
};

template <class TMap>
using ReactivePersistence =
    std::map<typename TMap::key_type,
             std::shared_ptr<engine::rx::ReactiveProperty<typename TMap::mapped_type>>>;

template <class TKey, class TMap>
using ReactivePersistenceBy =
    std::map<TKey, std::shared_ptr<engine::rx::ReactiveProperty<typename TMap::mapped_type>>>;

// One write-back property per saved entry, in the dictionary's enumeration order; setting a
// property assigns dictionary[key]. Keys missing from the dictionary get no property. The
// dictionary must outlive the properties, which belong to no scope: the persistence object
// that holds both is their owner.
template <SavedDictionary TMap>
ReactivePersistence<TMap> ToReactivePersistence(TMap& dictionary) {
    using Key = typename TMap::key_type;
    using Value = typename TMap::mapped_type;
    ReactivePersistence<TMap> properties;
    for (const auto& [key, value] : dictionary) {
        properties.emplace(key, std::make_shared<ReactivePropertyWrapper<Value>>(
                                    value, [&dictionary, savedKey = Key(key)](const Value& changed) {
                                        dictionary[savedKey] = changed;
                                    }));
    }
    return properties;
}

// The same, keyed by an enumeration whose values are the saved integer keys.
template <class TEnum>
concept Enumeration = std::is_enum_v<TEnum>;

template <Enumeration TEnum, SavedDictionary TMap>
ReactivePersistenceBy<TEnum, TMap> ToReactivePersistence(TMap& dictionary) {
    ReactivePersistenceBy<TEnum, TMap> properties;
    for (auto& [key, property] : ToReactivePersistence(dictionary)) {
        properties.emplace(static_cast<TEnum>(key), std::move(property));
    }
    return properties;
}

// The same helpers under their family name.
namespace ReactiveExtensions {
using qf::AlwaysFalseProperty;
using qf::AlwaysTrueProperty;
using qf::ForType;
using qf::IfFalse;
using qf::IfTrue;
using qf::ToReactivePersistence;
using qf::ZeroIntProperty;
}  // namespace ReactiveExtensions

}  // namespace qf
