/*
 * Fills buffers from OpenSSL, with the standard library's random device as fallback, and builds
 * hexadecimal strings on top of that.
 */
#include "engine/device/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <random>

#include "engine/device/Console.h"

namespace engine::device {

void SecureRandomBytes(std::span<unsigned char> out) {
    size_t done = 0;
    while (done < out.size()) {
        // RAND_bytes takes its length as an int, so larger buffers are filled in pieces.
        const size_t chunk = std::min<size_t>(out.size() - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) break;
        done += chunk;
    }
    if (done == out.size()) return;
    Console::Warning("Secure random source failed; falling back to std::random_device.");
    std::random_device device;
    // Starts at done, keeping the pieces OpenSSL has already delivered.
    for (size_t i = done; i < out.size(); ++i) out[i] = static_cast<unsigned char>(device() & 0xFF);
}

std::string RandomHexString(size_t byteCount) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string bytes(byteCount, '\0');
    SecureRandomBytes({reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()});
    std::string hex;
    hex.reserve(byteCount * 2);
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up would give a negative index without this cast.
        // The high half goes first: 0x3F becomes "3f".
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace engine::device
