/*
 * Gives an ad availability state its printable name; with no default label in the switch,
 * compilers can warn about a forgotten state.
 */
#include "game/ads/VideoAdState.h"

namespace qf {

std::string_view ToString(VideoAdState state) {
    switch (state) {
        case VideoAdState::Available:
            return "Available";
        case VideoAdState::Loading:
            return "Loading";
        case VideoAdState::NotAvailable:
            return "NotAvailable";
        case VideoAdState::NoInternet:
            return "NoInternet";
    }
    return "Unknown";
}

}  // namespace qf
