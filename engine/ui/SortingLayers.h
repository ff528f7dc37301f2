#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// Named sorting layers for canvases. A layer's id is its position in the order, and later
// layers draw over earlier ones; "Default" is always id 0. A name nobody configured is added at
// the end the first time it is asked for, so ids stay stable for the process. Main thread only.
class SortingLayers {
  public:
    // Puts these names after "Default", in this order. Meant for start-up: ids handed out
    // before may change (names seen before and not listed go after the listed ones).
    static void Configure(const std::vector<std::string>& namesAfterDefault);
    static int NameToId(std::string_view name);
    // Empty for an id never handed out.
    static std::string IdToName(int id);
    static int Count();
};

}  // namespace engine::ui
