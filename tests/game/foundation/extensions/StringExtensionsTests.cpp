/*
 * Tests the text helpers for blank checks, colour tags, colours derived from text, and hash bytes.
 * Mostly each test feeds literal input and compares exact output; the digest test computes its
 * expected value with OpenSSL instead.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "game/foundation/extensions/StringExtensions.h"

namespace qf {
namespace {

using namespace StringExtensions;

// Empty text and null count as white space too, while malformed UTF-8 does not.
TEST(StringExtensionsTest, WhiteSpaceFollowsTheUnicodeRule) {
    struct Case {
        std::string text;
        bool whitespace;
    };
    const Case cases[] = {
        {"", true},
        {" ", true},
        {"\t\n\v\f\r", true},
        {"\xC2\x85", true},       // next line
        {"\xC2\xA0", true},       // no-break space
        {"\xE2\x80\x83", true},   // em space
        {"\xE2\x80\xA8", true},   // line separator
        {"\xE3\x80\x80 ", true},  // ideographic space
        {"\xE2\x80\x8B", false},  // zero-width space is not white space
        {" a ", false},
        {"\x85", false},  // a lone continuation byte
        {"\xC2", false},  // cut-off sequence
        {std::string("\0", 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(IsNullOrWhitespace(c.text), c.whitespace);
        EXPECT_EQ(IsNullOrEmpty(c.text), c.text.empty());
    }
    // The cast selects the pointer overload, which must accept null.
    EXPECT_TRUE(IsNullOrWhitespace(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsNullOrEmpty(" "));
}

// Channels are clamped to 0..1, scaled by 255 and rounded: 0.25 gives 63.75, so 64 or 40 in hex,
// and 0.5 gives 127.5, so 128 or 80. Alpha leaves no trace in the tag.
TEST(StringExtensionsTest, HexColourTagClampsAndRounds) {
    struct Case {
        Color color;
        std::string tag;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "<color=#FF0000>"},
        {{0, 1, 0.2f, 0}, "<color=#00FF33>"},
        {{2, -1, 0.25f, 1}, "<color=#FF0040>"},
        {{0.5f, 0.5f, 0.5f, 1}, "<color=#808080>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(ToHexColorTag(c.color), c.tag);
    }
}

TEST(StringExtensionsTest, ColorizeWrapsTextInColourTags) {
    // The hex form is passed without its leading hash sign, which the helper adds.
    EXPECT_EQ(Colorize("Coins", "FFD700"), "<color=#FFD700>Coins</color>");
    EXPECT_EQ(Colorize("Coins", Color(0, 0, 1, 1)), "<color=#0000FF>Coins</color>");
    EXPECT_EQ(GetClosingColorTag(), "</color>");
}

TEST(StringExtensionsTest, ColourHashIsTheDigestOfTheText) {
    const std::string text = "Player";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);

    const Color color = ToColorHash(text);

    // The first three digest bytes become red, green and blue, each divided by 255, and alpha is
    // fixed at 1. Equal text therefore gives an equal colour on each call.
    EXPECT_FLOAT_EQ(color.r, digest[0] / 255.0f);
    EXPECT_FLOAT_EQ(color.g, digest[1] / 255.0f);
    EXPECT_FLOAT_EQ(color.b, digest[2] / 255.0f);
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_EQ(ToColorHash(text), color);
}

TEST(StringExtensionsTest, HashBytesAreTheUtf8Bytes) {
    // The accented letter takes two bytes in UTF-8, so two characters give three bytes. This
    // relies on the literal being compiled as UTF-8.
    EXPECT_EQ(GetHash("Aé"), (std::vector<std::uint8_t>{0x41, 0xC3, 0xA9}));
}

}  // namespace
}  // namespace qf
