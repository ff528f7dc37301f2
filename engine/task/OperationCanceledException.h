#pragma once

#include <exception>

namespace engine::task {

// Thrown at an await point whose token was cancelled; a task that ends with it reads as cancelled,
// not faulted, and is never reported as an unobserved error.
class OperationCanceledException : public std::exception {
  public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

}  // namespace engine::task
