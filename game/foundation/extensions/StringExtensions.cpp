/*
 * Text helpers for the logging code: blank checks on UTF-8 text and rich-text colour tags. The
 * blank check decodes one code point at a time and stops at the first that is malformed or not
 * white space. For tags, a text is hashed to a colour, the colour becomes six hex digits, and
 * those go into the opening tag.
 */
#include "game/foundation/extensions/StringExtensions.h"

#include <algorithm>
#include <cmath>

#include "game/foundation/logging/CryptographyExtensions.h"

namespace qf::StringExtensions {

namespace {

bool IsWhiteSpace(char32_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    switch (c) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return false;
    }
}

// Decodes one code point at `index` and advances past it; false for malformed input.
bool DecodeUtf8(std::string_view text, std::size_t& index, char32_t& codePoint) {
    // Reads text[index] unchecked, so the caller must pass an index below the size.
    const auto lead = static_cast<unsigned char>(text[index]);
    int continuation = 0;
    if (lead < 0x80) {
        codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        codePoint = lead & 0x1F;
        continuation = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        codePoint = lead & 0x0F;
        continuation = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        codePoint = lead & 0x07;
        continuation = 3;
    } else {
        return false;
    }
    // Rejects a sequence cut off by the end of the text: a three-byte lead at index 4 of a 6-byte
    // text needs index 6.
    if (index + continuation >= text.size()) return false;
    for (int i = 1; i <= continuation; ++i) {
        const auto next = static_cast<unsigned char>(text[index + i]);
        if ((next & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C2 A0 starts as 2 and becomes 2 * 64 + 32 = 160,
        // the no-break space.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The index moves only on success, so a caller that kept looping after a false result would
    // never advance.
    index += continuation + 1;
    return true;
}

int ToByte(float channel) {
    // NaN would pass through clamp unchanged, and converting it to int is undefined.
    if (std::isnan(channel)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Returns the text's own bytes, one element per byte; nothing is digested or shortened.
std::vector<std::uint8_t> GetHash(std::string_view text) { return {text.begin(), text.end()}; }

bool IsNullOrEmpty(std::string_view text) { return text.empty(); }

bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }

bool IsNullOrWhitespace(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        char32_t codePoint = 0;
        if (!DecodeUtf8(text, index, codePoint) || !IsWhiteSpace(codePoint)) return false;
    }
    // An empty text skips the loop and counts as blank.
    return true;
}

bool IsNullOrWhitespace(const char* text) {
    return text == nullptr || IsNullOrWhitespace(std::string_view(text));
}

Color ToColorHash(std::string_view text) {
    const auto digest = CryptographyExtensions::Get().ComputeHash(text);
    // Dividing by 255 maps a byte to 0..1, and ToByte's rounding gives the same byte back when the
    // colour is printed.
    return {digest[0] / 255.0f, digest[1] / 255.0f, digest[2] / 255.0f, 1.0f};
}

std::string ToHexRgb(const Color& color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(6);
    for (float channel : {color.r, color.g, color.b}) {
        const int value = ToByte(channel);
        // High digit first: a channel of 1.0 is 255 and gives "FF", 0.2 is 51 and gives "33".
        hex.push_back(kHex[value >> 4]);
        hex.push_back(kHex[value & 0x0F]);
    }
    return hex;
}

std::string ToHexColorTag(const Color& color) { return "<color=#" + ToHexRgb(color) + ">"; }

std::string Colorize(std::string_view text, std::string_view hexColor) {
    std::string result;
    // 17 is the fixed markup: 8 characters of "<color=#", 1 of ">" and 8 of "</color>".
    result.reserve(text.size() + hexColor.size() + 17);
    result.append("<color=#").append(hexColor).append(">").append(text).append(GetClosingColorTag());
    return result;
}

std::string Colorize(std::string_view text, const Color& color) { return Colorize(text, ToHexRgb(color)); }

std::string GetClosingColorTag() { return "</color>"; }

}  // namespace qf::StringExtensions
