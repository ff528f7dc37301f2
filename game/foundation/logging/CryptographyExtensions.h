#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "game/foundation/SingletonBase.h"

struct evp_md_ctx_st;

namespace qf {

// One reusable MD5 context. Shared by every caller, so digests are serialised.
class Md5 {
  public:
    using Digest = std::array<std::uint8_t, 16>;

    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    Digest ComputeHash(std::string_view bytes);

  private:
    std::mutex _mutex;
    evp_md_ctx_st* _context;
};

class CryptographyExtensions : public SingletonBase<CryptographyExtensions> {
    friend class SingletonBase<CryptographyExtensions>;

  public:
    // The shared MD5 instance behind the tag colours.
    static Md5& Get();

    // `length` symbols from the nonce alphabet, drawn from the secure generator.
    // Throws std::invalid_argument for a length of 0 or less.
    static std::string GenerateRandomString(int length);
    // Lower-case hexadecimal SHA-256 of the text's bytes.
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

  private:
    CryptographyExtensions() = default;

    Md5 _md5;
};

}  // namespace qf
