#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ObserverList.h"

namespace engine::rx {

// A value with change notification. Setting an equal value does nothing; a new subscriber hears the
// current value first. Subscribers receive a reference to the stored value, so after a nested Set from
// inside a callback the remaining subscribers see the newest value rather than a stale one.
template <class T>
class ReactiveProperty : public IReadOnlyReactiveProperty<T>, public IDisposable {
  public:
    explicit ReactiveProperty(T initial = T{})
        : _value(std::move(initial)), _observers(std::make_shared<detail::ObserverList<T>>()) {}
    ~ReactiveProperty() override { ReleaseObservers(); }

    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const override { return _value; }

    void Set(const T& value) {
        if (_value == value) return;
        SetValue(value);
        Notify();
    }

    void SetValueAndForceNotify(const T& value) {
        SetValue(value);
        Notify();
    }

    DisposablePtr Subscribe(std::function<void(const T&)> onNext) override {
        if (!_observers) return Disposable::Empty();
        auto observers = _observers;
        auto node = observers->Add(std::move(onNext));
        observers->EmitTo(*node, _value);
        return node;
    }

    bool HasObservers() const { return _observers && _observers->HasObservers(); }

    bool IsDisposed() const { return !_observers; }

    // Drops the subscribers; the value stays readable and settable.
    void Dispose() override { ReleaseObservers(); }

  protected:
    // The store step of Set: wrappers over saved fields write the field first, then call this.
    virtual void SetValue(const T& value) { _value = value; }

  private:
    void Notify() {
        if (_observers) _observers->Emit(_value);
    }

    void ReleaseObservers() {
        if (_observers) detail::ObserverList<T>::Release(std::move(_observers));
    }

    T _value;
    std::shared_ptr<detail::ObserverList<T>> _observers;
};

}  // namespace engine::rx

#include "engine/rx/ReadOnlyReactiveProperty.h"
