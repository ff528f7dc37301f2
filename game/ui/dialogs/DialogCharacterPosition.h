#pragma once

namespace qf {

// The side the speaking character stands on.
enum class DialogCharacterPosition : int { Right = 0, Left = 1 };

}  // namespace qf
