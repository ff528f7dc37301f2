/*
 * Opaque colours, written as 8-bit channel values divided by 255 to give the range 0 to 1.
 */
#pragma once

#include "game/foundation/Color.h"

// The user interface's shared colours.
namespace qf::Colors {

inline constexpr Color HighLightCloudSave{255 / 255.0f, 99 / 255.0f, 0 / 255.0f, 255 / 255.0f};
inline constexpr Color DisableButton{160 / 255.0f, 160 / 255.0f, 160 / 255.0f, 255 / 255.0f};
inline constexpr Color AdBackgroundColor{77 / 255.0f, 134 / 255.0f, 188 / 255.0f, 255 / 255.0f};
// Equal to HighLightCloudSave but separate, so either can change alone.
inline constexpr Color PowerUpBackgroundColor{255 / 255.0f, 99 / 255.0f, 0 / 255.0f, 255 / 255.0f};

}  // namespace qf::Colors
