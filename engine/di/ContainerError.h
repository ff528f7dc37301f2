#pragma once

#include <stdexcept>

namespace engine::di {

// A composition mistake: a missing or ambiguous binding, a cycle, a misused binder.
class ContainerError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace engine::di
