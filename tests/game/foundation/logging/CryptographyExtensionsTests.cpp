/*
 * Checks the MD5 digest, the SHA-256 hex string and the random nonces of CryptographyExtensions.
 * Hashes are compared with well-known vectors. Random output cannot be predicted, so those tests
 * look at length, alphabet, variety and the lengths that are refused.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "game/foundation/logging/CryptographyExtensions.h"

namespace qf {
namespace {

std::string Hex(const Md5::Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (auto byte : digest) {
        // The high nibble goes first, so byte 0xD4 becomes "d4", the digit order used by the
        // expected strings.
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

TEST(CryptographyExtensionsTest, DigestsMatchKnownVectors) {
    struct Case {
        std::string input;
        std::string md5;
        std::string sha256;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Hex(CryptographyExtensions::Get().ComputeHash(c.input)), c.md5);
        // The same input is hashed again because state left over from the first digest would alter
        // the second.
        EXPECT_EQ(Hex(CryptographyExtensions::Get().ComputeHash(c.input)), c.md5) << "shared context reused";
        EXPECT_EQ(CryptographyExtensions::GenerateSHA256NonceFromRawNonce(c.input), c.sha256);
    }
}

TEST(CryptographyExtensionsTest, RandomStringUsesTheNonceAlphabet) {
    // This set has 64 symbols: 10 digits, 25 capitals without 'W', 26 small letters and 3 marks.
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    std::set<char> seen;
    for (int length : {1, 15, 16, 17, 200}) {
        SCOPED_TRACE(length);
        const std::string nonce = CryptographyExtensions::GenerateRandomString(length);
        EXPECT_EQ(nonce.size(), static_cast<std::size_t>(length));
        EXPECT_EQ(nonce.find_first_not_of(alphabet), std::string::npos) << nonce;
        seen.insert(nonce.begin(), nonce.end());
    }
    EXPECT_EQ(seen.count('W'), 0u);
    // The five lengths add up to 249 characters, so 20 or fewer distinct symbols would point to a
    // stuck generator.
    EXPECT_GT(seen.size(), 20u) << "symbols should vary";
}

TEST(CryptographyExtensionsTest, RandomStringNeedsPositiveLength) {
    for (int length : {0, -1}) {
        SCOPED_TRACE(length);
        try {
            CryptographyExtensions::GenerateRandomString(length);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Expected nonce to have positive length");
        }
    }
}

}  // namespace
}  // namespace qf
