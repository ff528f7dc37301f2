/*
 * Names an ad result as text; a number outside the enum gives "Unknown".
 */
#include "game/ads/AdResult.h"

namespace qf {

std::string_view ToString(AdResult result) {
    switch (result) {
        case AdResult::Success:
            return "Success";
        case AdResult::Failed:
            return "Failed";
    }
    return "Unknown";
}

}  // namespace qf
