/*
 * Checks the identity of a device and the GUID helper. An id is generated on first use, stored in
 * the device_id file of the given folder and read from there by later instances; a damaged file is
 * replaced with a warning, and a folder that cannot be written still yields an id that lasts as
 * long as the object. The process-wide instance must be configured with a folder before it is
 * asked.
 */
#include "engine/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/device/Console.h"
#include "engine/device/Guid.h"
#include "tests/engine/device/TempFolder.h"

namespace engine::device {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(DeviceInfo, IdIsMadeOnceAndReadBackOnLaterRuns) {
    TempFolder folder;
    // The object is a temporary and is gone after this line, so the instance named later can know
    // the id only from the file.
    const std::string id = DeviceInfo(folder.Path()).DeviceUniqueIdentifier();
    EXPECT_TRUE(DeviceInfo::IsValidDeviceId(id)) << id;
    EXPECT_EQ(ReadFile(folder / "device_id"), id + "\n");

    DeviceInfo later(folder.Path());
    EXPECT_EQ(later.DeviceUniqueIdentifier(), id);
    EXPECT_EQ(later.DeviceUniqueIdentifier(), id);

    TempFolder otherDevice;
    EXPECT_NE(DeviceInfo(otherDevice.Path()).DeviceUniqueIdentifier(), id);
}

TEST(DeviceInfo, DamagedIdFileGetsANewId) {
    // A valid id is exactly 32 lower-case hex digits. The last entry has the right length, 16 + 1
    // + 15 = 32, but holds a zero byte, so the explicit length is needed. Its literal is split
    // because \0 followed by 12 would be read as one octal escape.
    const std::string damaged[] = {
        "",
        "\n",
        "not an id",
        "0123456789abcdef0123456789abcde",    // 31 digits
        "0123456789abcdef0123456789abcdef0",  // 33 digits
        "0123456789ABCDEF0123456789ABCDEF",   // upper case
        "0123456789abcdef0123456789abcdeg",
        " 0123456789abcdef0123456789abcdef",
        std::string("0123456789abcdef\0"
                    "123456789abcdef",
                    32),
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        TempFolder folder;
        WriteFile(folder / "device_id", text);
        ScopedConsoleCapture console;
        const std::string id = DeviceInfo(folder.Path()).DeviceUniqueIdentifier();
        EXPECT_TRUE(DeviceInfo::IsValidDeviceId(id)) << id;
        EXPECT_TRUE(console.Contains(ConsoleKind::Warning, {"device_id", "damaged"}));
        // A fresh instance returns the same id, which shows that the replacement was written to
        // the file and not just kept in memory.
        EXPECT_EQ(DeviceInfo(folder.Path()).DeviceUniqueIdentifier(), id);
    }
}

TEST(DeviceInfo, StoredIdWithoutNewlineIsAccepted) {
    TempFolder folder;
    WriteFile(folder / "device_id", "00112233445566778899aabbccddeeff");
    EXPECT_EQ(DeviceInfo(folder.Path()).DeviceUniqueIdentifier(), "00112233445566778899aabbccddeeff");
}

TEST(DeviceInfo, UnwritableFolderStillGivesAnIdForThisRun) {
    TempFolder folder;
    WriteFile(folder / "blocked", "a file, not a folder");
    ScopedConsoleCapture console;
    // The folder path names a regular file, so device_id can be neither read nor written below it.
    DeviceInfo info(folder / "blocked");
    const auto id = info.DeviceUniqueIdentifier();
    EXPECT_TRUE(DeviceInfo::IsValidDeviceId(id));
    // With nothing on disk, the second call can match only if the object remembers the id it made.
    EXPECT_EQ(info.DeviceUniqueIdentifier(), id);
    EXPECT_GE(console.Count(ConsoleKind::Error), 1u);
}

TEST(DeviceInfo, ProcessInstanceFollowsTheConfiguredFolder) {
    TempFolder first;
    TempFolder second;
    WriteFile(first / "device_id", "00000000000000000000000000000001\n");
    WriteFile(second / "device_id", "00000000000000000000000000000002\n");
    DeviceInfo::ConfigureInstance(first.Path());
    EXPECT_EQ(DeviceInfo::Instance().DeviceUniqueIdentifier(), "00000000000000000000000000000001");
    DeviceInfo::ConfigureInstance(second.Path());
    // Configuring again must drop the id already read from the first folder, otherwise the cached
    // value ending in 1 would come back.
    EXPECT_EQ(DeviceInfo::Instance().DeviceUniqueIdentifier(), "00000000000000000000000000000002");
}

TEST(DeviceInfo, DesktopIsALinuxDeviceBuild) {
    EXPECT_EQ(DeviceInfo::CurrentPlatform(), Platform::LinuxPlayer);
    EXPECT_FALSE(DeviceInfo::IsEditor());
#if defined(QF_DEVELOPMENT_BUILD)
    EXPECT_TRUE(DeviceInfo::IsDevelopmentBuild());
#else
    EXPECT_FALSE(DeviceInfo::IsDevelopmentBuild());
#endif
    EXPECT_STREQ(ToString(DeviceInfo::CurrentPlatform()), "LinuxPlayer");
    EXPECT_EQ(DeviceInfo::ProductName(), "Quiet Floors");
    EXPECT_FALSE(DeviceInfo::Version().empty());
}

TEST(Guid, NewGuidsAreVersionFourLowerCaseAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const auto guid = NewGuidString();
        ASSERT_TRUE(IsGuidString(guid)) << guid;
        // Index 14 is the first digit of the third group, after 8 + 1 + 4 + 1 characters, and
        // holds the version. Index 19 opens the fourth group; its top two bits are fixed to 10,
        // which leaves 8, 9, a or b.
        EXPECT_EQ(guid[14], '4') << guid;
        EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
        EXPECT_EQ(guid.find_first_of("ABCDEF"), std::string::npos) << guid;
        seen.insert(guid);
    }
    // The set drops duplicates, so a size of 200 means no GUID was repeated.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, RecognisesOnlyTheDashedForm) {
    EXPECT_TRUE(IsGuidString("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_TRUE(IsGuidString("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    // Among these are a form without dashes, one in braces, one a digit short, one with an
    // underscore for a dash and one ending in g, which is not a hex digit.
    const char* bad[] = {"",
                         "0f8fad5bd9cb469fa16570867728950e",
                         "{0f8fad5b-d9cb-469f-a165-70867728950e}",
                         "0f8fad5b-d9cb-469f-a165-70867728950",
                         "0f8fad5b-d9cb-469f-a165_70867728950e",
                         "0f8fad5b-d9cb-469f-a165-70867728950g"};
    for (const char* text : bad) EXPECT_FALSE(IsGuidString(text)) << text;
}

}  // namespace
}  // namespace engine::device
