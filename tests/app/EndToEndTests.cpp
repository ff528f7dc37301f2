#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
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
            if (!line.empty() && nlohmann::json::parse(line).value("event", "") == "startup_loading_time")
                ++count;
        }
        return count;
    }

    // The analytics events of that name the local backend recorded, in order.
    std::vector<nlohmann::json> AnalyticsEvents(const std::string& name) const {
        std::vector<nlohmann::json> events;
        std::istringstream lines(ReadText(Backend() / "analytics.jsonl").value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            auto event = nlohmann::json::parse(line);
            if (event.value("event", "") == name) events.push_back(std::move(event));
        }
        return events;
    }

    int AttributionCalls(const std::string& call) const {
        std::istringstream lines(ReadText(Backend() / "attribution.jsonl").value_or(""));
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && nlohmann::json::parse(line).value("call", "") == call) ++count;
        }
        return count;
    }

    nlohmann::json Savegame() const {
        return nlohmann::json::parse(ReadText(Data() / "savegame.json").value());
    }

    // Stamps the savegame as if the player had left `minutes` ago.
    void LastSeenMinutesAgo(int minutes) {
        auto savegame = Savegame();
        const std::time_t when = std::time(nullptr) - minutes * 60;
        std::tm parts{};
        gmtime_r(&when, &parts);
        char text[64];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.0000000+00:00", &parts);
        savegame["Data"]["Analytics"]["SessionTimeoutStartedUtc"] = text;
        WriteText(Data() / "savegame.json", savegame.dump());
        WriteText(Data() / "savegame_backup.json", savegame.dump());
    }

    fs::path root;
};

std::vector<std::string> ParameterNames(const nlohmann::json& event) {
    std::vector<std::string> names;
    for (const auto& parameter : event["parameters"]) names.push_back(parameter["name"]);
    return names;
}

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

TEST_F(EndToEndTest, TheFirstLaunchSendsOneSessionStartWithTheMetadataAndNothingToAttribution) {
    const GameRun run = Game({"--frames", "300", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto sessions = AnalyticsEvents("custom_session_start");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(ParameterNames(sessions[0]),
              (std::vector<std::string>{"is_debug", "perf_ram_usage", "perf_average_fps",
                                        "custom_session_number", "firebase_id", "adjust_id", "advertising_id",
                                        "device_id", "current_energy"}));
    EXPECT_EQ(sessions[0]["parameters"][3]["value"], 1);
    EXPECT_EQ(sessions[0]["parameters"][8]["value"], 5);
    EXPECT_EQ(sessions[0]["userId"], Savegame()["Id"]);
    EXPECT_EQ(AnalyticsEvents("startup_loading_time").size(), 1u);
    EXPECT_EQ(AttributionCalls("TrackEvent"), 0);
    // Events go to the backend, never to the console.
    EXPECT_THAT(run.output, Not(HasSubstr("custom_session_start")));
    EXPECT_THAT(run.output, Not(HasSubstr("startup_loading_time")));
}

TEST_F(EndToEndTest, AStartCountsANewSessionOnlyAfterThirtyMinutesAwayAndTenSecondsBack) {
    ASSERT_EQ(Game({"--frames", "300", "--autoplay"}).exitCode, 0);
    ASSERT_EQ(AnalyticsEvents("custom_session_start").size(), 1u);

    struct Case {
        int awayMinutes;
        const char* frames;
        std::size_t sessions;
    };
    // At 1/60 s a frame: 900 frames stay 15 s, 300 frames only 5 s.
    for (const Case& c : {Case{29, "900", 1}, Case{31, "300", 1}, Case{31, "900", 2}}) {
        SCOPED_TRACE(std::to_string(c.awayMinutes) + " minutes away, " + c.frames + " frames back");
        LastSeenMinutesAgo(c.awayMinutes);
        const GameRun run = Game({"--frames", c.frames});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto sessions = AnalyticsEvents("custom_session_start");
        ASSERT_EQ(sessions.size(), c.sessions);
        EXPECT_EQ(sessions.back()["parameters"][3]["value"], c.sessions);
        EXPECT_EQ(Savegame()["Data"]["Analytics"]["LastSessionNumber"], c.sessions);
    }
}

// UTC as the savegame writes it, to the whole second.
std::string IsoUtc(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
    return text;
}

std::chrono::system_clock::time_point ParseIsoUtc(const std::string& text) {
    std::tm utc{};
    std::istringstream stream(text.substr(0, 19));
    stream >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%S");
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

TEST_F(EndToEndTest, LivesRefillWhileTheGameIsClosedAndAStartInTheFutureCountsFromNow) {
    using namespace std::chrono;
    ASSERT_EQ(Game({"--frames", "120", "--autoplay"}).exitCode, 0);
    const auto withEnergy = [this](int lives, const std::string& refillStarted) {
        auto savegame = nlohmann::ordered_json::parse(*ReadText(Data() / "savegame.json"));
        savegame["Data"]["Energy"]["CurrentAmount"] = lives;
        savegame["Data"]["Energy"]["RefillStartedUtc"] = refillStarted;
        WriteText(Data() / "savegame.json", savegame.dump());
    };
    const auto energy = [this] {
        return nlohmann::json::parse(*ReadText(Data() / "savegame.json"))["Data"]["Energy"];
    };

    const auto started = floor<seconds>(system_clock::now()) - minutes(65);
    withEnergy(2, IsoUtc(started));
    ASSERT_EQ(Game({"--frames", "60"}).exitCode, 0);
    EXPECT_EQ(energy()["CurrentAmount"], 4);
    EXPECT_EQ(energy()["RefillStartedUtc"], IsoUtc(started + minutes(60)));

    const auto before = floor<seconds>(system_clock::now());
    withEnergy(2, IsoUtc(before + minutes(10)));
    ASSERT_EQ(Game({"--frames", "60"}).exitCode, 0);
    const auto after = system_clock::now();
    EXPECT_EQ(energy()["CurrentAmount"], 2);
    const auto restarted = ParseIsoUtc(energy()["RefillStartedUtc"].get<std::string>());
    EXPECT_GE(restarted, before);
    EXPECT_LE(restarted, after + seconds(2));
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

TEST_F(EndToEndTest, APurchaseGrantedBeforeAKillIsConfirmedAtTheNextStartAndNeverGrantedTwice) {
    ASSERT_EQ(Game({"--frames", "120", "--autoplay"}).exitCode, 0);
    const auto fresh = Savegame()["Data"]["Iaps"];
    EXPECT_EQ(fresh["ProgressionOffers"]["8"]["State"], 1) << fresh.dump();
    EXPECT_TRUE(fresh["PurchasedIapIdToAmount"].empty());
    ASSERT_TRUE(ReadText(Backend() / "store_prices.json").has_value());

    // The store charged for a coin package; the game is killed as it tells the store it granted it.
    WriteText(Backend() / "store.json",
              R"({"pending": [{"storeId": "qf.coins.500", "transactionId": "local.e2e"}], "confirmed": []})");
    WriteText(Backend() / "script.json", R"({"store": {"killOnConfirm": true}})");
    const auto purchaseCount = [this] { return Savegame()["Data"]["Iaps"]["PurchasedIapIdToAmount"]; };
    const auto coins = [this] { return Savegame()["Data"]["Currencies"]["Currencies"]["0"]; };
    const auto iapTransactions = [this] {
        std::size_t count = 0;
        for (const auto& event : AnalyticsEvents("economy_transaction")) {
            for (const auto& parameter : event["parameters"])
                if (parameter["name"] == "source" && parameter["value"] == "IapPurchase") ++count;
        }
        return count;
    };
    const GameRun killed = Game({"--frames", "120"});
    EXPECT_NE(killed.exitCode, 0) << killed.output;
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(purchaseCount()["1"], 1);
    EXPECT_EQ(iapTransactions(), 1u);
    EXPECT_EQ(nlohmann::json::parse(*ReadText(Backend() / "store.json"))["pending"].size(), 1u);

    fs::remove(Backend() / "script.json");
    const GameRun again = Game({"--frames", "120"});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(purchaseCount()["1"], 1);
    EXPECT_EQ(iapTransactions(), 1u);
    const auto store = nlohmann::json::parse(*ReadText(Backend() / "store.json"));
    EXPECT_TRUE(store["pending"].empty());
    EXPECT_EQ(store["confirmed"].size(), 1u);
}
