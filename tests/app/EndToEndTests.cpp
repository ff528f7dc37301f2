/*
 * Runs the game binary through the shell in a temporary folder tree and judges it by its exit
 * code, its output and the files it leaves. Many tests call Game once to get an accepted consent
 * and a savegame, edit those files to stage a situation, then call Game again. Data and backend
 * folders last from run to run within a test, so journal counts add up over its starts. The
 * helpers read the files afresh at each call and therefore describe the state after the latest
 * run. One test opens a window on a virtual display and probes pixels of its screenshot.
 */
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

#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Tells a missing file from an empty one. Callers choose what missing means: `value_or("")` for a
// journal without events, `value()` to throw where the file has to exist.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Makes the parent folders first, so a test can place a file in the data or backend folder before
// the game has run. An existing file is replaced whole.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Single quotes keep the shell from splitting or expanding a path. The text must hold no single
// quote of its own.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// UTC as the savegame writes it, to the whole second.
std::string IsoUtc(std::chrono::system_clock::time_point time) {
    // `gmtime_r` gives UTC whatever the machine's zone, which is why the offset can be fixed text:
    // the epoch becomes "1970-01-01T00:00:00+00:00".
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
    return text;
}

// The first 19 characters are the date and time to the second; a fraction and the offset are cut
// off, so the text has to be in UTC already. `timegm` reads the fields as UTC, where `mktime`
// would apply the local zone.
std::chrono::system_clock::time_point ParseIsoUtc(const std::string& text) {
    std::tm utc{};
    std::istringstream stream(text.substr(0, 19));
    stream >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%S");
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

// `exitCode` stays -1 when the command did not exit normally; `output` holds standard output and
// standard error together.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

// The game binary run headless in folders of the test's own; the files it writes are the result.
class EndToEndTest : public ::testing::Test {
  protected:
    // Makes just the root. The folders below it come from the game's runs or from WriteText, so a
    // test can start from a truly fresh install.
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
        // `environment` stands in front of the binary without quoting, so it can be an assignment
        // (`QF_CONTENT_DIR='...'`) or a wrapper command (`env ... timeout ...`). Callers quote the
        // paths in it themselves; `arguments` go to the shell unquoted as well.
        std::string command = environment + " " + Quoted(QF_GAME_BINARY) +
                              (headlessFlag ? " --headless" : "") + " --data-dir " + Quoted(Data().string()) +
                              " --backend-dir " + Quoted(Backend().string());
        for (const auto& argument : arguments) command += " " + argument;
        const fs::path output = root / "output.txt";
        // The order matters: the file is opened first, then standard error joins it. Each run
        // overwrites the file, so the text returned is that of this run alone.
        command += " > " + Quoted(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(output).value_or("")};
    }

    // Before the first write there is no file, and the result is an empty object rather than an
    // error.
    nlohmann::json Preferences() const {
        auto text = ReadText(Data() / "preferences.json");
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }

    // Counts over all starts of the test so far, because the journal is kept between runs: 1 after
    // the first start that reaches the main scene, 2 after the second.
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
            // An empty line is skipped because parsing it would throw.
            if (line.empty()) continue;
            auto event = nlohmann::json::parse(line);
            if (event.value("event", "") == name) events.push_back(std::move(event));
        }
        return events;
    }

    // A missing journal counts as zero calls.
    int AttributionCalls(const std::string& call) const {
        std::istringstream lines(ReadText(Backend() / "attribution.jsonl").value_or(""));
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && nlohmann::json::parse(line).value("call", "") == call) ++count;
        }
        return count;
    }

    // Throws when there is no savegame, which fails the test at this point instead of comparing
    // against nothing.
    nlohmann::json Savegame() const {
        return nlohmann::json::parse(ReadText(Data() / "savegame.json").value());
    }

    // Stamps the savegame as if the player had left `minutes` ago.
    void LastSeenMinutesAgo(int minutes) {
        auto savegame = Savegame();
        savegame["Data"]["Analytics"]["SessionTimeoutStartedUtc"] =
            IsoUtc(std::chrono::system_clock::now() - std::chrono::minutes(minutes));
        // Main file and backup get the same text, so neither still holds the old time.
        WriteText(Data() / "savegame.json", savegame.dump());
        WriteText(Data() / "savegame_backup.json", savegame.dump());
    }

    fs::path root;
};

// Keeps the event's own order, which the session test compares too.
std::vector<std::string> ParameterNames(const nlohmann::json& event) {
    std::vector<std::string> names;
    for (const auto& parameter : event["parameters"]) names.push_back(parameter["name"]);
    return names;
}

// The lines the bot prints for its cleared levels, in order.
std::vector<std::string> ClearedLevelLines(const std::string& output) {
    // Compiled once and kept. `regex_match` needs the whole line to fit, so the bot's closing
    // "autoplay: ... levels cleared in ..." summary is not taken for a cleared level.
    static const std::regex cleared(
        R"(^level cleared in [0-9]+\.[0-9] s: [0-9]+ kills, [0-9]+ stealth hits, [0-9]+ damage taken$)");
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        if (std::regex_match(line, cleared)) lines.push_back(line);
    }
    return lines;
}

// The whole number right after the first `before`: "level cleared in 12.3 s: 4 kills" with "s: "
// gives 4. A missing mark gives -1, but a mark with no number after it makes `std::stoi` throw.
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
    // If the "int" section is missing, the index yields a null value, and `contains` on null is
    // false, so the check holds with or without the section.
    EXPECT_FALSE(Preferences()["int"].contains("Gdpr.Accepted"));
    EXPECT_EQ(StartUpTimesRecorded(), 0);
}

TEST_F(EndToEndTest, AutoplayAcceptsConsentAndTheNextStartGoesStraightToTheMainScene) {
    const GameRun first = Game({"--frames", "300", "--autoplay"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Preferences()["int"]["Gdpr.Accepted"], 1);
    const auto main = ReadText(Data() / "savegame.json");
    ASSERT_TRUE(main);
    // Both copies are compared as text, byte for byte.
    EXPECT_EQ(ReadText(Data() / "savegame_backup.json"), main);
    EXPECT_EQ(nlohmann::json::parse(*main)["Id"], Preferences()["string"]["UserInfo.Id"]);
    EXPECT_EQ(StartUpTimesRecorded(), 1);
    EXPECT_TRUE(fs::exists(Backend() / "backend.jsonl"));
    // With a backend folder given on the command line, none may appear inside the data folder.
    EXPECT_FALSE(fs::exists(Data() / "backend"));

    // No bot this time: only a start without the consent panel reaches the main scene.
    const GameRun second = Game({"--frames", "120"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(StartUpTimesRecorded(), 2);
    // The same id shows that the second start loaded the first one's savegame and did not make a
    // new one.
    EXPECT_EQ(nlohmann::json::parse(*ReadText(Data() / "savegame.json"))["Id"],
              nlohmann::json::parse(*main)["Id"]);
}

TEST_F(EndToEndTest, TheFirstLaunchSendsOneSessionStartWithTheMetadataAndNothingToAttribution) {
    const GameRun run = Game({"--frames", "300", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto sessions = AnalyticsEvents("custom_session_start");
    ASSERT_EQ(sessions.size(), 1u);
    // Compares names and order, which is what lets the two checks below go by index: 3 is
    // "custom_session_number" and 8 is "current_energy".
    EXPECT_EQ(ParameterNames(sessions[0]),
              (std::vector<std::string>{"is_debug", "perf_ram_usage", "perf_average_fps",
                                        "custom_session_number", "firebase_id", "adjust_id", "advertising_id",
                                        "device_id", "current_energy"}));
    EXPECT_EQ(sessions[0]["parameters"][3]["value"], 1);
    EXPECT_EQ(sessions[0]["parameters"][8]["value"], 5);
    EXPECT_EQ(sessions[0]["userId"], Savegame()["Id"]);
    EXPECT_EQ(AnalyticsEvents("startup_loading_time").size(), 1u);
    // Holds even if the attribution journal was not written at all.
    EXPECT_EQ(AttributionCalls("TrackEvent"), 0);
    // Events go to the backend, never to the console.
    EXPECT_THAT(run.output, Not(HasSubstr("custom_session_start")));
    EXPECT_THAT(run.output, Not(HasSubstr("startup_loading_time")));
}

TEST_F(EndToEndTest, TheMediationStartsWithTheConsentAndEveryAdUnitLoads) {
    const GameRun run = Game({"--frames", "300", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto text = ReadText(Backend() / "ads.jsonl");
    ASSERT_TRUE(text);
    std::vector<nlohmann::json> lines;
    std::istringstream stream(*text);
    for (std::string line; std::getline(stream, line);) lines.push_back(nlohmann::json::parse(line));
    // Guards the fixed indexes below; an assertion, because reading past the end of the vector
    // would be undefined.
    ASSERT_GE(lines.size(), 6u);
    // The fixed positions pin the order: consent is passed on at index 1, before the SDK is
    // initialised at index 4.
    EXPECT_EQ(lines[1]["call"], "SetHasUserConsent");
    EXPECT_EQ(lines[1]["args"]["hasUserConsent"], true);
    EXPECT_EQ(lines[4]["call"], "InitializeSdk");
    EXPECT_EQ(lines[4]["args"]["userId"], Savegame()["Id"]);
    std::vector<std::string> loaded;
    for (const auto& line : lines) {
        if (line["call"] == "Loaded") loaded.push_back(line["args"]["format"]);
    }
    // The three loads may finish in any order, but each format has to appear exactly once.
    EXPECT_THAT(loaded, testing::UnorderedElementsAre("Rewarded", "Interstitial", "Banner"));
    // The SDK key is a secret: no journal holds it.
    EXPECT_THAT(*text, Not(HasSubstr("MAX_SDK_KEY")));
}

TEST_F(EndToEndTest, AStartCountsANewSessionOnlyAfterThirtyMinutesAwayAndTenSecondsBack) {
    // Accepts the consent and records session 1, the starting point for the cases below.
    ASSERT_EQ(Game({"--frames", "300", "--autoplay"}).exitCode, 0);
    ASSERT_EQ(AnalyticsEvents("custom_session_start").size(), 1u);

    // `sessions` is the total after the case, not the number it adds; the cases share their
    // folders and depend on their order.
    struct Case {
        int awayMinutes;
        const char* frames;
        std::size_t sessions;
    };
    // At 1/60 s a frame: 900 frames stay 15 s, 300 frames only 5 s.
    for (const Case& c : {Case{29, "900", 1}, Case{31, "300", 1}, Case{31, "900", 2}}) {
        SCOPED_TRACE(std::to_string(c.awayMinutes) + " minutes away, " + c.frames + " frames back");
        // Stamped anew for each case, so the run before it does not count as the last visit. 29
        // minutes away is too short even with 15 s back; 31 minutes with 5 s back ends too early;
        // 31 minutes with 15 s back gives session 2.
        LastSeenMinutesAgo(c.awayMinutes);
        const GameRun run = Game({"--frames", c.frames});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto sessions = AnalyticsEvents("custom_session_start");
        ASSERT_EQ(sessions.size(), c.sessions);
        // Event and savegame must agree on the number: the total of events equals the number
        // carried by the newest one.
        EXPECT_EQ(sessions.back()["parameters"][3]["value"], c.sessions);
        EXPECT_EQ(Savegame()["Data"]["Analytics"]["LastSessionNumber"], c.sessions);
    }
}

TEST_F(EndToEndTest, LivesRefillWhileTheGameIsClosedAndAStartInTheFutureCountsFromNow) {
    using namespace std::chrono;
    ASSERT_EQ(Game({"--frames", "120", "--autoplay"}).exitCode, 0);
    // `ordered_json` keeps the keys in the order the game wrote them, so just the two values
    // change. The backup is left as it was.
    const auto withEnergy = [this](int lives, const std::string& refillStarted) {
        auto savegame = nlohmann::ordered_json::parse(*ReadText(Data() / "savegame.json"));
        savegame["Data"]["Energy"]["CurrentAmount"] = lives;
        savegame["Data"]["Energy"]["RefillStartedUtc"] = refillStarted;
        WriteText(Data() / "savegame.json", savegame.dump());
    };
    const auto energy = [this] {
        return nlohmann::json::parse(*ReadText(Data() / "savegame.json"))["Data"]["Energy"];
    };

    // 65 minutes refill two lives at 30 minutes each, so 2 becomes 4. The start moves on by the 60
    // minutes used, and the remaining 5 still count towards the next life. Cut to whole seconds
    // because IsoUtc writes no fraction and the result is compared exactly.
    const auto started = floor<seconds>(system_clock::now()) - minutes(65);
    withEnergy(2, IsoUtc(started));
    ASSERT_EQ(Game({"--frames", "60"}).exitCode, 0);
    EXPECT_EQ(energy()["CurrentAmount"], 4);
    EXPECT_EQ(energy()["RefillStartedUtc"], IsoUtc(started + minutes(60)));

    // Cut to the second as well: the time read back has no fraction, and a restart within this
    // same second would otherwise seem to lie before `before`.
    const auto before = floor<seconds>(system_clock::now());
    withEnergy(2, IsoUtc(before + minutes(10)));
    ASSERT_EQ(Game({"--frames", "60"}).exitCode, 0);
    const auto after = system_clock::now();
    // A start 10 minutes ahead earns no lives; the refill begins again at the time of the run,
    // which the two bounds below enclose.
    EXPECT_EQ(energy()["CurrentAmount"], 2);
    const auto restarted = ParseIsoUtc(energy()["RefillStartedUtc"].get<std::string>());
    EXPECT_GE(restarted, before);
    EXPECT_LE(restarted, after + seconds(2));
}

struct Rgb {
    int r, g, b;
};

// The pixel at fractions of the image's width and height, from the top left.
Rgb PixelAt(const engine::render::Image& image, double x, double y) {
    // Both fractions must stay below 1, since 1 would land one pixel past the edge.
    const int px = static_cast<int>(x * image.Size.x);
    const int py = static_cast<int>(y * image.Size.y);
    // Rows follow one another from the top, four bytes a pixel. In an image 100 wide and 200 high,
    // (0.5, 0.1) is pixel (50, 20) and starts at byte (20 * 100 + 50) * 4 = 8200. The fourth byte
    // is not read.
    const std::size_t at = (static_cast<std::size_t>(py) * image.Size.x + px) * 4;
    return {image.Rgba[at], image.Rgba[at + 1], image.Rgba[at + 2]};
}

// Each channel may differ by up to 12, which leaves room for small drawing differences: 0x2B (43)
// accepts 31 to 55.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

// Near-white pixels in a box given in fractions: where text is drawn.
int TextPixels(const engine::render::Image& image, double left, double top, double right, double bottom) {
    // The loops step by one pixel's width in fractions. Rounding may hit a pixel twice or miss
    // one, so the result suits a lower bound and not an exact count.
    int count = 0;
    for (double y = top; y < bottom; y += 1.0 / image.Size.y)
        for (double x = left; x < right; x += 1.0 / image.Size.x) {
            const Rgb pixel = PixelAt(image, x, y);
            if (pixel.r > 200 && pixel.g > 200 && pixel.b > 200) ++count;
        }
    return count;
}

TEST_F(EndToEndTest, TheMainScreenInAWindowShowsTheCoinAndLivesWidgetsTheSettingsAndThePlayButton) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // The headless run accepts the consent first; the windowed run has no bot and would otherwise
    // stop at the consent panel.
    ASSERT_EQ(Game({"--frames", "120", "--autoplay"}).exitCode, 0);
    const fs::path shot = root / "main-screen.png";
    // Built by hand because Game would place `xvfb-run` correctly but also collect the output;
    // here the screenshot is the result. `-a` picks a free display number, so parallel runs do not
    // collide.
    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' " + Quoted(QF_GAME_BINARY) +
                                " --frames 150 --data-dir " + Quoted(Data().string()) + " --backend-dir " +
                                Quoted(Backend().string()) + " --screenshot " + Quoted(shot.string()) +
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto image = engine::render::LoadImage(shot);
    ASSERT_TRUE(image);
    // Positions on the 1080x1920 reference: the top bar at y 140, the play button 360 from the bottom.
    const double bar = 140.0 / 1920;
    // Reference positions are turned into fractions because the screenshot need not have the
    // reference size.
    const Rgb pill{0x2B, 0x34, 0x48};
    // The play button's centre is measured from the bottom: 1 - 360 / 1920 = 0.8125 of the height
    // from the top.
    EXPECT_TRUE(Near(PixelAt(*image, 0.5, 1 - 360.0 / 1920), {0x3F, 0xB2, 0x7F})) << "play button";
    EXPECT_TRUE(Near(PixelAt(*image, 260.0 / 1080, bar), pill)) << "coin widget";
    const Rgb coin = PixelAt(*image, 110.0 / 1080, bar);
    // Judged by ranges instead of one colour: strong red and green with little blue reads as gold.
    // With blue below 60, it also cannot count as text in TextPixels.
    EXPECT_TRUE(coin.r > 180 && coin.g > 120 && coin.b < 60) << "coin icon";
    EXPECT_TRUE(Near(PixelAt(*image, 710.0 / 1080, bar), pill)) << "lives widget";
    EXPECT_TRUE(Near(PixelAt(*image, 910.0 / 1080, bar), pill)) << "settings button";
    EXPECT_TRUE(Near(PixelAt(*image, 0.5, 0.5), {0x1B, 0x21, 0x30})) << "background";
    // The coin amount, the lives and "Full", and the gear.
    EXPECT_GT(TextPixels(*image, 250.0 / 1080, 100.0 / 1920, 370.0 / 1080, 180.0 / 1920), 20);
    EXPECT_GT(TextPixels(*image, 515.0 / 1080, 100.0 / 1920, 580.0 / 1080, 180.0 / 1920), 20);
    EXPECT_GT(TextPixels(*image, 620.0 / 1080, 100.0 / 1920, 760.0 / 1080, 180.0 / 1920), 40);
    EXPECT_GT(TextPixels(*image, 920.0 / 1080, 100.0 / 1920, 1000.0 / 1080, 180.0 / 1920), 40);
}

TEST_F(EndToEndTest, AnUnavailableBackendIsReportedWithItsStatusAndTheGameGoesOn) {
    // Has to be in place before the run starts; it sets the dependency status that the local
    // backend reports.
    WriteText(Backend() / "script.json", R"({"backend": {"dependencyStatus": "UnavailableUpdateRequired"}})");
    const GameRun run = Game({"--frames", "300", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Could not resolve all Firebase dependencies"));
    EXPECT_THAT(run.output, HasSubstr("DependencyStatus: UnavailableUpdateRequired"));
    // Not a terminal: tags read plainly, without markup or escapes.
    EXPECT_THAT(run.output, HasSubstr("[Error] [FirebaseService] "));
    EXPECT_THAT(run.output, Not(HasSubstr("<color=")));
    EXPECT_THAT(run.output, Not(HasSubstr("\x1b[")));
    // The start-up still reached its end despite the reported error.
    EXPECT_EQ(StartUpTimesRecorded(), 1);
}

TEST_F(EndToEndTest, AFailingStartUpEndsTheRunWithTheErrorAndANonZeroExit) {
    // A full copy, so a single config can be broken without touching the source tree.
    const fs::path content = root / "content";
    fs::copy(fs::path(QF_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    WriteText(content / "config" / "EnergyConfig.json", R"({"_maxEnergy": "five"})");
    const GameRun run = Game({"--frames", "300", "--autoplay"}, "QF_CONTENT_DIR=" + Quoted(content.string()));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.output, HasSubstr("config/EnergyConfig.json: /_maxEnergy: must be a whole number"));
    EXPECT_THAT(run.output, HasSubstr("The start-up failed"));
    // The start-up fails before a savegame is written.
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
        // Both paths are cleared because the case before left a plain file at one of them;
        // `remove_all` removes files as well as folders.
        fs::remove_all(root / "data");
        fs::remove_all(Backend());
        WriteText(c.blocked, "a file where the folder should be");
        const GameRun run = Game({"--frames", "30", "--autoplay"});
        EXPECT_NE(run.exitCode, 0) << run.output;
        // The whole output is compared, so a second message or a different wording fails too.
        EXPECT_EQ(run.output, "[Error] The " + c.folderKind + " folder '" + c.blocked.string() +
                                  "' cannot be used: it exists but is not a folder.\n");
        // When the data path is itself a file, a path below it simply counts as not existing, and
        // `exists` does not throw.
        EXPECT_FALSE(fs::exists(Data() / "savegame.json"));
    }
}

TEST_F(EndToEndTest, LeftoverTemporaryFilesOfOurOwnAreRemovedAtStartAndNothingElse) {
    // The pattern is a dot, the name of a file the game writes, ".tmp-" and six letters or digits.
    const std::vector<std::string> ours = {".savegame.json.tmp-Ab12Cd", ".savegame_backup.json.tmp-000000",
                                           ".preferences.json.tmp-zZ9yY8", ".device_id.tmp-a1b2c3"};
    // Each of these breaks the pattern in one way: an ordinary file, seven characters at the end,
    // no leading dot, and a name the game does not write.
    const std::vector<std::string> others = {"notes.txt", ".savegame.json.tmp-Ab12Cde",
                                             "savegame.json.tmp-Ab12Cd", ".mine.json.tmp-Ab12Cd"};
    for (const auto& name : ours) WriteText(Data() / name, "{\"Id\": \"torn");
    for (const auto& name : others) WriteText(Data() / name, "keep me");

    // Five frames without consent are enough, so the cleaning does not depend on reaching the main
    // scene.
    const GameRun run = Game({"--frames", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& name : ours) EXPECT_FALSE(fs::exists(Data() / name)) << name;
    for (const auto& name : others) EXPECT_EQ(ReadText(Data() / name), "keep me") << name;
    EXPECT_THAT(run.output, HasSubstr(".savegame.json.tmp-Ab12Cd, left behind by an interrupted write"));
}

// Seconds of a savegame time span ("hh:mm:ss" with an optional fraction).
double SpanSeconds(const std::string& span) {
    // "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5. The two separators are read but not checked,
    // and a day part is not understood.
    int hours = 0, minutes = 0;
    double seconds = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream(span) >> hours >> colon1 >> minutes >> colon2 >> seconds;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

TEST_F(EndToEndTest, HeadlessWithoutFramesKeepsToRealTimeSaysSoOnceAndEndsOnCtrlC) {
    // Has to match the 5 seconds given to `timeout` in the command below.
    constexpr double wallSeconds = 5;
    struct Case {
        const char* name;
        bool headlessFlag;
        const char* environment;
        std::string notice;
    };
    const std::string noDisplay =
        "No display was found, so Quiet Floors runs headless; press Ctrl-C to end it.";
    const Case cases[] = {
        {"--headless", true, "-u DISPLAY -u WAYLAND_DISPLAY",
         "Quiet Floors runs headless; press Ctrl-C to end it."},
        {"no display", false, "-u DISPLAY -u WAYLAND_DISPLAY", noDisplay},
        {"empty DISPLAY", false, "-u WAYLAND_DISPLAY DISPLAY=", noDisplay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so the play time read below comes from this run alone.
        fs::remove_all(Data());
        // `timeout` sends the interrupt after 5 seconds, as Ctrl-C would. `--preserve-status`
        // passes on the game's own exit code; without it a timed-out command reports 124 and the
        // check for 0 could not pass.
        const GameRun run =
            Game({"--autoplay"}, std::string("env ") + c.environment + " timeout --preserve-status -s INT 5",
                 c.headlessFlag);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::size_t first = run.output.find(c.notice);
        ASSERT_NE(first, std::string::npos) << run.output;
        // The notice contains "press Ctrl-C" itself, so the search for a second one begins behind
        // it.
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

    // The summary has to name the same number of levels as there are cleared lines, or it is not
    // found.
    const std::size_t summaryAt =
        run.output.find("autoplay: " + std::to_string(cleared.size()) + " levels cleared in ");
    ASSERT_NE(summaryAt, std::string::npos) << run.output;
    // Cut at the line's end so that Number cannot pick up a figure from later output.
    const std::string summary = run.output.substr(summaryAt, run.output.find('\n', summaryAt) - summaryAt);
    int kills = 0;
    // Two clears with 5 and 6 kills must be summed up as 11.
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
    // In the pattern below, `\1` repeats the first number, so "7 of 7 enemies alive" matches and
    // "6 of 7" does not.
    EXPECT_NE(run.exitCode, 0) << run.output;
    // Every guard of the floor still stands.
    EXPECT_TRUE(std::regex_search(
        run.output, std::regex(R"(autoplay: the player died: ([0-9]+) of \1 enemies alive, player dead)")))
        << run.output;
    // The summary is printed on failure too, and its totals stay at zero, damage included,
    // although the player died.
    EXPECT_THAT(run.output,
                HasSubstr("autoplay: 0 levels cleared in 0.0 s: 0 kills, 0 stealth hits, 0 damage taken"));
    EXPECT_TRUE(ClearedLevelLines(run.output).empty());
}

TEST_F(EndToEndTest, APurchaseGrantedBeforeAKillIsConfirmedAtTheNextStartAndNeverGrantedTwice) {
    // Gives the later starts an accepted consent and a savegame with no purchases.
    ASSERT_EQ(Game({"--frames", "120", "--autoplay"}).exitCode, 0);
    const auto fresh = Savegame()["Data"]["Iaps"];
    EXPECT_EQ(fresh["ProgressionOffers"]["8"]["State"], 1) << fresh.dump();
    EXPECT_TRUE(fresh["PurchasedIapIdToAmount"].empty());
    ASSERT_TRUE(ReadText(Backend() / "store_prices.json").has_value());

    // The store charged for a coin package; the game is killed as it tells the store it granted it.
    WriteText(Backend() / "store.json",
              R"({"pending": [{"storeId": "qf.coins.500", "transactionId": "local.e2e"}], "confirmed": []})");
    // Makes the local store end the game at the moment of confirmation, after the grant but before
    // the store has noted it.
    WriteText(Backend() / "script.json", R"({"store": {"killOnConfirm": true}})");
    // These lambdas read the files at each call, so the same check can be made after the kill and
    // after the restart.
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
    // The coins and the purchase count were saved before the confirmation was tried; the purchase
    // itself is still pending at the store.
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(purchaseCount()["1"], 1);
    EXPECT_EQ(iapTransactions(), 1u);
    EXPECT_EQ(nlohmann::json::parse(*ReadText(Backend() / "store.json"))["pending"].size(), 1u);

    // Without the script the next start can complete the confirmation instead of being killed
    // again.
    fs::remove(Backend() / "script.json");
    const GameRun again = Game({"--frames", "120"});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // Still 500 and not 1000: the purchase is offered again while pending, but its grant is
    // recognised as done, and analytics gains no second transaction.
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(purchaseCount()["1"], 1);
    EXPECT_EQ(iapTransactions(), 1u);
    const auto store = nlohmann::json::parse(*ReadText(Backend() / "store.json"));
    EXPECT_TRUE(store["pending"].empty());
    EXPECT_EQ(store["confirmed"].size(), 1u);
}

// The scheduled-notification list as the device preferences hold it.
nlohmann::json ScheduledNotifications(const nlohmann::json& preferences) {
    // The list is JSON text inside a string preference, so it is parsed a second time. A missing
    // section or key becomes JSON null, which the caller's `is_array` check rejects.
    const auto strings = preferences.value("string", nlohmann::json::object());
    return nlohmann::json::parse(strings.value("PushNotifications.ScheduledNotifcations", "null"));
}

TEST_F(EndToEndTest, LeavingPlansTheRemindersAndOneDueWhileClosedShowsAtTheNextStart) {
    // The zone is fixed because the reminders are expected at 18:30 with a zero offset; in the
    // machine's own zone the stored text could differ.
    ASSERT_EQ(Game({"--frames", "120", "--autoplay"}, "TZ=UTC").exitCode, 0);
    auto list = ScheduledNotifications(Preferences());
    ASSERT_TRUE(list.is_array()) << Preferences().dump();
    ASSERT_EQ(list.size(), 3u) << "full lives: the three inactivity reminders only";
    for (const auto& record : list) {
        EXPECT_TRUE(record["NotificationId"].is_string());
        EXPECT_THAT(record["FireTime"].get<std::string>(), HasSubstr("T18:30:00+00:00"));
    }

    // Three lives, and the first reminder already due: as if the player came back days later.
    auto savegame = Savegame();
    // With lives missing, leaving the game also plans the lives reminder, the fourth in the list
    // below.
    savegame["Data"]["Energy"]["CurrentAmount"] = 3;
    savegame["Data"]["Energy"]["RefillStartedUtc"] = IsoUtc(std::chrono::system_clock::now());
    WriteText(Data() / "savegame.json", savegame.dump());
    auto schedule = nlohmann::json::parse(ReadText(Data() / "notifications.json").value());
    ASSERT_EQ(schedule["scheduled"].size(), 3u);
    // Moves one reminder into the past in the notification file itself, so the next start finds it
    // due.
    schedule["scheduled"][0]["fireTime"] = "2020-01-01T18:30:00+00:00";
    const std::string title = schedule["scheduled"][0]["title"];
    WriteText(Data() / "notifications.json", schedule.dump());

    // This run shows the due reminder when it starts and plans the reminders anew when it ends;
    // the checks below cover both.
    const GameRun run = Game({"--frames", "60"}, "TZ=UTC");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Notification " + schedule["scheduled"][0]["id"].dump() +
                                      " on quiet_floors_reminders: " + title));
    list = ScheduledNotifications(Preferences());
    ASSERT_EQ(list.size(), 4u) << "missing lives add the lives reminder";
    int lives = 0;
    // 200 is the type of the lives reminder; there has to be exactly one.
    for (const auto& record : list) lives += record["NotificationType"] == 200 ? 1 : 0;
    EXPECT_EQ(lives, 1);
    const auto pending = nlohmann::json::parse(ReadText(Data() / "notifications.json").value())["scheduled"];
    // Planning again replaces what was pending: three inactivity reminders and one for lives, not
    // the earlier three plus four new ones.
    EXPECT_EQ(pending.size(), 4u) << "each type has one pending notification";
}

}  // namespace
