/*
 * Keeps an ordered map and announces its changes through two subjects, one for entries added and
 * one for entries removed. Changes go through Add, Remove and Clear, and Clear is built on Remove,
 * so it raises the same events. Readers are given the interface, which has no way to change the
 * map. Dispose ends both event streams but leaves the entries where they are.
 */
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace qf {

template <class K, class V>
struct DictionaryAddEvent {
    K Key;
    V Value;
};

template <class K, class V>
struct DictionaryRemoveEvent {
    K Key;
    V Value;
};

// A map whose adds and removes can be watched. Keys are kept in order.
template <class K, class V>
class IReadOnlyReactiveDictionary {
  public:
    virtual ~IReadOnlyReactiveDictionary() = default;

    virtual std::size_t Count() const = 0;
    virtual bool ContainsKey(const K& key) const = 0;
    // Null when the key is absent.
    virtual const V* Find(const K& key) const = 0;
    // A live reference, not a snapshot. Removing the entry an iterator stands on invalidates that
    // iterator, so collect the keys first and remove them afterwards.
    virtual const std::map<K, V>& Items() const = 0;
    // Each event is raised after the map has changed.
    virtual engine::rx::Observable<DictionaryAddEvent<K, V>> ObserveAdd() const = 0;
    virtual engine::rx::Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() const = 0;
};

template <class K, class V>
class ReactiveDictionary final : public IReadOnlyReactiveDictionary<K, V>, public engine::rx::IDisposable {
  public:
    std::size_t Count() const override { return _items.size(); }
    bool ContainsKey(const K& key) const override { return _items.count(key) != 0; }
    // The pointer leads into the map's own node: it survives changes to other keys but dangles
    // once this key is removed.
    const V* Find(const K& key) const override {
        const auto found = _items.find(key);
        return found == _items.end() ? nullptr : &found->second;
    }
    const std::map<K, V>& Items() const override { return _items; }
    engine::rx::Observable<DictionaryAddEvent<K, V>> ObserveAdd() const override { return _added; }
    engine::rx::Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() const override { return _removed; }

    // Throws std::invalid_argument for a key that is already present.
    void Add(const K& key, V value) {
        // emplace leaves an existing entry as it is, so a duplicate key throws with the old value
        // kept and no event raised.
        const auto [at, inserted] = _items.emplace(key, std::move(value));
        if (!inserted) throw std::invalid_argument("An item with the same key has already been added");
        // The value was moved into the map, so it is read back from there. The event is built
        // before a subscriber runs and does not depend on the entry still being present.
        _added->OnNext({key, at->second});
    }

    bool Remove(const K& key) {
        const auto found = _items.find(key);
        if (found == _items.end()) return false;
        // The event takes the key and value before erase destroys the node. Clear passes a
        // reference to the key inside that very node, so `key` must not be used after the erase.
        DictionaryRemoveEvent<K, V> removed{found->first, std::move(found->second)};
        _items.erase(found);
        _removed->OnNext(removed);
        return true;
    }

    // Removes every entry, one event each, in key order.
    void Clear() {
        while (!_items.empty()) Remove(_items.begin()->first);
    }

    void Dispose() override {
        _added->Dispose();
        _removed->Dispose();
    }

  private:
    std::map<K, V> _items;
    std::shared_ptr<engine::rx::Subject<DictionaryAddEvent<K, V>>> _added =
        std::make_shared<engine::rx::Subject<DictionaryAddEvent<K, V>>>();
    std::shared_ptr<engine::rx::Subject<DictionaryRemoveEvent<K, V>>> _removed =
        std::make_shared<engine::rx::Subject<DictionaryRemoveEvent<K, V>>>();
};

}  // namespace qf
