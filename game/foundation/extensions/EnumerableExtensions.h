#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/foundation/Random.h"

// Sequence helpers over any input range. Results are materialised in a std::vector: the
// callers enumerate them once, right away.
//
// "Null" elements are those of pointer, smart-pointer and std::optional element types that
// hold nothing; other element types have none.
namespace qf::EnumerableExtensions {

namespace detail {

template <class T>
bool IsNull(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value == nullptr;
    } else if constexpr (requires {
                             typename T::element_type;
                             value == nullptr;
                         }) {
        return value == nullptr;
    } else if constexpr (requires { value.has_value(); }) {
        return !value.has_value();
    } else {
        return false;
    }
}

template <class R>
using Element = std::ranges::range_value_t<R>;

[[noreturn]] inline void ThrowNoElements() { throw std::logic_error("Sequence contains no elements"); }

}  // namespace detail

// The elements in an order given by one random key per element: `random->Next()`, or the
// shared random's Value() when no source is given. Equal keys keep source order.
template <std::ranges::input_range R>
std::vector<detail::Element<R>> Shuffle(R&& source, Random* random = nullptr) {
    std::vector<std::pair<double, detail::Element<R>>> keyed;
    for (auto&& element : source) {
        const double key = random != nullptr ? random->Next() : Random::Shared().Value();
        keyed.emplace_back(key, element);
    }
    std::ranges::stable_sort(keyed, std::less<>{}, &std::pair<double, detail::Element<R>>::first);
    std::vector<detail::Element<R>> result;
    result.reserve(keyed.size());
    for (auto& entry : keyed) result.push_back(std::move(entry.second));
    return result;
}

// Multiset difference: `first` without as many occurrences of each element as `second`
// holds, in the order of `first`. `equal` compares non-null elements; nulls match nulls.
// Once an element's occurrences in `second` are used up, later equal elements of `first`
// are all kept.
template <std::ranges::input_range R1, std::ranges::input_range R2, class Equal = std::equal_to<>>
std::vector<detail::Element<R1>> SubtractElements(R1&& first, R2&& second, Equal equal = {}) {
    using T = detail::Element<R1>;
    struct Entry {
        T element;
        std::ptrdiff_t count;
    };
    std::vector<Entry> counts;
    std::ptrdiff_t nullCount = 0;
    for (auto&& element : second) {
        if (detail::IsNull(element)) {
            ++nullCount;
            continue;
        }
        auto found = std::ranges::find_if(counts, [&](const Entry& e) { return equal(e.element, element); });
        if (found == counts.end()) {
            counts.push_back({T(element), 1});
        } else {
            ++found->count;
        }
    }

    std::vector<T> result;
    for (auto&& element : first) {
        if (detail::IsNull(element)) {
            if (--nullCount < 0) result.push_back(element);
            continue;
        }
        auto found = std::ranges::find_if(counts, [&](const Entry& e) { return equal(e.element, element); });
        if (found == counts.end()) {
            result.push_back(element);
        } else if (found->count > 0) {
            --found->count;
        } else {
            counts.erase(found);
            result.push_back(element);
        }
    }
    return result;
}

namespace detail {
// Walks the sequence once, keeping the element whose key `replaces(bestKey, key)` prefers.
template <class R, class Selector, class Replaces>
Element<R> SelectByKey(R&& source, Selector& selector, Replaces replaces) {
    auto it = std::ranges::begin(source);
    const auto end = std::ranges::end(source);
    if (it == end) ThrowNoElements();
    Element<R> best = *it;
    auto bestKey = std::invoke(selector, best);
    for (++it; it != end; ++it) {
        auto key = std::invoke(selector, *it);
        if (replaces(bestKey, key)) {
            best = *it;
            bestKey = std::move(key);
        }
    }
    return best;
}
}  // namespace detail

// The element with the smallest key; ties keep the earlier one. `less` orders keys.
template <std::ranges::input_range R, class Selector, class Less = std::less<>>
detail::Element<R> MinBy(R&& source, Selector selector, Less less = {}) {
    return detail::SelectByKey(source, selector,
                               [&](const auto& best, const auto& key) { return less(key, best); });
}

// The element with the smallest key; ties keep the later one.
template <std::ranges::input_range R, class Selector>
detail::Element<R> MinObj(R&& source, Selector selector) {
    return detail::SelectByKey(source, selector,
                               [](const auto& best, const auto& key) { return !(best < key); });
}

// The element with the largest key; ties keep the later one.
template <std::ranges::input_range R, class Selector>
detail::Element<R> MaxObj(R&& source, Selector selector) {
    return detail::SelectByKey(source, selector,
                               [](const auto& best, const auto& key) { return best <= key; });
}

// Consecutive groups of `chunkSize` elements, the last one shorter. A size of 0 throws
// std::invalid_argument.
template <std::ranges::input_range R>
std::vector<std::vector<detail::Element<R>>> ChunkBy(R&& source, int chunkSize) {
    if (chunkSize == 0) throw std::invalid_argument("Attempted to divide by zero.");
    std::vector<std::vector<detail::Element<R>>> groups;
    std::ptrdiff_t index = 0;
    std::optional<std::ptrdiff_t> currentKey;
    for (auto&& element : source) {
        const std::ptrdiff_t key = index++ / chunkSize;
        if (key != currentKey) {
            groups.emplace_back();
            currentKey = key;
        }
        groups.back().push_back(element);
    }
    return groups;
}

// A uniformly chosen value of a map (any range of key-value pairs), by position in its
// enumeration order. One entry is returned without a draw; an empty map throws
// std::out_of_range.
template <std::ranges::forward_range Map>
auto RandomElement(const Map& map, Random* random = nullptr)
    -> std::remove_cvref_t<decltype(std::ranges::begin(map)->second)> {
    const auto count = std::ranges::distance(map);
    if (count == 0) throw std::out_of_range("List needs at least one entry to call Random()");
    if (count == 1) return std::ranges::begin(map)->second;
    Random& source = random != nullptr ? *random : Random::Shared();
    const int index = source.Range(0, static_cast<int>(count));
    return std::ranges::next(std::ranges::begin(map), index)->second;
}

// Position of the first element equal to `elementToFind`, or -1.
template <std::ranges::input_range R, class T>
int IndexOf(R&& self, const T& elementToFind) {
    int index = 0;
    for (auto&& element : self) {
        if (element == elementToFind) return index;
        ++index;
    }
    return -1;
}

}  // namespace qf::EnumerableExtensions
