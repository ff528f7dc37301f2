/*
 * Checks a set of named secrets. Resolve replaces a value that is exactly one known ${NAME}
 * placeholder and returns other text unchanged, while Load fills the set from a JSON file and
 * reports entries it can't use.
 */
#include <gtest/gtest.h>

#include "engine/device/Console.h"
#include "engine/services/LocalSecrets.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::TemporaryFolder;

TEST(LocalSecretsTest, ResolvesOnlyWholeKnownPlaceholders) {
    LocalSecrets secrets(std::map<std::string, std::string, std::less<>>{{"TOKEN", "real-token"}});
    struct Case {
        const char* value;
        const char* expected;
    };
    // The placeholder must be the whole value, so "prefix ${TOKEN}" stays as it is. Nested braces
    // are not resolved from the inside out.
    const Case cases[] = {
        {"${TOKEN}", "real-token"},
        {"${UNKNOWN}", "${UNKNOWN}"},
        {"prefix ${TOKEN}", "prefix ${TOKEN}"},
        {"${TOKEN", "${TOKEN"},
        {"${}", "${}"},
        {"${${TOKEN}}", "${${TOKEN}}"},
        {"TOKEN", "TOKEN"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(secrets.Resolve(c.value), c.expected) << c.value;
}

TEST(LocalSecretsTest, LoadKeepsTextValuesAndReportsTheRest) {
    TemporaryFolder folder;
    const auto file = folder.Path() / LocalSecrets::FileName;
    // The file does not exist yet, and Load still returns a usable, empty set.
    EXPECT_EQ(LocalSecrets::Load(file).Get("A"), std::nullopt);

    folder.Write(LocalSecrets::FileName, R"({"A": "one", "B": 2})");
    device::ScopedConsoleCapture console;
    auto secrets = LocalSecrets::Load(file);
    EXPECT_EQ(secrets.Get("A"), "one");
    // One bad entry is left out without losing the good one beside it.
    EXPECT_EQ(secrets.Get("B"), std::nullopt);
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"/B", "expected text"}));

    folder.Write(LocalSecrets::FileName, "[1]");
    EXPECT_EQ(LocalSecrets::Load(file).Get("A"), std::nullopt);
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"no secrets are used"}));
}

}  // namespace
}  // namespace engine::services
