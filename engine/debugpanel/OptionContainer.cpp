/*
 * Holds the options in the order they were added and raises the version with each real change.
 */
#include "engine/debugpanel/OptionContainer.h"

#include <algorithm>
#include <stdexcept>

namespace engine::debugpanel {

void OptionContainer::Add(std::shared_ptr<DebugOption> option) {
    if (!option) throw std::invalid_argument("option");
    _options.push_back(std::move(option));
    ++_version;
}

bool OptionContainer::Remove(const std::shared_ptr<DebugOption>& option) {
    // Matches by pointer, and an option added twice loses just its first entry per call.
    auto found = std::find(_options.begin(), _options.end(), option);
    if (found == _options.end()) return false;
    _options.erase(found);
    ++_version;
    return true;
}

void OptionContainer::Clear() {
    if (_options.empty()) return;
    _options.clear();
    ++_version;
}

}  // namespace engine::debugpanel
