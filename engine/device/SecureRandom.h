#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace engine::device {

// Fills the buffer from the system's secure random source (OpenSSL). Should that ever fail, the
// bytes come from std::random_device and a warning is logged: identifiers must still differ.
void SecureRandomBytes(std::span<unsigned char> out);

// byteCount random bytes as 2 * byteCount lower-case hexadecimal digits.
std::string RandomHexString(size_t byteCount);

}  // namespace engine::device
