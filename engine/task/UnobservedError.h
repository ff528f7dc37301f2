#pragma once

#include <exception>
#include <functional>

namespace engine::task {

// Where errors go that no one observed: faults of forgotten or dropped tasks, failures inside frame
// hooks. The default prints to stderr; the game routes it to its logger.
void SetUnobservedErrorHandler(std::function<void(std::exception_ptr)> handler);

// Passes an error to the handler. A throwing handler is ignored: there is no one left to tell.
void ReportUnobservedError(std::exception_ptr error) noexcept;

}  // namespace engine::task
