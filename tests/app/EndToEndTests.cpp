#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

struct GameRun {
    int exitCode = -1;
    std::string output;
};

// The game binary run headless in folders of the test's own; the files it writes are the result.
class EndToEndTest : public ::testing::Test {
  protected:
    EndToEndTest() {
        std::string pattern = (fs::temp_directory_path() / "qf-e2e-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
    }
    ~EndToEndTest() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path Data() const { return root / "data"; }
    fs::path Backend() const { return root / "shared-backend"; }

    GameRun Game(const std::vector<std::string>& arguments, const std::string& environment = "") {
        std::string command = environment + " " + Quoted(QF_GAME_BINARY) + " --headless --data-dir " +
                              Quoted(Data().string()) + " --backend-dir " + Quoted(Backend().string());
        for (const auto& argument : arguments) command += " " + argument;
        const fs::path output = root / "output.txt";
        command += " > " + Quoted(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(output).value_or("")};
    }

    nlohmann::json Preferences() const {
        auto text = ReadText(Data() / "preferences.json");
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }

    int StartUpTimesRecorded() const {
        std::istringstream lines(ReadText(Backend() / "analytics.jsonl").value_or(""));
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && nlohmann::json::parse(line).value("call", "") == "StartUpLoadingTime")
                ++count;
        }
        return count;
    }

    fs::path root;
};

TEST_F(EndToEndTest, WithoutAutoplayAFreshInstallWaitsOnConsentAndWritesNoSavegame) {
    const GameRun run = Game({"--frames", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(Data() / "savegame.json"));
    EXPECT_FALSE(fs::exists(Data() / "savegame_backup.json"));
    EXPECT_FALSE(Preferences()["int"].contains("Gdpr.Accepted"));
    EXPECT_EQ(StartUpTimesRecorded(), 0);
}

TEST_F(EndToEndTest, AutoplayAcceptsConsentAndTheNextStartGoesStraightToTheMainScene) {
    const GameRun first = Game({"--frames", "300", "--autoplay"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Preferences()["int"]["Gdpr.Accepted"], 1);
    const auto main = ReadText(Data() / "savegame.json");
    ASSERT_TRUE(main);
    EXPECT_EQ(ReadText(Data() / "savegame_backup.json"), main);
    EXPECT_EQ(nlohmann::json::parse(*main)["Id"], Preferences()["string"]["UserInfo.Id"]);
    EXPECT_EQ(StartUpTimesRecorded(), 1);
    EXPECT_TRUE(fs::exists(Backend() / "backend.jsonl"));
    EXPECT_FALSE(fs::exists(Data() / "backend"));

    // No bot this time: only a start without the consent panel reaches the main scene.
    const GameRun second = Game({"--frames", "120"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(StartUpTimesRecorded(), 2);
    EXPECT_EQ(nlohmann::json::parse(*ReadText(Data() / "savegame.json"))["Id"],
              nlohmann::json::parse(*main)["Id"]);
}

TEST_F(EndToEndTest, AnUnavailableBackendIsReportedWithItsStatusAndTheGameGoesOn) {
    WriteText(Backend() / "script.json", R"({"backend": {"dependencyStatus": "UnavailableUpdateRequired"}})");
    const GameRun run = Game({"--frames", "300", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Could not resolve all Firebase dependencies"));
    EXPECT_THAT(run.output, HasSubstr("DependencyStatus: UnavailableUpdateRequired"));
    EXPECT_EQ(StartUpTimesRecorded(), 1);
}

TEST_F(EndToEndTest, AFailingStartUpEndsTheRunWithTheErrorAndANonZeroExit) {
    const fs::path content = root / "content";
    fs::copy(fs::path(QF_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    WriteText(content / "config" / "EnergyConfig.json", R"({"_maxEnergy": "five"})");
    const GameRun run = Game({"--frames", "300", "--autoplay"}, "QF_CONTENT_DIR=" + Quoted(content.string()));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.output, HasSubstr("config/EnergyConfig.json: /_maxEnergy: must be a whole number"));
    EXPECT_THAT(run.output, HasSubstr("The start-up failed"));
    EXPECT_FALSE(fs::exists(Data() / "savegame.json"));
}

}  // namespace
