#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine::rx::detail {

template <class T>
class ObserverList;

// One subscription: the handle the subscriber keeps and the entry the list calls. It only holds a weak
// link to its list, so it may outlive the subject that made it.
template <class T>
class ObserverNode final : public IDisposable {
  public:
    ObserverNode(std::function<void(const T&)> onNext, std::weak_ptr<ObserverList<T>> owner)
        : _onNext(std::move(onNext)), _owner(std::move(owner)) {}

    void Dispose() override {
        if (!_active) return;
        _active = false;
        if (auto owner = _owner.lock()) {
            owner->OnNodeDisposed();
            return;
        }
        // Swap out before destroying: the callback's captures may own this very node.
        std::function<void(const T&)> released;
        released.swap(_onNext);
    }

  private:
    friend class ObserverList<T>;

    std::function<void(const T&)> _onNext;
    std::weak_ptr<ObserverList<T>> _owner;
    bool _active = true;
};

// The subscriber list behind subjects and reactive properties. Emission walks the list by index with a
// depth counter instead of copying it, so emitting allocates nothing; entries that leave during an
// emission are only marked and are removed once the outermost emission ends.
template <class T>
class ObserverList final : public std::enable_shared_from_this<ObserverList<T>> {
  public:
    using Callback = std::function<void(const T&)>;

    std::shared_ptr<ObserverNode<T>> Add(Callback onNext) {
        if (!onNext) throw std::invalid_argument("onNext");
        auto node = std::make_shared<ObserverNode<T>>(std::move(onNext), this->weak_from_this());
        _nodes.push_back(node);
        ++_activeCount;
        return node;
    }

    // Subscribers added during the emission are past `count` and do not hear this value.
    void Emit(const T& value) {
        const std::size_t count = _nodes.size();
        DepthScope scope(*this);
        for (std::size_t i = 0; i < count; ++i) {
            ObserverNode<T>* node = _nodes[i].get();
            if (node->_active) node->_onNext(value);
        }
    }

    void EmitTo(ObserverNode<T>& node, const T& value) {
        DepthScope scope(*this);
        if (node._active) node._onNext(value);
    }

    bool HasObservers() const { return _activeCount > 0; }

    // The owner is going away. The list stays alive until a running emission has unwound.
    static void Release(std::shared_ptr<ObserverList> list) {
        ObserverList& self = *list;
        for (auto& node : self._nodes) node->_active = false;
        self._activeCount = 0;
        self._compactPending = true;
        self._keepAlive = std::move(list);
        if (self._depth == 0) self.EndEmission();
    }

    void OnNodeDisposed() {
        --_activeCount;
        _compactPending = true;
        if (_depth == 0) EndEmission();
    }

  private:
    struct DepthScope {
        explicit DepthScope(ObserverList& list) : _list(list) { ++_list._depth; }
        ~DepthScope() {
            if (--_list._depth == 0 && (_list._compactPending || _list._keepAlive)) _list.EndEmission();
        }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;
        ObserverList& _list;
    };

    void EndEmission() {
        while (_compactPending) {
            _compactPending = false;
            // Destroying a callback may run arbitrary code (captured subscriptions, even a nested
            // emission), so the list is made consistent first and counts as emitting meanwhile.
            ++_depth;
            auto firstRemoved = std::stable_partition(_nodes.begin(), _nodes.end(),
                                                      [](const auto& node) { return node->_active; });
            std::vector<std::shared_ptr<ObserverNode<T>>> removed(std::make_move_iterator(firstRemoved),
                                                                  std::make_move_iterator(_nodes.end()));
            _nodes.erase(firstRemoved, _nodes.end());
            for (auto& node : removed) {
                Callback released;
                released.swap(node->_onNext);
            }
            removed.clear();
            --_depth;
        }
        if (_keepAlive) {
            auto self = std::move(_keepAlive);
            // `self` may be the last owner: nothing touches this list after it goes.
        }
    }

    std::vector<std::shared_ptr<ObserverNode<T>>> _nodes;
    std::size_t _activeCount = 0;
    int _depth = 0;
    bool _compactPending = false;
    std::shared_ptr<ObserverList> _keepAlive;
};

}  // namespace engine::rx::detail
