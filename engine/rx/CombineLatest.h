/*
 * Merges several streams into one that carries a combination of their latest values. One form
 * takes two to four sources of possibly different types and a selector; the other takes a list of
 * sources of one type and passes on a vector. Both reject null sources when the stream is built,
 * not on subscription. Each subscription then gets its own state, shared by the handlers of all
 * its sources, with a count of the sources that have yet to publish. The state has no lock, so
 * values for one subscription must not arrive on several threads at once.
 */
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/AnonymousObservable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"

// Publishes only once every source has published, then on every value of any source, combining the
// latest value of each.
namespace engine::rx {

namespace detail {

// Holds the slots of one subscription. _missing equals the number of empty slots, and slots are
// never emptied again, so once it reaches zero it stays there.
template <class R, class Selector, class... Ts>
class CombineLatestState {
  public:
    CombineLatestState(Selector selector, std::function<void(const R&)> onNext)
        : _selector(std::move(selector)), _onNext(std::move(onNext)) {}

    template <std::size_t I, class V>
    void OnValue(const V& value) {
        // The slot is picked by position, not by type, so two sources carrying the same type stay
        // apart.
        auto& slot = std::get<I>(_latest);
        // Only a source's first value lowers the count. If source 0 publishes 1 and then 2,
        // _missing goes from 2 to 1 and stays there; when source 1 publishes 10, the selector runs
        // for the first time, with (2, 10). The 1 is never seen.
        if (slot) {
            *slot = value;
        } else {
            slot.emplace(value);
            --_missing;
        }
        if (_missing > 0) return;
        // Dereferencing is valid here because a zero count means every slot is filled.
        _onNext(std::apply([this](const auto&... latest) { return _selector(*latest...); }, _latest));
    }

  private:
    Selector _selector;
    std::function<void(const R&)> _onNext;
    std::tuple<std::optional<Ts>...> _latest;
    std::size_t _missing = sizeof...(Ts);
};

// R is the selector's result with references and const removed, so a selector that returns a
// reference still publishes through a stream of plain values.
template <class Selector, class... Ts>
auto CombineLatestOf(Selector selector, Observable<Ts>... sources) {
    using R = std::decay_t<std::invoke_result_t<Selector&, const Ts&...>>;
    using State = CombineLatestState<R, Selector, Ts...>;
    if (((!sources) || ...)) throw std::invalid_argument("sources");
    return MakeObservable<R>(
        [selector = std::move(selector),
         sources = std::make_tuple(std::move(sources)...)](std::function<void(const R&)> onNext) {
            // The selector is copied for each subscription, so state it holds by value is not
            // shared between subscribers.
            auto state = std::make_shared<State>(selector, std::move(onNext));
            // Sources are subscribed in argument order. If they publish during Subscribe, the
            // first result can reach onNext while the last one is being subscribed, before the
            // caller holds the returned disposable.
            auto subscriptions = std::make_shared<CompositeDisposable>();
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (subscriptions->Add(std::get<I>(sources)->Subscribe(
                     [state](const Ts& value) { state->template OnValue<I>(value); })),
                 ...);
            }
            (std::index_sequence_for<Ts...>{});
            return DisposablePtr(subscriptions);
        });
}

}  // namespace detail

template <ObservableType A, ObservableType B, class Selector>
requires std::invocable < Selector&, const ObservedValue<A>
&, const ObservedValue<B>& >
       auto CombineLatest(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b, Selector selector) {
    // The conversion to the interface pointer lets subjects and properties be passed as they are
    // held. A null pointer stays null and is rejected in CombineLatestOf.
    return detail::CombineLatestOf(std::move(selector), Observable<ObservedValue<A>>(a),
                                   Observable<ObservedValue<B>>(b));
}

template <ObservableType A, ObservableType B, ObservableType C, class Selector>
requires std::invocable < Selector&, const ObservedValue<A>
&, const ObservedValue<B>&,
    const ObservedValue<C>& > auto CombineLatest(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b,
                                                 const std::shared_ptr<C>& c, Selector selector) {
    // The selector receives its arguments in the order a, b, c, whichever source has just
    // published.
    return detail::CombineLatestOf(std::move(selector), Observable<ObservedValue<A>>(a),
                                   Observable<ObservedValue<B>>(b), Observable<ObservedValue<C>>(c));
}

template <ObservableType A, ObservableType B, ObservableType C, ObservableType D, class Selector>
requires std::invocable < Selector&, const ObservedValue<A>
&, const ObservedValue<B>&, const ObservedValue<C>&,
    const ObservedValue<D>& > auto CombineLatest(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b,
                                                 const std::shared_ptr<C>& c, const std::shared_ptr<D>& d,
                                                 Selector selector) {
    return detail::CombineLatestOf(std::move(selector), Observable<ObservedValue<A>>(a),
                                   Observable<ObservedValue<B>>(b), Observable<ObservedValue<C>>(c),
                                   Observable<ObservedValue<D>>(d));
}

// The list form hands out the latest values in source order. The vector is kept and updated in place,
// so publishing does not allocate; copy it to keep it. With no sources it never publishes.
template <class T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
    for (const auto& source : sources)
        if (!source) throw std::invalid_argument("sources");
    // Works in two phases. While Missing is above zero, values wait in Pending, whose optionals
    // spare T a default constructor. When the last source publishes, they move to Latest at the
    // same indices, and from then on Latest is overwritten in place.
    struct State {
        std::function<void(const std::vector<T>&)> OnNext;
        std::vector<std::optional<T>> Pending;
        std::vector<T> Latest;
        std::size_t Missing = 0;

        void OnValue(std::size_t index, const T& value) {
            if (Missing > 0) {
                auto& slot = Pending[index];
                // A source that repeats itself before the others have published replaces its value
                // without being counted twice.
                if (!slot) --Missing;
                slot = value;
                if (Missing > 0) return;
                Latest.reserve(Pending.size());
                for (auto& pending : Pending) Latest.push_back(std::move(*pending));
                // Pending is not read again, since Missing stays zero and later values take the
                // other branch.
                Pending.clear();
            } else {
                Latest[index] = value;
            }
            OnNext(Latest);
        }
    };
    return MakeObservable<std::vector<T>>(
        [sources = std::move(sources)](std::function<void(const std::vector<T>&)> onNext) -> DisposablePtr {
            if (sources.empty()) return Disposable::Empty();
            auto state = std::make_shared<State>();
            state->OnNext = std::move(onNext);
            state->Pending.resize(sources.size());
            // The count and the slots have to be ready before the first Subscribe, because a
            // source may publish from inside it. With Missing still at zero, OnValue would index
            // into the empty Latest.
            state->Missing = sources.size();
            auto subscriptions = std::make_shared<CompositeDisposable>();
            for (std::size_t i = 0; i < sources.size(); ++i)
                subscriptions->Add(
                    sources[i]->Subscribe([state, i](const T& value) { state->OnValue(i, value); }));
            return subscriptions;
        });
}

}  // namespace engine::rx
