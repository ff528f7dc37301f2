#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/AnonymousObservable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/SerialDisposable.h"

namespace engine::rx {

// Follows the latest inner stream: each new inner stream replaces the previous one. A null inner stream
// just leaves the previous one.
template <ObservableType S, class Inner = ObservedValue<S>,
          class T = ObservedValue<typename Inner::element_type>>
Observable<T> Switch(const std::shared_ptr<S>& sources) {
    struct State {
        std::function<void(const T&)> OnNext;
        SerialDisposable Current;
        DisposablePtr Outer;
        // Guards against an inner stream that, while being subscribed, causes the next one to arrive.
        std::uint64_t Generation = 0;
        bool Ended = false;

        void End() {
            Ended = true;
            if (auto outer = std::exchange(Outer, nullptr)) outer->Dispose();
            Current.Dispose();
        }
    };
    return MakeObservable<T>([sources = detail::RequireSource(sources, "sources")](
                                 std::function<void(const T&)> onNext) -> DisposablePtr {
        auto state = std::make_shared<State>();
        state->OnNext = std::move(onNext);
        auto outer = sources->Subscribe([state](const Inner& inner) {
            if (state->Ended) return;
            const std::uint64_t generation = ++state->Generation;
            state->Current.SetDisposable(nullptr);
            if (!inner) return;
            auto subscription = inner->Subscribe([state, generation](const T& value) {
                if (!state->Ended && state->Generation == generation) state->OnNext(value);
            });
            if (state->Ended || state->Generation != generation)
                subscription->Dispose();
            else
                state->Current.SetDisposable(std::move(subscription));
        });
        if (state->Ended)
            outer->Dispose();
        else
            state->Outer = std::move(outer);
        return Disposable::Create([state] { state->End(); });
    });
}

}  // namespace engine::rx
