/*
 * Fixes the answer at build time: QF_DEVELOPMENT_BUILD selects which return is compiled.
 */
#include "game/foundation/device/EnvironmentProvider.h"

namespace qf {

bool EnvironmentProvider::IsDebugBuild() const {
#ifdef QF_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace qf
