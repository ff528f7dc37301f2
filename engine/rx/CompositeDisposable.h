#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine::rx {

// Owns a group of disposables and ends them together, in the order they were added.
class CompositeDisposable : public IDisposable {
  public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override = default;

    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    // After Dispose the item is disposed at once, so late subscriptions cannot leak.
    void Add(DisposablePtr item) {
        if (!item) throw std::invalid_argument("item");
        if (_disposed) {
            item->Dispose();
            return;
        }
        _items.push_back(std::move(item));
    }

    // Removes and disposes the item; false when it is not a member.
    bool Remove(const DisposablePtr& item) {
        auto found = std::find(_items.begin(), _items.end(), item);
        if (found == _items.end()) return false;
        DisposablePtr removed = std::move(*found);
        _items.erase(found);
        removed->Dispose();
        return true;
    }

    // Disposes the members but stays usable.
    void Clear() { DisposeAll(std::exchange(_items, {})); }

    void Dispose() override {
        if (_disposed) return;
        _disposed = true;
        DisposeAll(std::exchange(_items, {}));
    }

    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

  private:
    // The members are detached first: one that adds to or clears this composite while being disposed
    // sees a consistent state. A throwing member does not stop the rest.
    static void DisposeAll(std::vector<DisposablePtr> items) {
        std::exception_ptr firstError;
        for (auto& item : items) {
            try {
                item->Dispose();
            } catch (...) {
                if (!firstError) firstError = std::current_exception();
            }
        }
        if (firstError) std::rethrow_exception(firstError);
    }

    std::vector<DisposablePtr> _items;
    bool _disposed = false;
};

}  // namespace engine::rx
