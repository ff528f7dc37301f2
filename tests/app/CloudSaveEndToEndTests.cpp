/*
 * Starts the game binary as child processes for two devices, "a" and "b", that share one backend
 * folder, then judges the result by the backend's database and the devices' own files. The fixture
 * makes a temporary tree with consent already stored and deletes it afterwards. Start forks a
 * device and returns at once, while Run also waits for its end; Rows and Record then turn the
 * database into maps by path. One test runs the devices in turn, the other kills one device
 * repeatedly in mid-run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text: harmless for a log in a failure message, while
// the JSON readers below throw on it.
std::string ReadText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Two devices of one player through the game binary: two data folders on one backend folder,
// judged by the backend's database file.
class CloudSaveEndToEndTest : public ::testing::Test {
  protected:
    CloudSaveEndToEndTest() {
        std::string pattern = (fs::temp_directory_path() / "qf-cloud-e2e-XXXXXX").string();
        // `mkdtemp` writes the chosen name over the X's in place, so `pattern` holds the real path
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        for (const char* device : {"a", "b"}) {
            fs::create_directories(root / device);
            // The consent was given before; the start goes straight to the main scene.
            std::ofstream(root / device / "preferences.json") << R"({"int": {"Gdpr.Accepted": 1}})";
        }
    }
    ~CloudSaveEndToEndTest() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path Backend() const { return root / "backend"; }
    std::vector<std::string> Arguments(const std::string& device, int frames) const {
        std::vector<std::string> arguments{QF_GAME_BINARY,           "--headless",    "--data-dir",
                                           (root / device).string(), "--backend-dir", Backend().string()};
        // Zero frames leaves the option out, and the game then runs until a signal ends it.
        if (frames > 0) {
            arguments.push_back("--frames");
            arguments.push_back(std::to_string(frames));
        }
        return arguments;
    }
    // The child appends its output to the device's log, so repeated starts share one log. `argv`
    // points into `arguments`, which must live until `execv`. That call returns only on failure;
    // `_exit(127)` then ends the child without running the test process's exit handlers.
    pid_t Start(const std::string& device, int frames) const {
        const auto arguments = Arguments(device, frames);
        const pid_t child = fork();
        if (child == 0) {
            const std::string log = (root / (device + ".log")).string();
            freopen(log.c_str(), "a", stdout);
            freopen(log.c_str(), "a", stderr);
            std::vector<char*> argv;
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }
    // Blocks until the device ends, so `frames` must be positive. Death by a signal gives -1.
    int Run(const std::string& device, int frames) const {
        const pid_t child = Start(device, frames);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::map<std::string, nlohmann::json> Rows() const {
        std::map<std::string, nlohmann::json> rows;
        auto store = engine::services::SqliteStore::InFolder(Backend());
        store->Read([&](engine::services::SqliteStore& db) {
            auto select = db.Prepare("SELECT path, value FROM nodes ORDER BY path");
            while (select.Step()) rows[select.Text(0)] = nlohmann::json::parse(select.Text(1));
        });
        return rows;
    }
    // The one cloud record, its members by their path under ".../Savegame/".
    std::map<std::string, nlohmann::json> Record() const {
        std::map<std::string, nlohmann::json> record;
        for (const auto& [path, value] : Rows()) {
            // "/Savegame/" is 10 characters long, so "x/Savegame/Metadata/DeviceId" becomes
            // "Metadata/DeviceId". What stands before it is dropped: two records would merge under
            // the same keys.
            const auto at = path.find("/Savegame/");
            if (at != std::string::npos) record[path.substr(at + 10)] = value;
        }
        return record;
    }
    std::string SavegameId(const std::string& device) const {
        return nlohmann::json::parse(ReadText(root / device / "savegame.json"))["Id"];
    }
    std::string UserId(const std::string& device) const {
        return nlohmann::json::parse(
            ReadText(root / device / "preferences.json"))["string"]["UserInfo.FirebaseId"];
    }

    fs::path root;
};

TEST_F(CloudSaveEndToEndTest, AUploadsAndBSignedInAsTheSamePlayerUploadsNothingOverIt) {
    ASSERT_EQ(Run("a", 120), 0) << ReadText(root / "a.log");
    auto record = Record();
    ASSERT_FALSE(record.empty()) << ReadText(root / "a.log");
    EXPECT_EQ(record["Metadata/SavegameId"], SavegameId("a"));
    std::string deviceId = ReadText(root / "a" / "device_id");
    while (!deviceId.empty() && std::isspace(static_cast<unsigned char>(deviceId.back())))
        deviceId.pop_back();
    EXPECT_EQ(record["Metadata/DeviceId"], deviceId);
    // The savegame is stored as a JSON string that itself holds JSON, hence the second parse.
    EXPECT_EQ(nlohmann::json::parse(record["SavegameJsonString"].get<std::string>())["Id"], SavegameId("a"));

    ASSERT_EQ(Run("b", 120), 0) << ReadText(root / "b.log");
    // Same player but different savegames: without both, the unchanged record below would not
    // prove that a conflict was held back.
    EXPECT_EQ(UserId("b"), UserId("a"));
    EXPECT_NE(SavegameId("b"), SavegameId("a"));
    // B holds the conflict for its player to decide: the record is still A's and nothing was backed up.
    EXPECT_EQ(Record(), record);
    for (const auto& [path, value] : Rows()) EXPECT_EQ(path.find("/Backups/"), std::string::npos) << path;
}

TEST_F(CloudSaveEndToEndTest, ADeviceKilledDuringItsUploadsLeavesAWholeRecordEveryTime) {
    // One complete run first, so a round killed before its upload still finds a record.
    ASSERT_EQ(Run("a", 120), 0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Runs without end; each start signs in and uploads, and is cut at another moment.
        const pid_t device = Start("a", 0);
        // The delays grow from 150 ms to 1005 ms in the last round (150 + 45 * 19).
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 45 * round));
        ASSERT_EQ(kill(device, SIGKILL), 0);
        int status = 0;
        waitpid(device, &status, 0);
        // Fails if the game had already ended by itself, since the kill would then have cut
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto record = Record();
        ASSERT_EQ(record.size(), 6u);
        // The metadata is compared with the savegame text beside it: a record mixed from two
        // uploads would disagree in version or time.
        const auto embedded = nlohmann::json::parse(record.at("SavegameJsonString").get<std::string>());
        EXPECT_EQ(embedded["Id"], record.at("Metadata/SavegameId"));
        EXPECT_EQ(embedded["Version"], record.at("Metadata/SavegameVersion"));
        EXPECT_EQ(embedded["Metadata"]["UpdatedUtc"], record.at("Metadata/UpdatedUtc"));
    }
    // The rounds did upload: every start that got as far as its sign-in wrote the record.
    std::istringstream journal(ReadText(Backend() / "backend.jsonl"));
    int uploads = 0;
    for (std::string line; std::getline(journal, line);) {
        if (line.find("\"Database.SetRawJsonValue\"") != std::string::npos) ++uploads;
    }
    // The journal spans the whole test, so the first complete run counts too; the margin allows
    // for rounds killed before sign-in.
    EXPECT_GE(uploads, 15);
}

}  // namespace
