#pragma once

#include <stdexcept>
#include <string>

namespace qf {

// A transaction that must not be applied: a non-positive amount, an item nobody can process.
class TransactionException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kAmountNotPositive = "Amount has to be greater than zero.";

}  // namespace qf
