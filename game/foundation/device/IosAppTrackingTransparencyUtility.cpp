/*
 * Gives the start-up request an empty body, so it returns at once.
 */
#include "game/foundation/device/IosAppTrackingTransparencyUtility.h"

namespace qf {

void IosAppTrackingTransparencyUtility::TryGetAuthorization() {}

}  // namespace qf
