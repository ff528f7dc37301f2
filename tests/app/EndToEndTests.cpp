#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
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

    // `headlessFlag` false: without --headless, so only a missing display keeps the window shut.
    GameRun Game(const std::vector<std::string>& arguments, const std::string& environment = "",
                 bool headlessFlag = true) {
        std::string command = environment + " " + Quoted(QF_GAME_BINARY) +
                              (headlessFlag ? " --headless" : "") + " --data-dir " + Quoted(Data().string()) +
                              " --backend-dir " + Quoted(Backend().string());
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

// The lines the bot prints for its cleared levels, in order.
std::vector<std::string> ClearedLevelLines(const std::string& output) {
    static const std::regex cleared(
        R"(^level cleared in [0-9]+\.[0-9] s: [0-9]+ kills, [0-9]+ stealth hits, [0-9]+ damage taken$)");
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        if (std::regex_match(line, cleared)) lines.push_back(line);
    }
    return lines;
}

int Number(const std::string& line, const std::string& before) {
    const std::size_t at = line.find(before);
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + before.size()));
}

TEST_F(EndToEndTest, WithoutAutoplayAFreshInstallWaitsOnConsentAndWritesNoSavegame) {
    const GameRun run = Game({"--frames", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A counted run ends by itself: nothing to say about Ctrl-C.
    EXPECT_THAT(run.output, Not(HasSubstr("Ctrl-C")));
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
    // Not a terminal: tags read plainly, without markup or escapes.
    EXPECT_THAT(run.output, HasSubstr("[Error] [FirebaseService] "));
    EXPECT_THAT(run.output, Not(HasSubstr("<color=")));
    EXPECT_THAT(run.output, Not(HasSubstr("\x1b[")));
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

TEST_F(EndToEndTest, AFolderThatCannotBeUsedEndsTheRunWithOneErrorNamingIt) {
    struct Case {
        const char* name;
        fs::path blocked;
        std::string folderKind;
    };
    const Case cases[] = {{"data", Data(), "data"}, {"backend", Backend(), "backend"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "data");
        fs::remove_all(Backend());
        WriteText(c.blocked, "a file where the folder should be");
        const GameRun run = Game({"--frames", "30", "--autoplay"});
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, "[Error] The " + c.folderKind + " folder '" + c.blocked.string() +
                                  "' cannot be used: it exists but is not a folder.\n");
        EXPECT_FALSE(fs::exists(Data() / "savegame.json"));
    }
}

TEST_F(EndToEndTest, LeftoverTemporaryFilesOfOurOwnAreRemovedAtStartAndNothingElse) {
    const std::vector<std::string> ours = {".savegame.json.tmp-Ab12Cd", ".savegame_backup.json.tmp-000000",
                                           ".preferences.json.tmp-zZ9yY8", ".device_id.tmp-a1b2c3"};
    const std::vector<std::string> others = {"notes.txt", ".savegame.json.tmp-Ab12Cde",
                                             "savegame.json.tmp-Ab12Cd", ".mine.json.tmp-Ab12Cd"};
    for (const auto& name : ours) WriteText(Data() / name, "{\"Id\": \"torn");
    for (const auto& name : others) WriteText(Data() / name, "keep me");

    const GameRun run = Game({"--frames", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& name : ours) EXPECT_FALSE(fs::exists(Data() / name)) << name;
    for (const auto& name : others) EXPECT_EQ(ReadText(Data() / name), "keep me") << name;
    EXPECT_THAT(run.output, HasSubstr(".savegame.json.tmp-Ab12Cd, left behind by an interrupted write"));
}

// Seconds of a savegame time span ("hh:mm:ss" with an optional fraction).
double SpanSeconds(const std::string& span) {
    int hours = 0, minutes = 0;
    double seconds = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream(span) >> hours >> colon1 >> minutes >> colon2 >> seconds;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

TEST_F(EndToEndTest, HeadlessWithoutFramesKeepsToRealTimeSaysSoOnceAndEndsOnCtrlC) {
    constexpr double wallSeconds = 5;
    struct Case {
        bool headlessFlag;
        std::string notice;
    };
    const Case cases[] = {
        {true, "Quiet Floors runs headless; press Ctrl-C to end it."},
        {false, "No display was found, so Quiet Floors runs headless; press Ctrl-C to end it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headlessFlag ? "--headless" : "no display");
        fs::remove_all(Data());
        const GameRun run =
            Game({"--autoplay"}, "env -u DISPLAY -u WAYLAND_DISPLAY timeout --preserve-status -s INT 5",
                 c.headlessFlag);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::size_t first = run.output.find(c.notice);
        ASSERT_NE(first, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("press Ctrl-C", first + c.notice.size()), std::string::npos) << run.output;

        // The quit was saved; back to back, five seconds of frames would be far more game time.
        const auto main = ReadText(Data() / "savegame.json");
        ASSERT_TRUE(main) << run.output;
        const double played = SpanSeconds(nlohmann::json::parse(*main)["Metadata"]["TotalPlayTime"]);
        EXPECT_GT(played, 0.0);
        EXPECT_LE(played, wallSeconds + 0.5);
    }
}

// SLOW: 20000 frames of real play, about 2.5 minutes under the dev preset's sanitizers (10 s optimised).
TEST_F(EndToEndTest, AutoplayClearsTheLevelAtLeastTwiceRidingTheElevatorBetween) {
    const GameRun run = Game({"--frames", "20000", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> cleared = ClearedLevelLines(run.output);
    // Each clear after the first began on the floor the elevator ride reloaded.
    ASSERT_GE(cleared.size(), 2u) << run.output;
    for (const std::string& line : cleared) EXPECT_GT(Number(line, "s: "), 0) << line;

    const std::size_t summaryAt =
        run.output.find("autoplay: " + std::to_string(cleared.size()) + " levels cleared in ");
    ASSERT_NE(summaryAt, std::string::npos) << run.output;
    const std::string summary = run.output.substr(summaryAt, run.output.find('\n', summaryAt) - summaryAt);
    int kills = 0;
    for (const std::string& line : cleared) kills += Number(line, "s: ");
    EXPECT_EQ(Number(summary, "s: "), kills) << summary;
}

TEST_F(EndToEndTest, AutoplayThatCannotClearTheLevelSaysWhyAndExitsNonZero) {
    const fs::path content = root / "content";
    fs::copy(fs::path(QF_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    // Bullets that do no harm: the guards never fall, and once roused they shoot the player down.
    WriteText(
        content / "config" / "PlayerConfig.json",
        R"({"_rateOfFire": 0.25, "_lifeAmount": 5, "_defaultDamage": 0, "_stealthDamageMultiplier": 3})");
    const GameRun run =
        Game({"--frames", "20000", "--autoplay"}, "QF_CONTENT_DIR=" + Quoted(content.string()));
    EXPECT_NE(run.exitCode, 0) << run.output;
    // Every guard of the floor still stands.
    EXPECT_TRUE(std::regex_search(
        run.output, std::regex(R"(autoplay: the player died: ([0-9]+) of \1 enemies alive, player dead)")))
        << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("autoplay: 0 levels cleared in 0.0 s: 0 kills, 0 stealth hits, 0 damage taken"));
    EXPECT_TRUE(ClearedLevelLines(run.output).empty());
}

}  // namespace
