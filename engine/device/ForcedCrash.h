#pragma once

namespace engine::device {

// How a forced crash ends the process, so crash reporting can be tried with each kind.
enum class ForcedCrashCategory : int {
    AccessViolation = 0,  // a segmentation fault
    FatalError = 1,       // std::terminate, as an uncaught exception would
    Abort = 2,            // std::abort
};

// Ends the process at once; nothing is saved.
[[noreturn]] void ForceCrash(ForcedCrashCategory category);

}  // namespace engine::device
