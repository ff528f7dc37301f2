#include "engine/device/ForcedCrash.h"

#include <csignal>
#include <cstdlib>
#include <exception>

namespace engine::device {

void ForceCrash(ForcedCrashCategory category) {
    switch (category) {
        case ForcedCrashCategory::AccessViolation:
            std::raise(SIGSEGV);
            break;
        case ForcedCrashCategory::FatalError:
            std::terminate();
        case ForcedCrashCategory::Abort:
            break;
    }
    std::abort();
}

}  // namespace engine::device
