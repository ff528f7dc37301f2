#pragma once

#include <cstddef>
#include <type_traits>

namespace qf {

// The same values as the engine's log types.
enum class LogKind : int {
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

// The object a log entry is about. Our console has no inspector to point at, so it only
// travels with the entry. Not constructible from char pointers, so a description literal
// can never bind to it by accident.
class LogContext {
  public:
    LogContext() = default;
    LogContext(std::nullptr_t) {}
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) LogContext(const T* object) : _object(object) {}

    const void* Object() const { return _object; }

  private:
    const void* _object = nullptr;
};

#ifdef DEBUG
inline constexpr bool kDebugLogging = true;
#else
inline constexpr bool kDebugLogging = false;
#endif

}  // namespace qf
