#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Phase.h"
#include "engine/rx/Disposable.h"

namespace engine::loop {

// Ordered hook lists, one per phase. A hook disposed while its phase runs does not run again, even
// later in the same pass; a hook added while its phase runs starts with the next pass. Running
// allocates nothing: the lists are walked by index and only compacted after the pass.
class HandlerRegistry : public std::enable_shared_from_this<HandlerRegistry> {
  public:
    rx::DisposablePtr Add(Phase phase, int order, std::function<void()> handler);

    // A throwing hook is reported through onError and the pass goes on.
    void Run(Phase phase, const std::function<void(std::exception_ptr)>& onError);

    std::size_t Count(Phase phase) const;

  private:
    struct Entry {
        int order;
        std::uint64_t id;
        std::function<void()> handler;
        bool active = true;
    };

    struct List {
        std::vector<Entry> entries;
        std::vector<Entry> added;
        int depth = 0;
        bool removed = false;
    };

    static void Insert(std::vector<Entry>& entries, Entry entry);
    void Remove(Phase phase, std::uint64_t id);
    void Settle(List& list);

    std::array<List, kPhaseCount> _lists;
    std::uint64_t _nextId = 1;
};

}  // namespace engine::loop
