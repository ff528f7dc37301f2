/*
 * Checks where the game keeps its files and how unusable folders are reported. The default path
 * comes from the environment, which ScopedEnv changes for one scope at a time. The other tests
 * point DataFolder at a temporary folder through overrides that are static state, so the fixture
 * clears them after each test. EnsureExists logs its failures, while CheckUsable and CheckFolders
 * return the reason as text.
 */
#include "engine/device/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/device/Console.h"
#include "tests/engine/device/TempFolder.h"

namespace engine::device {
namespace {

// Sets or unsets an environment variable for the test and restores it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before the variable changes, because setenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was unset before is unset again and not left as an empty string.
        if (_old) {
            ::setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }

  private:
    std::string _name;
    std::optional<std::string> _old;
};

struct EnvCase {
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* expected;
};

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
    // A relative or empty XDG_DATA_HOME is ignored and HOME is used: "relative/data" with
    // /home/ann gives /home/ann/.local/share/quiet-floors.
    const EnvCase cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/quiet-floors"},
        {"/srv/data/", "/home/ann", "/srv/data/quiet-floors"},
        {nullptr, "/home/ann", "/home/ann/.local/share/quiet-floors"},
        {"", "/home/ann", "/home/ann/.local/share/quiet-floors"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/quiet-floors"},
        {nullptr, "/home/ann/", "/home/ann/.local/share/quiet-floors"},
    };
    for (const auto& c : cases) {
        // home must not be null in this table, since it is appended to a string here.
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " + c.home);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        // Path equality goes element by element, so the rows with a trailing slash check which
        // folder is named and not how many separators the text holds.
        EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path(c.expected));
    }
}

TEST(DataFolder, WithoutHomeFallsBackToThePasswordDatabase) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const auto path = DataFolder::DefaultPath();
    // The home folder found this way depends on the machine, so only the end of the path is fixed.
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "quiet-floors");
    EXPECT_EQ(path.parent_path().filename(), "share");
}

class DataFolderOverride : public ::testing::Test {
  protected:
    // The body runs before _temp is destroyed, so no override still names the temporary folder
    // once it is gone, and none reaches the next test.
    ~DataFolderOverride() override {
        DataFolder::SetOverride(std::nullopt);
        DataFolder::SetBackendOverride(std::nullopt);
    }
    testing::TempFolder _temp;
};

TEST_F(DataFolderOverride, OverrideIsCreatedOnFirstUseAndHoldsTheBackend) {
    const auto data = _temp / "nested/data";
    DataFolder::SetOverride(data);
    // Setting the override touches no disk. The call to Path() below creates both missing levels.
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_EQ(DataFolder::Path(), data);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_EQ(DataFolder::BackendPath(), data / "backend");
    EXPECT_TRUE(std::filesystem::is_directory(data / "backend"));

    const auto shared = _temp / "shared-backend";
    // A backend override takes precedence over the "backend" folder inside the data folder.
    DataFolder::SetBackendOverride(shared);
    EXPECT_EQ(DataFolder::BackendPath(), shared);
    EXPECT_TRUE(std::filesystem::is_directory(shared));
}

TEST_F(DataFolderOverride, FolderThatCannotBeCreatedIsReported) {
    testing::WriteFile(_temp / "occupied", "a file, not a folder");
    ScopedConsoleCapture console;
    // Here the path itself is a file; in the next call a file stands where a parent folder is
    // needed. Each failure logs one Error, hence the count of 2.
    EXPECT_FALSE(DataFolder::EnsureExists(_temp / "occupied"));
    EXPECT_FALSE(DataFolder::EnsureExists(_temp / "occupied" / "below"));
    EXPECT_EQ(console.Count(ConsoleKind::Error), 2u);
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"occupied"}));
}

TEST_F(DataFolderOverride, CheckUsableNamesWhyAFolderCannotHoldTheGamesFiles) {
    testing::WriteFile(_temp / "occupied", "a file, not a folder");
    std::filesystem::create_directory(_temp / "existing");
    // The link is made as a folder link although its target is a file, so the check has to follow
    // it to what it points to.
    std::filesystem::create_directory_symlink(_temp / "occupied", _temp / "link-to-file");
    struct Case {
        const char* folder;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"existing", std::nullopt},
        {"new/and/nested", std::nullopt},
        {"occupied", "it exists but is not a folder"},
        {"link-to-file", "it exists but is not a folder"},
        {"occupied/below", "it cannot be created (Not a directory)"},
    };
    // CheckUsable leaves the reporting to its caller, so this capture must stay empty even for the
    // rows with a problem.
    ScopedConsoleCapture console;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(DataFolder::CheckUsable(_temp / c.folder), c.problem);
        if (!c.problem) {
            EXPECT_TRUE(std::filesystem::is_directory(_temp / c.folder));
            // The check file is gone again.
            EXPECT_TRUE(std::filesystem::is_empty(_temp / c.folder));
        }
    }
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(DataFolderOverride, CheckUsableRefusesAFolderThatCannotBeWritten) {
    // Permission bits do not stop root from writing, so the expected failure would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const auto folder = _temp / "read-only";
    std::filesystem::create_directory(folder);
    // Without the write bit the folder can still be entered and listed, so the failure comes from
    // making a file in it and not from finding it.
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(DataFolder::CheckUsable(folder), "no file can be written in it (Permission denied)");
}

TEST_F(DataFolderOverride, CheckFoldersNamesTheFirstFolderThatCannotBeUsed) {
    testing::WriteFile(_temp / "occupied", "");
    struct Case {
        const char* data;
        const char* backend;  // nullptr: the default beside the data
        std::optional<std::string> error;
    };
    const std::string root = _temp.Path().string();
    // The rows share one temporary folder and run in order, so "data" made by the first is already
    // there for the later ones. Each error wraps the reason CheckUsable gives for that folder and
    // ends it with a full stop.
    const Case cases[] = {
        {"data", nullptr, std::nullopt},
        {"data", "shared-backend", std::nullopt},
        {"occupied", nullptr,
         "The data folder '" + root + "/occupied' cannot be used: it exists but is not a folder."},
        {"data", "occupied",
         "The backend folder '" + root + "/occupied' cannot be used: it exists but is not a folder."},
        {"data", "occupied/below",
         "The backend folder '" + root +
             "/occupied/below' cannot be used: it cannot be created (Not a directory)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + " + " + (c.backend ? c.backend : "(default)"));
        DataFolder::SetOverride(_temp / c.data);
        // nullopt clears the backend left by the row before; otherwise "shared-backend" would
        // carry over into the third row.
        DataFolder::SetBackendOverride(c.backend ? std::optional(_temp / c.backend) : std::nullopt);
        EXPECT_EQ(DataFolder::CheckFolders(), c.error);
    }
}

}  // namespace
}  // namespace engine::device
