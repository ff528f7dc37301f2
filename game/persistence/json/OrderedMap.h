#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qf {

// A map that iterates in insertion order, so saved maps come back out in the order they were
// filled and a save, load and save again writes the same text. Lookups are linear: saved maps
// hold a handful of entries. Keys must not be changed through iterators.
template <class K, class V>
class OrderedMap {
  public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) insert_or_assign(key, value);
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }
    void reserve(std::size_t count) { _entries.reserve(count); }

    iterator find(const K& key) {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // Appends a default value for a key that is not there yet.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        return _entries.emplace_back(key, V{}).second;
    }

    V& at(const K& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
        return it->second;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
        return it->second;
    }

    // A key that is there keeps its place and gets the new value.
    std::pair<iterator, bool> insert_or_assign(const K& key, V value) {
        auto it = find(key);
        if (it != end()) {
            it->second = std::move(value);
            return {it, false};
        }
        _entries.emplace_back(key, std::move(value));
        return {std::prev(_entries.end()), true};
    }

    // Leaves an existing entry as it is.
    std::pair<iterator, bool> try_emplace(const K& key, V value) {
        auto it = find(key);
        if (it != end()) return {it, false};
        _entries.emplace_back(key, std::move(value));
        return {std::prev(_entries.end()), true};
    }

    // The other entries keep their order.
    std::size_t erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        _entries.erase(it);
        return 1;
    }

    bool operator==(const OrderedMap&) const = default;

  private:
    std::vector<value_type> _entries;
};

}  // namespace qf
