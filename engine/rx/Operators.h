/*
 * Builds derived streams by wrapping a source in a new observable whose subscribe function hooks a
 * callback onto that source. Counters and remembered values live in that callback, so two
 * subscribers to the same result do not share them. Operators that can finish early keep the
 * subscriber's callback and the source handle in a shared state object, reached by both the source
 * callback and the returned disposable; the others return the source's own subscription handle.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/rx/AnonymousObservable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"

// Single-source operators. Each is lazy: the source is subscribed when the result is, once per
// subscription, and disposing the returned subscription leaves the source.
namespace engine::rx {

template <ObservableType S, class Predicate>
requires std::predicate < Predicate&, const ObservedValue<S>
& > Observable<ObservedValue<S>> Where(const std::shared_ptr<S>& source, Predicate predicate) {
    using T = ObservedValue<S>;
    return MakeObservable<T>([source = detail::RequireSource(source),
                              predicate = std::move(predicate)](std::function<void(const T&)> onNext) {
        // Each subscription gets its own copy of the predicate, and mutable lets a predicate that
        // keeps state change that copy.
        return source->Subscribe([predicate, onNext = std::move(onNext)](const T& value) mutable {
            if (predicate(value)) onNext(value);
        });
    });
}

// The result type is decayed, so a selector returning a reference still yields a stream of plain
// values.
template <ObservableType S, class Selector,
          class U = std::decay_t<std::invoke_result_t<Selector&, const ObservedValue<S>&>>>
Observable<U> Select(const std::shared_ptr<S>& source, Selector selector) {
    using T = ObservedValue<S>;
    return MakeObservable<U>([source = detail::RequireSource(source),
                              selector = std::move(selector)](std::function<void(const U&)> onNext) {
        return source->Subscribe(
            [selector, onNext = std::move(onNext)](const T& value) mutable { onNext(selector(value)); });
    });
}

// Dropping the payload gives streams of different types a common one, which Merge requires.
template <ObservableType S>
Observable<Unit> AsUnit(const std::shared_ptr<S>& source) {
    return Select(source, [](const ObservedValue<S>&) { return Unit{}; });
}

// The first value always passes; later ones only when they differ from the last that passed.
template <ObservableType S>
Observable<ObservedValue<S>> DistinctUntilChanged(const std::shared_ptr<S>& source) {
    using T = ObservedValue<S>;
    return MakeObservable<T>([source = detail::RequireSource(source)](std::function<void(const T&)> onNext) {
        return source->Subscribe(
            [last = std::optional<T>(), onNext = std::move(onNext)](const T& value) mutable {
                if (last && *last == value) return;
                // Stored before delivery, so a value emitted from inside the callback is compared
                // with this one. The input 1, 1, 2, 1 comes out as 1, 2, 1.
                last = value;
                onNext(value);
            });
    });
}

template <ObservableType S>
Observable<ObservedValue<S>> Skip(const std::shared_ptr<S>& source, std::size_t count) {
    using T = ObservedValue<S>;
    return MakeObservable<T>(
        [source = detail::RequireSource(source), count](std::function<void(const T&)> onNext) {
            // With count 2, the values 5, 6, 7 leave only 7. Over a reactive property, the current
            // value sent on subscribing uses up one of the count.
            return source->Subscribe([left = count, onNext = std::move(onNext)](const T& value) mutable {
                if (left > 0) {
                    --left;
                    return;
                }
                onNext(value);
            });
        });
}

template <ObservableType S>
Observable<ObservedValue<S>> StartWith(const std::shared_ptr<S>& source, ObservedValue<S> value) {
    using T = ObservedValue<S>;
    return MakeObservable<T>([source = detail::RequireSource(source),
                              value = std::move(value)](std::function<void(const T&)> onNext) {
        // Must come before the subscription: a source that emits while being subscribed would
        // otherwise get ahead of this value, and onNext is moved away right after.
        onNext(value);
        return source->Subscribe(std::move(onNext));
    });
}

// Emits (previous, current) from the second value on.
template <class T>
struct Pair {
    T Previous;
    T Current;
    bool operator==(const Pair&) const = default;
};

template <ObservableType S>
Observable<Pair<ObservedValue<S>>> Pairwise(const std::shared_ptr<S>& source) {
    using T = ObservedValue<S>;
    return MakeObservable<Pair<T>>(
        [source = detail::RequireSource(source)](std::function<void(const Pair<T>&)> onNext) {
            return source->Subscribe(
                [previous = std::optional<T>(), onNext = std::move(onNext)](const T& value) mutable {
                    if (!previous) {
                        previous = value;
                        return;
                    }
                    // The exchange returns the old value while storing the new one, so 10, 20, 30
                    // gives (10, 20) and then (20, 30).
                    Pair<T> pair{std::exchange(*previous, value), value};
                    onNext(pair);
                });
        });
}

namespace detail {

// For operators that end their own subscription. The source may emit while still inside Subscribe,
// before its handle exists, so the end is remembered and applied once the handle arrives.
template <class T>
struct EndingSubscription {
    explicit EndingSubscription(std::function<void(const T&)> onNext) : OnNext(std::move(onNext)) {}

    void Attach(DisposablePtr subscription) {
        if (Ended)
            subscription->Dispose();
        else
            Subscription = std::move(subscription);
    }

    void End() {
        Ended = true;
        // The handle is cleared before Dispose, so a repeated or nested End finds null. Clearing
        // it also breaks the ownership loop in which the source's callback holds this state and
        // the state holds the handle.
        if (auto subscription = std::exchange(Subscription, nullptr)) subscription->Dispose();
    }

    std::function<void(const T&)> OnNext;
    DisposablePtr Subscription;
    bool Ended = false;
};

}  // namespace detail

// Emits the first `count` values, then leaves the source.
template <ObservableType S>
Observable<ObservedValue<S>> Take(const std::shared_ptr<S>& source, std::size_t count) {
    using T = ObservedValue<S>;
    return MakeObservable<T>([source = detail::RequireSource(source),
                              count](std::function<void(const T&)> onNext) -> DisposablePtr {
        if (count == 0) return Disposable::Empty();
        auto state = std::make_shared<detail::EndingSubscription<T>>(std::move(onNext));
        state->Attach(source->Subscribe([state, left = count](const T& value) mutable {
            // A source may go on emitting inside Subscribe, before there is a handle to dispose.
            // Without this check left would wrap below zero and those values would pass.
            if (state->Ended) return;
            // End before delivering, so a nested emission from the callback is not let through.
            if (--left == 0) state->End();
            state->OnNext(value);
        }));
        return Disposable::Create([state] { state->End(); });
    });
}

template <ObservableType S>
Observable<ObservedValue<S>> First(const std::shared_ptr<S>& source) {
    // Over a reactive property this gives the current value: it arrives inside Subscribe, End sets
    // the flag, and Attach then disposes the handle.
    return Take(source, 1);
}

// Forwards the source until `other` emits anything.
template <ObservableType S, ObservableType O>
Observable<ObservedValue<S>> TakeUntil(const std::shared_ptr<S>& source, const std::shared_ptr<O>& other) {
    using T = ObservedValue<S>;
    using Signal = ObservedValue<O>;
    struct State {
        explicit State(std::function<void(const T&)> onNext) : Forward(std::move(onNext)) {}
        detail::EndingSubscription<T> Forward;
        detail::EndingSubscription<Signal> Stop{nullptr};
        // Runs for the signal and for the subscriber's own dispose, so either way both sources are
        // left.
        void End() {
            Forward.End();
            Stop.End();
        }
    };
    return MakeObservable<T>(
        [source = detail::RequireSource(source), other = detail::RequireSource(other, "other")](
            std::function<void(const T&)> onNext) -> DisposablePtr {
            auto state = std::make_shared<State>(std::move(onNext));
            // The signal is subscribed first, so one that emits at once, such as a reactive
            // property, ends the result before the source is subscribed.
            state->Stop.Attach(other->Subscribe([state](const Signal&) { state->End(); }));
            if (state->Stop.Ended) return Disposable::Empty();
            state->Forward.Attach(source->Subscribe([state](const T& value) {
                if (!state->Forward.Ended) state->Forward.OnNext(value);
            }));
            return Disposable::Create([state] { state->End(); });
        });
}

}  // namespace engine::rx
