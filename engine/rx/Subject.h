#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace engine::rx {

// A hot stream: every value passed to OnNext goes to the current subscribers, in subscription order.
// Subscribers may subscribe, unsubscribe or emit again from inside a callback.
template <class T>
class Subject : public IObservable<T>, public IDisposable {
  public:
    Subject() : _observers(std::make_shared<detail::ObserverList<T>>()) {}
    ~Subject() override { Dispose(); }

    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        if (_observers) _observers->Emit(value);
    }

    DisposablePtr Subscribe(std::function<void(const T&)> onNext) override {
        if (!_observers) return Disposable::Empty();
        return _observers->Add(std::move(onNext));
    }

    bool HasObservers() const { return _observers && _observers->HasObservers(); }

    bool IsDisposed() const { return !_observers; }

    void Dispose() override {
        if (_observers) detail::ObserverList<T>::Release(std::move(_observers));
    }

  private:
    std::shared_ptr<detail::ObserverList<T>> _observers;
};

}  // namespace engine::rx
