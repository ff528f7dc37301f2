#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"

namespace engine::rx {

// Answers "which T does this stream carry" for any class deriving from IObservable<T>, so operators
// accept subjects and properties as they are held, without a cast to Observable<T>.
namespace detail {
template <class T>
T ObservedValueProbe(const IObservable<T>*);
}  // namespace detail

template <class S>
concept ObservableType = requires(S* source) {
    detail::ObservedValueProbe(source);
};

template <ObservableType S>
using ObservedValue = decltype(detail::ObservedValueProbe(std::declval<S*>()));

// A stream defined by what happens on each subscription: operators and factories are built on it.
template <class T>
class AnonymousObservable final : public IObservable<T> {
  public:
    using SubscribeFunction = std::function<DisposablePtr(std::function<void(const T&)>)>;

    explicit AnonymousObservable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

    DisposablePtr Subscribe(std::function<void(const T&)> onNext) override {
        if (!onNext) throw std::invalid_argument("onNext");
        return _subscribe(std::move(onNext));
    }

  private:
    SubscribeFunction _subscribe;
};

template <class T, class SubscribeFunction>
Observable<T> MakeObservable(SubscribeFunction&& subscribe) {
    return std::make_shared<AnonymousObservable<T>>(std::forward<SubscribeFunction>(subscribe));
}

// Gives `value` to each subscriber at once.
template <class T>
Observable<T> Return(T value) {
    return MakeObservable<T>([value = std::move(value)](std::function<void(const T&)> onNext) {
        onNext(value);
        return Disposable::Empty();
    });
}

template <class T>
Observable<T> Never() {
    return MakeObservable<T>([](const std::function<void(const T&)>&) { return Disposable::Empty(); });
}

namespace detail {
template <class S>
Observable<ObservedValue<S>> RequireSource(const std::shared_ptr<S>& source, const char* name = "source") {
    if (!source) throw std::invalid_argument(name);
    return source;
}
}  // namespace detail

}  // namespace engine::rx
