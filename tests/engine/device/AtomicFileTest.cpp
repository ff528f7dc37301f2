/*
 * Checks that a file is replaced as a whole or not at all, that temporary files are cleaned up,
 * and that reading accepts regular files. Each test prepares its own folder, calls AtomicFile and
 * looks at the results. Several also compare the names in the folder, which exposes temporaries
 * left by a write. Two tests force a failure through a process limit or folder permissions and
 * undo that before they check.
 */
#include "engine/device/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "tests/engine/device/TempFolder.h"

namespace engine::device {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

class AtomicFileTest : public ::testing::Test {
  protected:
    // Nothing but the expected names may be left in the folder: no temporary files.
    void ExpectOnly(std::vector<std::string> names) const {
        // Sorting both sides makes the order in the folder irrelevant; an extra or a missing name
        // still fails.
        auto actual = _temp.Names();
        std::sort(actual.begin(), actual.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(actual, names);
    }

    TempFolder _temp;
};

TEST_F(AtomicFileTest, WritesReplacesAndReadsBack) {
    const auto file = _temp / "savegame.json";
    ASSERT_TRUE(AtomicFile::WriteAllTextAtomic(file, "{\"Version\":11}"));
    EXPECT_EQ(AtomicFile::ReadAllText(file), "{\"Version\":11}");

    // The length is given because the constructor would otherwise stop at the zero byte; the five
    // bytes are a, 0, b, 0xff and a newline.
    const std::string binary("a\0b\xff\n", 5);
    ASSERT_TRUE(AtomicFile::WriteAllTextAtomic(file, binary));
    EXPECT_EQ(AtomicFile::ReadAllText(file), binary);
    ASSERT_TRUE(AtomicFile::WriteAllTextAtomic(file, ""));
    EXPECT_EQ(AtomicFile::ReadAllText(file), "");
    ExpectOnly({"savegame.json"});
}

TEST_F(AtomicFileTest, LargeTextArrivesWhole) {
    std::string text;
    // Adds up to about 1.29 million bytes, with a different number in each place, so a lost or
    // repeated block shows up.
    for (int i = 0; i < 200'000; ++i) text += std::to_string(i) + ',';
    const auto file = _temp / "big.json";
    ASSERT_TRUE(AtomicFile::WriteAllTextAtomic(file, text));
    EXPECT_EQ(AtomicFile::ReadAllText(file), text);
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheFileItReplaces) {
    const auto file = _temp / "private.json";
    WriteFile(file, "old");
    ::chmod(file.c_str(), 0600);
    // If the replacement is a newly created file, it has a mode of its own, so the old 0600 has to
    // be carried over.
    ASSERT_TRUE(AtomicFile::WriteAllTextAtomic(file, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, FailuresLeaveEverythingAsItWas) {
    std::filesystem::create_directory(_temp / "folder");
    WriteFile(_temp / "folder" / "inside.txt", "kept");
    WriteFile(_temp / "plain", "kept");
    const std::filesystem::path targets[] = {
        _temp / "folder",              // the target is a folder
        _temp / "missing" / "a.json",  // the folder does not exist
        _temp / "plain" / "a.json",    // the "folder" is a file
        _temp.Path() / "",             // no file name at all
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(AtomicFile::WriteAllTextAtomic(target, "new", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadFile(_temp / "folder" / "inside.txt"), "kept");
    EXPECT_EQ(ReadFile(_temp / "plain"), "kept");
    ExpectOnly({"folder", "plain"});
    // The check above sees the top level alone; the count of 1 shows that nothing was left beside
    // inside.txt either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_temp / "folder"), {}), 1);
}

// A write that fails halfway (here: the file size limit) must not touch the old file.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileWhole) {
    const auto file = _temp / "savegame.json";
    WriteFile(file, "old and whole");

    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process; when it is ignored, a write beyond the limit fails
    // with an error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowers the soft limit alone, since an unprivileged process could not raise a lowered hard
    // limit again. At 1024 bytes, the 8192-byte text cannot be written in full.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string error;
    // The result is kept and checked later, because the limit holds for the whole process and
    // could hit the test's own output.
    const bool written = AtomicFile::WriteAllTextAtomic(file, std::string(8192, 'x'), &error);

    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(file), "old and whole");
    ExpectOnly({"savegame.json"});
}

TEST_F(AtomicFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const auto file = _temp / "savegame.json";
    WriteFile(file, "old");
    ::chmod(_temp.Path().c_str(), 0500);
    // Without write permission on the folder no new name can be created in it. The mode is put
    // back before the checks, so the folder can be changed again whatever they find.
    const bool written = AtomicFile::WriteAllTextAtomic(file, "new");
    ::chmod(_temp.Path().c_str(), 0700);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(file), "old");
    ExpectOnly({"savegame.json"});
}

TEST_F(AtomicFileTest, RemovesOnlyTheLeftoverTemporariesOfTheNamedFiles) {
    struct Entry {
        const char* name;
        bool removed;
    };
    // A match is a dot, one of the given names, .tmp- and exactly six letters or digits: Ab12C has
    // five, Ab12Cde seven, and Ab_2Cd contains an underscore.
    const Entry entries[] = {
        {".savegame.json.tmp-Ab12Cd", true},
        {".savegame_backup.json.tmp-000000", true},
        {".preferences.json.tmp-zzzzzz", true},
        {"savegame.json", false},
        {"savegame.json.tmp-Ab12Cd", false},
        {".savegame.json.tmp-Ab12C", false},
        {".savegame.json.tmp-Ab12Cde", false},
        {".savegame.json.tmp-Ab_2Cd", false},
        {".savegame.json.corrupt-20240305T141516Z", false},
        {".other.json.tmp-Ab12Cd", false},
        {"notes.txt", false},
    };
    for (const auto& entry : entries) WriteFile(_temp / entry.name, "x");
    // Only files: a folder or a link of that name is someone else's.
    std::filesystem::create_directory(_temp / ".savegame.json.tmp-Folder");
    // Folder and Linked have six letters each, so these names fit the pattern and it is the file
    // type that spares them.
    std::filesystem::create_symlink(_temp / "notes.txt", _temp / ".savegame.json.tmp-Linked");

    const auto removed = AtomicFile::RemoveLeftoverTemporaries(
        _temp.Path(), {"savegame.json", "savegame_backup.json", "preferences.json"});

    std::vector<std::string> removedNames;
    for (const auto& path : removed) removedNames.push_back(path.filename().string());
    std::sort(removedNames.begin(), removedNames.end());
    EXPECT_EQ(removedNames,
              (std::vector<std::string>{".preferences.json.tmp-zzzzzz", ".savegame.json.tmp-Ab12Cd",
                                        ".savegame_backup.json.tmp-000000"}));
    std::vector<std::string> kept = {".savegame.json.tmp-Folder", ".savegame.json.tmp-Linked"};
    for (const auto& entry : entries) {
        if (!entry.removed) kept.emplace_back(entry.name);
    }
    ExpectOnly(kept);
}

TEST_F(AtomicFileTest, ReadAndExistsOnlyAcceptRegularFiles) {
    WriteFile(_temp / "empty", "");
    std::filesystem::create_directory(_temp / "folder");
    std::filesystem::create_symlink(_temp / "empty", _temp / "link");
    std::filesystem::create_symlink(_temp / "nowhere", _temp / "dangling");

    struct Case {
        const char* name;
        bool exists;
    };
    // Links are followed: one to a regular file counts as that file, a dangling one as missing.
    const Case cases[] = {
        {"empty", true}, {"link", true}, {"folder", false}, {"missing", false}, {"dangling", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AtomicFile::Exists(_temp / c.name), c.exists);
        EXPECT_EQ(AtomicFile::ReadAllText(_temp / c.name).has_value(), c.exists);
    }
    // An empty file reads as empty text, which stays distinct from the missing value of a failed
    // read.
    EXPECT_EQ(AtomicFile::ReadAllText(_temp / "empty"), "");
}

}  // namespace
}  // namespace engine::device
