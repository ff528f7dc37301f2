/*
 * Combines several streams of one value type into one by subscribing to each source in list order
 * and passing the values to a single shared callback. The two-argument overload converts its
 * sources to the common stream type and hands them to the list version.
 */
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/AnonymousObservable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"

namespace engine::rx {

// Forwards every value of every source, as each arrives.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    for (const auto& source : sources)
        if (!source) throw std::invalid_argument("sources");
    return MakeObservable<T>([sources = std::move(sources)](std::function<void(const T&)> onNext) {
        // The callback is moved into one shared object, so state kept inside it is common to the
        // sources; a copy per source would split that state.
        auto forward = std::make_shared<const std::function<void(const T&)>>(std::move(onNext));
        auto subscriptions = std::make_shared<CompositeDisposable>();
        for (const auto& source : sources)
            subscriptions->Add(source->Subscribe([forward](const T& value) { (*forward)(value); }));
        return DisposablePtr(subscriptions);
    });
}

template <ObservableType A, ObservableType B>
requires std::is_same_v<ObservedValue<A>, ObservedValue<B>> Observable<ObservedValue<A>> Merge(
    const std::shared_ptr<A>& first, const std::shared_ptr<B>& second) {
    using T = ObservedValue<A>;
    return Merge(std::vector<Observable<T>>{detail::RequireSource(first, "first"),
                                            detail::RequireSource(second, "second")});
}

}  // namespace engine::rx
