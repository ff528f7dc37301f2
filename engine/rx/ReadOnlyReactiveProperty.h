#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"

namespace engine::rx {

// Hands out a property without its setter: the view cannot be cast back to the writable type.
template <class T>
class ReadOnlyView final : public IReadOnlyReactiveProperty<T> {
  public:
    explicit ReadOnlyView(std::shared_ptr<IReadOnlyReactiveProperty<T>> property)
        : _property(std::move(property)) {}

    const T& Value() const override { return _property->Value(); }
    DisposablePtr Subscribe(std::function<void(const T&)> onNext) override {
        return _property->Subscribe(std::move(onNext));
    }

  private:
    std::shared_ptr<IReadOnlyReactiveProperty<T>> _property;
};

// A property fed by a stream: it subscribes at construction, keeps the last value and tells its own
// subscribers only about changes. Disposing it (or destroying it) leaves the source.
template <class T>
class DerivedReactiveProperty final : public IReadOnlyReactiveProperty<T>, public IDisposable {
  public:
    DerivedReactiveProperty(const Observable<T>& source, T initial) : _property(std::move(initial)) {
        _sourceSubscription = source->Subscribe([this](const T& value) { _property.Set(value); });
    }
    ~DerivedReactiveProperty() override { Dispose(); }

    DerivedReactiveProperty(const DerivedReactiveProperty&) = delete;
    DerivedReactiveProperty& operator=(const DerivedReactiveProperty&) = delete;

    const T& Value() const override { return _property.Value(); }
    DisposablePtr Subscribe(std::function<void(const T&)> onNext) override {
        return _property.Subscribe(std::move(onNext));
    }

    void Dispose() override {
        if (auto subscription = std::exchange(_sourceSubscription, nullptr)) subscription->Dispose();
        _property.Dispose();
    }

  private:
    ReactiveProperty<T> _property;
    DisposablePtr _sourceSubscription;
};

template <class P>
auto ToReadOnly(const std::shared_ptr<P>& property) {
    using T = std::remove_cvref_t<decltype(property->Value())>;
    return ReadOnlyReactiveProperty<T>(std::make_shared<ReadOnlyView<T>>(property));
}

template <class T>
std::shared_ptr<DerivedReactiveProperty<T>> ToReadOnlyReactiveProperty(const Observable<T>& source,
                                                                       T initial = T{}) {
    return std::make_shared<DerivedReactiveProperty<T>>(source, std::move(initial));
}

}  // namespace engine::rx
