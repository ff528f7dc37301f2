/*
 * Checks that the debug savegame list is read from JSON in file order and that broken input ends
 * in a ContentError naming the file and the faulty member. Each test writes its text to a real
 * file in a temporary folder and loads that file, passing the name for error messages separately.
 * One test body serves the whole table of broken inputs.
 */
#include "game/debug/savegames/DebugSavegameConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/ContentError.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace qf {
namespace {

using ::testing::HasSubstr;

// The problem is a piece of text the error must contain, not the full message.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* problem;
};

class DebugSavegameConfigTest : public ::testing::TestWithParam<BrokenCase> {
  protected:
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::filesystem::path Write(const std::string& text) {
        const auto file = folder.Path() / "DebugSavegameConfig.json";
        std::ofstream(file) << text;
        return file;
    }

    engine::services::testing::TemporaryFolder folder;
};

TEST_F(DebugSavegameConfigTest, KeepsTheAuthoredOrder) {
    auto config = DebugSavegameConfig::Load(
        Write(R"({"_savegames": [{"_name": "B", "_savegame": "{}"}, {"_name": "A", "_savegame": "[]"}]})"),
        "cfg");
    ASSERT_EQ(config->Savegames().size(), 2u);
    EXPECT_EQ(config->Savegames()[0].Name(), "B");
    EXPECT_EQ(config->Savegames()[1].Savegame(), "[]");
}

TEST_P(DebugSavegameConfigTest, NamesTheFileAndTheMemberThatIsWrong) {
    try {
        DebugSavegameConfig::Load(Write(GetParam().text), "config/DebugSavegameConfig.json");
        FAIL() << "loaded";
    } catch (const engine::scene::ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("config/DebugSavegameConfig.json"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().problem));
    }
}

// The names become part of the test names, where GoogleTest needs them unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Broken, DebugSavegameConfigTest,
    ::testing::Values(BrokenCase{"missingList", "{}", "/_savegames"},
                      BrokenCase{"notAList", R"({"_savegames": 3})", "must be a list"},
                      BrokenCase{"strayMember", R"({"_savegames": [], "_x": 1})", "/_x"},
                      BrokenCase{"savegameNotText", R"({"_savegames": [{"_name": "A", "_savegame": {}}]})",
                                 "/_savegames/0"},
                      BrokenCase{"noName", R"({"_savegames": [{"_savegame": ""}]})", "_name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf
