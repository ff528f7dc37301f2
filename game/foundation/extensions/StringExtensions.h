#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/Color.h"

// Texts are UTF-8. An empty text stands for a missing one; the `const char*` overloads
// also accept a null pointer.
namespace qf::StringExtensions {

std::vector<std::uint8_t> GetHash(std::string_view text);

bool IsNullOrEmpty(std::string_view text);
bool IsNullOrEmpty(const char* text);
// White space by the Unicode rule (ASCII controls 9-13, space, NEL, no-break space and
// the Unicode space and separator characters). Malformed UTF-8 is not white space.
bool IsNullOrWhitespace(std::string_view text);
bool IsNullOrWhitespace(const char* text);

// A colour that stays the same for the same text in every run: the first three MD5 bytes.
Color ToColorHash(std::string_view text);
// "<color=#RRGGBB>"
std::string ToHexColorTag(const Color& color);
std::string Colorize(std::string_view text, std::string_view hexColor);
std::string Colorize(std::string_view text, const Color& color);
std::string GetClosingColorTag();

// Six upper-case hexadecimal digits of the colour's red, green and blue.
std::string ToHexRgb(const Color& color);

}  // namespace qf::StringExtensions
