/*
 * Names the debug override states and converts an override into the ad state it pins.
 */
#include "game/ads/CheatVideoAdState.h"

namespace qf {

std::string_view ToString(CheatVideoAdState state) {
    switch (state) {
        case CheatVideoAdState::Default:
            return "Default";
        case CheatVideoAdState::Available:
            return "Available";
        case CheatVideoAdState::Loading:
            return "Loading";
        case CheatVideoAdState::NotAvailable:
            return "NotAvailable";
        case CheatVideoAdState::NoInternet:
            return "NoInternet";
    }
    return "Unknown";
}

// Converts case by case instead of casting the number, because Default is -1 and no VideoAdState
// has that value: Loading (1) gives Loading, Default gives nullopt.
std::optional<VideoAdState> ToVideoAdState(CheatVideoAdState state) {
    switch (state) {
        case CheatVideoAdState::Available:
            return VideoAdState::Available;
        case CheatVideoAdState::Loading:
            return VideoAdState::Loading;
        case CheatVideoAdState::NotAvailable:
            return VideoAdState::NotAvailable;
        case CheatVideoAdState::NoInternet:
            return VideoAdState::NoInternet;
        // Listed without a default label, so compilers can warn about a state added later.
        case CheatVideoAdState::Default:
            break;
    }
    return std::nullopt;
}

}  // namespace qf
