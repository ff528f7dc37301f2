#pragma once

#include <string>
#include <string_view>

namespace engine::device {

// A new random (version 4) GUID as 36 lower-case characters, 8-4-4-4-12.
std::string NewGuidString();

// True for the 36-character 8-4-4-4-12 hexadecimal form, either letter case.
bool IsGuidString(std::string_view text);

}  // namespace engine::device
