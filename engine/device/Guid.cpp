/*
 * Makes random GUID text from 16 random bytes and checks the shape of GUID text. The check looks
 * at length, dashes and hex digits only, so it also accepts GUIDs of other versions.
 */
#include "engine/device/Guid.h"

#include <array>

#include "engine/device/SecureRandom.h"

namespace engine::device {

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

constexpr bool IsDashPosition(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

std::string NewGuidString() {
    std::array<unsigned char, 16> bytes{};
    SecureRandomBytes(bytes);
    // A byte 0xAB here becomes 0x4B, so the first digit of the third group is 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Two digits per byte put these dashes at characters 8, 13, 18 and 23, the places
        // IsDashPosition checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

bool IsGuidString(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsDashPosition(i) ? text[i] != '-' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

}  // namespace engine::device
