/*
 * Wraps OpenSSL for two uses: MD5 digests through one shared, locked context, and sign-in nonces.
 * A raw nonce comes from GenerateRandomString, and GenerateSHA256NonceFromRawNonce turns such a
 * text into its hashed form without using the MD5 context. OpenSSL failures surface as
 * std::runtime_error.
 */
#include "game/foundation/logging/CryptographyExtensions.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace qf {

namespace {

// 25 upper-case letters: the sign-in nonce alphabet has no W.
constexpr std::string_view kNonceAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
// 10 digits, 25 upper-case letters, 26 lower-case letters and 3 marks; the build stops if an edit
// drops or adds a symbol.
static_assert(kNonceAlphabet.size() == 64);

constexpr int kNonceBatch = 16;

}  // namespace

Md5::Md5() : _context(EVP_MD_CTX_new()) {
    if (_context == nullptr) throw std::runtime_error("Cannot create an MD5 context");
}

Md5::~Md5() { EVP_MD_CTX_free(_context); }

Md5::Digest Md5::ComputeHash(std::string_view bytes) {
    Digest digest{};
    // Init, update and final work on the same context, so the lock must span all three or two
    // callers would mix their bytes.
    std::lock_guard lock(_mutex);
    unsigned int length = 0;
    // Initialising again on each call clears what the previous digest left, which is what lets one
    // context be reused.
    if (EVP_DigestInit_ex(_context, EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(_context, bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(_context, digest.data(), &length) != 1 || length != digest.size()) {
        throw std::runtime_error("MD5 digest failed");
    }
    return digest;
}

Md5& CryptographyExtensions::Get() { return Instance()->_md5; }

std::string CryptographyExtensions::GenerateRandomString(int length) {
    if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
    std::string result;
    result.reserve(static_cast<std::size_t>(length));
    unsigned char batch[kNonceBatch];
    while (result.size() < static_cast<std::size_t>(length)) {
        // About a quarter of the bytes are below 64, so a batch yields around 4 symbols and a
        // length of 32 takes about 8 batches.
        if (RAND_bytes(batch, kNonceBatch) != 1) throw std::runtime_error("Secure random generator failed");
        for (unsigned char byte : batch) {
            // The last batch usually holds more usable bytes than needed; the rest are dropped.
            if (result.size() == static_cast<std::size_t>(length)) break;
            // Skipping bytes of 64 and above keeps the symbols uniform.
            if (byte < kNonceAlphabet.size()) result.push_back(kNonceAlphabet[byte]);
        }
    }
    return result;
}

std::string CryptographyExtensions::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 digest failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Two digits per byte: the 32-byte digest becomes 64 characters.
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

}  // namespace qf
