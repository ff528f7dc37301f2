/*
 * Keeps each phase's hooks sorted by order and runs them, while letting hooks add and remove
 * hooks, themselves included. During a pass the entry vector keeps its size: additions wait in a
 * second list and removals only clear a flag. When the outermost pass of a phase ends, Settle
 * applies both.
 */
#include "engine/loop/HandlerRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine::loop {

namespace {

std::size_t Index(Phase phase) {
    const auto index = static_cast<std::size_t>(phase);
    if (index >= static_cast<std::size_t>(kPhaseCount)) throw std::out_of_range("phase");
    return index;
}

}  // namespace

rx::DisposablePtr HandlerRegistry::Add(Phase phase, int order, std::function<void()> handler) {
    if (!handler) throw std::invalid_argument("handler");
    List& list = _lists[Index(phase)];
    const std::uint64_t id = _nextId++;
    Entry entry{order, id, std::move(handler)};
    // Inserting now could reallocate the vector and move the handler that is executing.
    if (list.depth > 0) {
        list.added.push_back(std::move(entry));
    } else {
        Insert(list.entries, std::move(entry));
    }
    // Holds the registry weakly, so disposing after its destruction does nothing. The registry
    // must be owned by a shared_ptr for this handle to work.
    return rx::Disposable::Create([weak = weak_from_this(), phase, id] {
        if (auto registry = weak.lock()) registry->Remove(phase, id);
    });
}

void HandlerRegistry::Insert(std::vector<Entry>& entries, Entry entry) {
    // upper_bound places a new entry behind its equals: adding 0 to -1000, 0, 1000 puts it at
    // index 2.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.order,
                               [](int order, const Entry& e) { return order < e.order; });
    entries.insert(at, std::move(entry));
}

void HandlerRegistry::Run(Phase phase, const std::function<void(std::exception_ptr)>& onError) {
    List& list = _lists[Index(phase)];
    // Counts nested passes, since a hook may run its own phase again; only the outermost pass
    // settles the list.
    ++list.depth;
    // Nothing is inserted into `entries` during the pass, so indices stay valid.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        Entry& entry = list.entries[i];
        if (!entry.active) continue;
        try {
            entry.handler();
        } catch (...) {
            onError(std::current_exception());
        }
    }
    if (--list.depth == 0) Settle(list);
}

void HandlerRegistry::Remove(Phase phase, std::uint64_t id) {
    List& list = _lists[Index(phase)];
    auto matches = [id](const Entry& entry) { return entry.id == id; };
    // A hook added during the pass may be removed before it ever reached `entries`.
    if (auto it = std::find_if(list.added.begin(), list.added.end(), matches); it != list.added.end()) {
        Entry gone = std::move(*it);
        list.added.erase(it);
        return;
    }
    auto it = std::find_if(list.entries.begin(), list.entries.end(), matches);
    if (it == list.entries.end() || !it->active) return;
    if (list.depth > 0) {
        // The hook may be removing itself, so its function object must outlive the call; Settle
        // destroys it later.
        it->active = false;
        list.removed = true;
        return;
    }
    // Destroyed after the erase: its captures may add or remove hooks.
    Entry gone = std::move(*it);
    list.entries.erase(it);
}

void HandlerRegistry::Settle(List& list) {
    // Declared first so that it is destroyed last: captures released here may call Add or Remove,
    // and by then both lists are consistent.
    std::vector<Entry> gone;
    if (list.removed) {
        list.removed = false;
        auto kept = std::stable_partition(list.entries.begin(), list.entries.end(),
                                          [](const Entry& entry) { return entry.active; });
        gone.assign(std::make_move_iterator(kept), std::make_move_iterator(list.entries.end()));
        list.entries.erase(kept, list.entries.end());
    }
    if (!list.added.empty()) {
        std::vector<Entry> added = std::move(list.added);
        list.added.clear();
        for (auto& entry : added) Insert(list.entries, std::move(entry));
    }
}

std::size_t HandlerRegistry::Count(Phase phase) const {
    const List& list = _lists[Index(phase)];
    // Waiting additions count already, flagged removals no longer.
    std::size_t active = list.added.size();
    for (const auto& entry : list.entries) active += entry.active ? 1 : 0;
    return active;
}

}  // namespace engine::loop
