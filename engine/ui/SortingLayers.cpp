/*
 * Keeps one process-wide list of layer names in which the index is the id. Configure builds a
 * whole new list on the side and assigns it last, so a throw leaves the old ids in force. NameToId
 * looks a name up and may append it, while IdToName and Count only read.
 */
#include "engine/ui/SortingLayers.h"

#include <algorithm>
#include <stdexcept>

namespace engine::ui {

namespace {

std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}

}  // namespace

void SortingLayers::Configure(const std::vector<std::string>& namesAfterDefault) {
    std::vector<std::string> names{"Default"};
    for (const std::string& name : namesAfterDefault) {
        if (name == "Default" || std::find(names.begin(), names.end(), name) != names.end())
            throw std::invalid_argument("Sorting layer \"" + name + "\" is listed twice");
        names.push_back(name);
    }
    // Layers asked for before configuration keep existing, after the configured ones.
    for (const std::string& seen : Names()) {
        if (std::find(names.begin(), names.end(), seen) == names.end()) names.push_back(seen);
    }
    Names() = std::move(names);
}

int SortingLayers::NameToId(std::string_view name) {
    auto& names = Names();
    auto found = std::find(names.begin(), names.end(), name);
    // Appending leaves the existing ids alone: with "Default" and "Hud" in the list, asking for
    // "Popup" returns 2.
    if (found == names.end()) {
        names.emplace_back(name);
        return static_cast<int>(names.size()) - 1;
    }
    return static_cast<int>(found - names.begin());
}

std::string SortingLayers::IdToName(int id) {
    const auto& names = Names();
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(id)]
                                                          : std::string();
}

int SortingLayers::Count() { return static_cast<int>(Names().size()); }

}  // namespace engine::ui
