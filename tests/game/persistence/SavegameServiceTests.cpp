/*
 * Runs the savegame service against real files in a temporary folder and checks what it loads,
 * writes, logs and keeps. A service reads the files while it is being made, so a test places its
 * files first, then calls MakeService, and only then looks at the live savegame, the logger, the
 * preferences and the folder. Three parameterized suites feed tables of cases through one fixed
 * sequence of steps: states of the two files, texts that must be refused, and valid texts with a
 * part missing. The remaining tests cover newer documents, the order of work in a save, and
 * overwriting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/device/Guid.h"
#include "tests/game/persistence/SavegameTestSupport.h"

namespace qf::persistence_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Json = nlohmann::ordered_json;

// The two ids differ so that the id of the live savegame tells which file it came from.
constexpr const char* MainId = "11111111-1111-4111-8111-111111111111";
constexpr const char* BackupId = "22222222-2222-4222-8222-222222222222";

// GoogleTest makes a new fixture object for every test, so no test sees the files, preferences or
// log entries of another.
class SavegameServiceTest : public ::testing::Test {
  protected:
    // The coins differ as well as the ids, 10 here and 20 in the backup, so a test can also tell
    // whose data became live.
    std::string MainText() { return environment.SavegameText(MainId, 10); }
    std::string BackupText() { return environment.SavegameText(BackupId, 20); }

    SavegameEnvironment environment;
};

// Having no files is the normal first start and not a failure, so the error log must stay empty to
// the end.
TEST_F(SavegameServiceTest, WithoutFilesANewGameIsLiveAndNothingIsWrittenUntilTheFirstSave) {
    auto service = environment.MakeService();
    const auto savegame = service->Savegame();
    // 11 is the version of a new game. The handwritten texts further down use it as the current
    // version, and 12 as a newer one.
    EXPECT_EQ(savegame->Version, 11);
    // The id preference is set when the new game becomes live, before any save.
    EXPECT_EQ(environment.preferences->UserId(), savegame->Id);
    EXPECT_FALSE(std::filesystem::exists(environment.MainPath()));
    EXPECT_FALSE(std::filesystem::exists(environment.BackupPath()));

    service->Save();
    const auto main = ReadFile(environment.MainPath());
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(main);
    EXPECT_EQ(*main, service->GetSavegameJsonString());
    // Main is known to hold a value here, so this equality also proves that the backup exists.
    EXPECT_EQ(ReadFile(environment.BackupPath()), main);
    EXPECT_THAT(environment.logger->Errors(), IsEmpty());
}

// Each bad state fails at a different step of loading, and so with a different error: Unreadable
// when the file is read, NotJson at parsing, NoVersion at migration, Unmappable at
// deserialization.
enum class FileState { Missing, Good, NotJson, Unmappable, NoVersion, Unreadable };

// One row of the load table: the state of both files before the start, and what the start must
// make of them. The errors are compared as a whole list, so their order and number count too.
struct LoadChainCase {
    const char* name;
    FileState main;
    FileState backup;
    const char* expectedId;  // null: a new game
    std::vector<std::string> expectedErrors;
    // Set aside means renamed within the same folder to a name with ".corrupt-" and a time stamp.
    // A missing file or one that was not needed is never expected to be set aside.
    bool mainSetAside;
    bool backupSetAside;
};

class SavegameLoadChainTest : public SavegameServiceTest,
                              public ::testing::WithParamInterface<LoadChainCase> {
  protected:
    // Puts a file of the given state at the path. The damaged states are made from the good text,
    // so that each differs from a loadable file in just one way.
    void Place(const std::filesystem::path& path, FileState state, const std::string& goodText) {
        switch (state) {
            case FileState::Missing:
                break;
            case FileState::Good:
                WriteFile(path, goodText);
                break;
            case FileState::NotJson:
                // The first half of a JSON object still has its outer brace open, so it cannot
                // parse.
                WriteFile(path, goodText.substr(0, goodText.size() / 2));
                break;
            case FileState::Unmappable: {
                Json document = Json::parse(goodText);
                // Still valid JSON with a valid version, but with text where a number belongs, so
                // only the mapping to the savegame types can refuse it.
                document["Data"]["Energy"]["CurrentAmount"] = "five";
                WriteFile(path, document.dump());
                break;
            }
            case FileState::NoVersion: {
                Json document = Json::parse(goodText);
                // The document parses, but without a version the migration step cannot tell where
                // to begin.
                document.erase("Version");
                WriteFile(path, document.dump());
                break;
            }
            case FileState::Unreadable:
                // Root reads any file whatever its mode; reading this one fails for everybody.
                std::filesystem::create_symlink("/proc/self/mem", path);
                break;
        }
    }
};

// Runs one row of the table: place both files, start the service, check the choice it made and the
// files it kept, then save once.
TEST_P(SavegameLoadChainTest, LoadsMainElseBackupElseNewGameAndKeepsFailedFiles) {
    const LoadChainCase& testCase = GetParam();
    const std::string mainText = MainText();
    const std::string backupText = BackupText();
    Place(environment.MainPath(), testCase.main, mainText);
    Place(environment.BackupPath(), testCase.backup, backupText);
    // Taken before the service starts, because the start renames a file it cannot load and the
    // kept copy must be compared with the original bytes.
    const auto mainBefore = ReadFile(environment.MainPath());
    const auto backupBefore = ReadFile(environment.BackupPath());

    auto service = environment.MakeService();

    if (testCase.expectedId != nullptr) {
        EXPECT_EQ(service->Savegame()->Id, testCase.expectedId);
    } else {
        // The id of a new game is not known in advance, so the test can only show that it came
        // from neither file.
        EXPECT_NE(service->Savegame()->Id, MainId);
        EXPECT_NE(service->Savegame()->Id, BackupId);
    }
    // The preference has to follow the live savegame whether it came from main, from the backup or
    // from a new game.
    EXPECT_EQ(environment.preferences->UserId(), service->Savegame()->Id);
    EXPECT_EQ(environment.logger->Errors(), testCase.expectedErrors);

    // This prefix does not match kept backups, whose names go on with "_backup" after "savegame",
    // so the two lists never mix.
    const auto mainAside = FilesStartingWith(environment.folder.Path(), "savegame.json.corrupt-");
    const auto backupAside = FilesStartingWith(environment.folder.Path(), "savegame_backup.json.corrupt-");
    // The sizes must hold before element 0 is used below.
    ASSERT_EQ(mainAside.size(), testCase.mainSetAside ? 1u : 0u);
    ASSERT_EQ(backupAside.size(), testCase.backupSetAside ? 1u : 0u);
    // Eight digits, T, six digits and Z. regex_match compares the whole name, so anything after
    // the Z would fail; that fits here because the folder is new and holds no earlier kept file to
    // collide with.
    const std::regex stamp(R"(savegame\.json\.corrupt-\d{8}T\d{6}Z)");
    if (testCase.mainSetAside) {
        EXPECT_TRUE(std::regex_match(mainAside[0], stamp)) << mainAside[0];
        // Reading through the link fails, so there are no bytes to compare. That the entry was
        // renamed is already checked above.
        if (testCase.main != FileState::Unreadable) {
            EXPECT_EQ(ReadFile(environment.folder.Path() / mainAside[0]), mainBefore);
        }
    }
    if (testCase.backupSetAside) {
        EXPECT_EQ(ReadFile(environment.folder.Path() / backupAside[0]), backupBefore);
    }

    // The next save repairs both files with the live document.
    service->Save();
    // The main path is free or still holds the old file at this point, depending on the row; after
    // the save both paths must hold the same text.
    const auto written = ReadFile(environment.MainPath());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, service->GetSavegameJsonString());
    EXPECT_EQ(ReadFile(environment.BackupPath()), written);
}

// A good main file wins even beside a good backup, and a missing main file falls back to the
// backup without an error. With both files broken, each logs its own error and is set aside, and a
// null id asks for a new game. The lambda at the end turns the name of a case into the name of its
// test, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavegameLoadChainTest,
    ::testing::Values(
        LoadChainCase{"MainGood", FileState::Good, FileState::Good, MainId, {}, false, false},
        LoadChainCase{"MainGoodNoBackup", FileState::Good, FileState::Missing, MainId, {}, false, false},
        LoadChainCase{"MainNotJsonBackupGood",
                      FileState::NotJson,
                      FileState::Good,
                      BackupId,
                      {"Error parsing Savegame"},
                      true,
                      false},
        LoadChainCase{"MainUnmappableBackupGood",
                      FileState::Unmappable,
                      FileState::Good,
                      BackupId,
                      {"Error deserializing Savegame"},
                      true,
                      false},
        LoadChainCase{"MainWithoutVersionBackupGood",
                      FileState::NoVersion,
                      FileState::Good,
                      BackupId,
                      {"Error migrating Savegame"},
                      true,
                      false},
        LoadChainCase{
            "MainMissingBackupGood", FileState::Missing, FileState::Good, BackupId, {}, false, false},
        LoadChainCase{"BothBad",
                      FileState::NotJson,
                      FileState::NotJson,
                      nullptr,
                      {"Error parsing Savegame", "Error parsing Savegame"},
                      true,
                      true},
        LoadChainCase{"MainUnreadableBackupGood",
                      FileState::Unreadable,
                      FileState::Good,
                      BackupId,
                      {"Cannot read savegame"},
                      true,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that must be refused, and the message of the single error that this must log.
struct BadTextCase {
    const char* name;
    std::string text;
    const char* error;
};

// Adds only the parameter to the fixture. These cases hand the text straight to Load, so no
// savegame file is involved.
class SavegameOutsideInputTest : public SavegameServiceTest,
                                 public ::testing::WithParamInterface<BadTextCase> {};

// Every failure is a logged error and the fallback, never a crash or a half-read savegame.
TEST_P(SavegameOutsideInputTest, IsRefusedWithTheErrorOfItsStep) {
    auto service = environment.MakeService();
    // The comparison below is between pointers, so it passes only if Load returns this very object
    // and not an equal savegame built elsewhere.
    const auto fallback = std::make_shared<Savegame>();
    EXPECT_EQ(service->Load(GetParam().text, [&] { return fallback; }), fallback);
    // Exactly one error: once a step has failed, the later ones must not run and log their own.
    EXPECT_THAT(environment.logger->Errors(), ElementsAre(GetParam().error));
}

// A small valid savegame (what it lacks gets new-game values) with one member set.
std::string WithMember(const std::string& path, const Json& value) {
    // Id and Version are enough for a document that loads, so a refusal can only come from the
    // member that is added.
    Json document = {{"Id", MainId}, {"Version", 11}};
    Json* node = &document;
    std::string rest = path;
    // Walks down one name per dot, and operator[] creates the objects that are missing. For
    // "Data.Energy.CurrentAmount" the loop enters Data, then Energy, and leaves "CurrentAmount" in
    // rest for the assignment after it. A path without a dot, such as "Id", skips the loop and
    // replaces the member at the top.
    for (std::size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1)) {
        node = &(*node)[rest.substr(0, dot)];
    }
    (*node)[rest] = value;
    // Dumped without indentation, as one line of text.
    return document.dump();
}

// The numbers sit right at the limits. 4294967307 is 2^32 + 11, which would turn into the valid
// version 11 if it were cut to 32 bits; 2147483648 and -2147483649 are each one step outside the
// range of a 32-bit integer. The 100,000 open brackets check that deep nesting ends in a parse
// error and not in an exhausted stack. An array at the top is valid JSON, so it passes parsing and
// is refused at the version.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavegameOutsideInputTest,
    ::testing::Values(
        BadTextCase{"Empty", "", "Error parsing Savegame"},
        BadTextCase{"Truncated", R"({"Id":"x","Version":11,"Data":{)", "Error parsing Savegame"},
        BadTextCase{"TrailingText", R"({"Version":11} {})", "Error parsing Savegame"},
        BadTextCase{"AbsurdNesting", R"({"Version":11,"Data":)" + std::string(100'000, '['),
                    "Error parsing Savegame"},
        BadTextCase{"NotAnObject", "[1,2,3]", "Error migrating Savegame"},
        BadTextCase{"VersionAsText", R"({"Version":"11"})", "Error migrating Savegame"},
        BadTextCase{"VersionBeyond32Bits", R"({"Version":4294967307})", "Error migrating Savegame"},
        BadTextCase{"VersionFraction", R"({"Version":11.5})", "Error migrating Savegame"},
        BadTextCase{"CoinsBeyond32Bits", WithMember("Data.Currencies.Currencies.0", 2147483648LL),
                    "Error deserializing Savegame"},
        BadTextCase{"AmountBelow32Bits", WithMember("Data.Energy.CurrentAmount", -2147483649LL),
                    "Error deserializing Savegame"},
        BadTextCase{"AmountAsFloat", WithMember("Data.Energy.CurrentAmount", 1.5),
                    "Error deserializing Savegame"},
        BadTextCase{"AmountNull", WithMember("Data.Energy.CurrentAmount", nullptr),
                    "Error deserializing Savegame"},
        BadTextCase{"FlagAsNumber", WithMember("Data.Flags.RateUsTriggered", 1),
                    "Error deserializing Savegame"},
        BadTextCase{"DateNotADate", WithMember("Data.Energy.RefillStartedUtc", "yesterday"),
                    "Error deserializing Savegame"},
        BadTextCase{"DateWithoutOffset", WithMember("Data.Energy.RefillStartedUtc", "2024-01-01T00:00:00"),
                    "Error deserializing Savegame"},
        BadTextCase{"DateAsNumber", WithMember("Metadata.CreatedUtc", 5), "Error deserializing Savegame"},
        BadTextCase{"SpanNotASpan", WithMember("Metadata.TotalPlayTime", "ages"),
                    "Error deserializing Savegame"},
        BadTextCase{"MapKeyNotANumber", WithMember("Data.Iaps.PurchasedIapIdToAmount.abc", 1),
                    "Error deserializing Savegame"},
        BadTextCase{"MapKeyBeyond32Bits", WithMember("Data.Iaps.PurchasedIapIdToAmount.99999999999", 1),
                    "Error deserializing Savegame"},
        BadTextCase{"MapAsArray", WithMember("Data.Currencies.Currencies", Json::array({1, 2})),
                    "Error deserializing Savegame"},
        BadTextCase{"RecordAsNumber", WithMember("Data.Energy", 5), "Error deserializing Savegame"},
        BadTextCase{"OfferAsText", WithMember("Data.Iaps.ProgressionOffers.3", "on"),
                    "Error deserializing Savegame"},
        BadTextCase{"IdAsNumber", WithMember("Id", 7), "Error deserializing Savegame"}),
    [](const auto& info) { return std::string(info.param.name); });

// Player data must not reach the log, yet an entry has to be useful. The text carries a marker in
// its id and fails at another member, so the marker would show up if any part of the document were
// copied into a message.
TEST_F(SavegameServiceTest, LogDescriptionsCarryTheErrorAndLengthButNeverTheText) {
    auto service = environment.MakeService();
    const std::string marker = "SECRET-PLAYER-DATA";
    const std::string text =
        R"({"Id":")" + marker + R"(","Version":11,"Data":{"Energy":{"CurrentAmount":"x"}}})";
    // With no fallback given, a refused text yields null.
    EXPECT_EQ(service->Load(text, nullptr), nullptr);
    EXPECT_FALSE(service->Overwrite(text));
    // The first entry comes from Load. Overwrite runs into the same error and then adds its own,
    // which makes three.
    ASSERT_EQ(environment.logger->Errors(),
              (std::vector<std::string>{"Error deserializing Savegame", "Error deserializing Savegame",
                                        "Cannot load savegame"}));
    std::vector<LogEntry> errors;
    // Goes through entries of every kind, not only errors, since a warning or an info entry could
    // carry the text just as well.
    for (const auto& entry : environment.logger->Entries()) {
        EXPECT_THAT(entry.Message + entry.Description, Not(HasSubstr(marker)));
        if (entry.Kind == LogKind::Error) errors.push_back(entry);
    }
    // The length has to appear in all three descriptions, also in the one that Overwrite adds.
    for (const auto& error : errors) EXPECT_THAT(error.Description, HasSubstr(std::to_string(text.size())));
    // The path of the failing member tells where the document broke without showing its value.
    EXPECT_THAT(errors[0].Description, HasSubstr("Data.Energy.CurrentAmount"));
    EXPECT_THAT(errors[0].Description, ::testing::StartsWith("Savegame:\n"));
}

// damage takes something out of a valid document. check then gets the loaded savegame and a new
// game made by the same factory, for values that are best compared and not written out.
struct MissingPartCase {
    const char* name;
    std::function<void(Json&)> damage;
    std::function<void(const Savegame& loaded, const Savegame& newGame)> check;
};

class SavegameMissingPartTest : public SavegameServiceTest,
                                public ::testing::WithParamInterface<MissingPartCase> {};

// A missing part is not a failure: the load must succeed, fill the gap and keep the rest. The
// checks shared by all cases come first, and those of the single case last.
TEST_P(SavegameMissingPartTest, GetsTheNewGameValueWithAWarning) {
    auto service = environment.MakeService();
    const auto newGame = environment.factory->Create();
    Json document = Json::parse(environment.SavegameText(MainId, 10));
    // A new game has false here. Setting true lets a case tell a flag that was kept from one that
    // was filled in.
    document["Data"]["Flags"]["RateUsTriggered"] = true;
    GetParam().damage(document);

    // Without a fallback, a failed load gives null and stops the test at the next line, so it
    // cannot pass for a filled-in savegame.
    const auto loaded = service->Load(document.dump(), nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_THAT(environment.logger->Errors(), IsEmpty());
    // Warnings are counted only in builds with debug logging. One is expected per damage, even
    // where a whole branch such as Data is gone, not one for each value below it.
    if constexpr (kDebugLogging) {
        EXPECT_EQ(environment.logger->Warnings().size(), 1u);
    }
    ASSERT_NE(loaded->Data, nullptr);
    // The records have unrelated types, so they are cast to plain pointers to fit in one list.
    // None may be null after a load, because the game reads through them directly.
    for (const void* record : {static_cast<const void*>(loaded->Data->Currencies.get()),
                               static_cast<const void*>(loaded->Data->Energy.get()),
                               static_cast<const void*>(loaded->Data->Flags.get()),
                               static_cast<const void*>(loaded->Data->Analytics.get()),
                               static_cast<const void*>(loaded->Data->Iaps.get()),
                               static_cast<const void*>(loaded->Data->Interstitial.get()),
                               static_cast<const void*>(loaded->Metadata.get())}) {
        EXPECT_NE(record, nullptr);
    }
    // Holds even where the map, its record or the whole of Data was removed.
    EXPECT_TRUE(loaded->Data->Currencies->Currencies.contains(CurrencyType::Coins));
    GetParam().check(*loaded, *newGame);
}

// Each case removes one part or sets it to null. Null counts as missing for a record or a map,
// while a null number is refused in the table of bad texts above.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavegameMissingPartTest,
    ::testing::Values(
        MissingPartCase{"EnergyRecord", [](Json& d) { d["Data"].erase("Energy"); },
                        [](const Savegame& s, const Savegame&) {
                            // 5 is the maximum energy in the config that the environment gives its
                            // factory.
                            EXPECT_EQ(s.Data->Energy->CurrentAmount, 5);
                            // The neighbouring record keeps the true from the text, so only the
                            // missing record was replaced.
                            EXPECT_TRUE(s.Data->Flags->RateUsTriggered);
                        }},
        MissingPartCase{
            "FlagsRecordNull", [](Json& d) { d["Data"]["Flags"] = nullptr; },
            [](const Savegame& s, const Savegame&) { EXPECT_FALSE(s.Data->Flags->RateUsTriggered); }},
        MissingPartCase{"WholeData", [](Json& d) { d.erase("Data"); },
                        [](const Savegame& s, const Savegame&) {
                            EXPECT_EQ(s.Id, MainId);
                            // 0 is the new-game value; the 10 coins of the text went away together
                            // with Data.
                            EXPECT_EQ(s.Data->Currencies->Currencies.at(CurrencyType::Coins), 0);
                        }},
        MissingPartCase{"Metadata", [](Json& d) { d.erase("Metadata"); },
                        [](const Savegame& s, const Savegame& n) {
                            EXPECT_EQ(s.Metadata->DeviceId, n.Metadata->DeviceId);
                            // The coins of the text survive, because only Metadata was removed.
                            EXPECT_EQ(s.Data->Currencies->Currencies.at(CurrencyType::Coins), 10);
                        }},
        MissingPartCase{
            "CurrenciesMap", [](Json& d) { d["Data"]["Currencies"].erase("Currencies"); },
            [](const Savegame& s, const Savegame&) { EXPECT_EQ(s.Data->Currencies->Currencies.size(), 1u); }},
        MissingPartCase{"CoinsKey", [](Json& d) { d["Data"]["Currencies"]["Currencies"] = Json::object(); },
                        [](const Savegame& s, const Savegame&) {
                            EXPECT_EQ(s.Data->Currencies->Currencies.at(CurrencyType::Coins), 0);
                        }},
        MissingPartCase{"PurchasesMap",
                        [](Json& d) { d["Data"]["Iaps"]["PurchasedIapIdToAmount"] = nullptr; },
                        [](const Savegame& s, const Savegame&) {
                            EXPECT_TRUE(s.Data->Iaps->PurchasedIapIdToAmount.empty());
                        }},
        MissingPartCase{"OfferRecordNull",
                        [](Json& d) {
                            // An offer has no new-game counterpart to fill in, so a null entry is
                            // dropped from the map, while the entry beside it is kept.
                            d["Data"]["Iaps"]["ProgressionOffers"]["4"] = nullptr;
                            d["Data"]["Iaps"]["ProgressionOffers"]["5"] = {{"State", 2}};
                        },
                        [](const Savegame& s, const Savegame&) {
                            const auto& offers = s.Data->Iaps->ProgressionOffers;
                            EXPECT_FALSE(offers.contains(4));
                            ASSERT_TRUE(offers.contains(5));
                            // The 2 in the text is the number of this enum value.
                            EXPECT_EQ(offers.at(5).State, ProgressionOfferState::Finished);
                        }},
        MissingPartCase{"EmptyId", [](Json& d) { d["Id"] = ""; },
                        [](const Savegame& s, const Savegame&) {
                            // An empty id counts as missing. The generated one is different each
                            // time, so the test checks its form and not its value.
                            EXPECT_TRUE(engine::device::IsGuidString(s.Id));
                            EXPECT_NE(s.Id, MainId);
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// A document from a newer game loads with its version unchanged. Saving could drop what this game
// does not know, so the original file is kept first under a name of its own.
TEST_F(SavegameServiceTest, ANewerDocumentIsKeptAsItIsAndItsFileSetAsideBeforeTheFirstWrite) {
    Json document = Json::parse(MainText());
    document["Version"] = 12;
    // A member unknown to this game: it must not make the load fail.
    document["Data"]["FutureFeature"] = {{"Level", 3}};
    const std::string newerText = document.dump();
    WriteFile(environment.MainPath(), newerText);
    WriteFile(environment.BackupPath(), BackupText());

    auto service = environment.MakeService();
    EXPECT_EQ(service->Savegame()->Id, MainId);
    EXPECT_EQ(service->Savegame()->Version, 12);
    EXPECT_THAT(environment.logger->Errors(), IsEmpty());
    // Loading alone leaves the file where it is; it is moved only when a save is about to replace
    // it.
    EXPECT_EQ(ReadFile(environment.MainPath()), newerText);

    service->Save();
    const auto aside = FilesStartingWith(environment.folder.Path(), "savegame.json.newer-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(environment.folder.Path() / aside[0]), newerText);
    // The version stays 12 and is not lowered to 11, so the saved text still says which game it
    // came from.
    EXPECT_EQ(Json::parse(*ReadFile(environment.MainPath()))["Version"], 12);

    // Only once: later saves just write.
    service->Save();
    // The dot at the end of the prefix leaves out savegame.json itself, so only kept files are
    // counted, and there is still just one after the second save.
    EXPECT_EQ(FilesStartingWith(environment.folder.Path(), "savegame.json.").size(), 1u);
    // The backup held an ordinary version 11 document, so it was simply overwritten.
    EXPECT_THAT(FilesStartingWith(environment.folder.Path(), "savegame_backup.json."), IsEmpty());
}

TEST_F(SavegameServiceTest, SaveRaisesOnBeforeSaveFirstThenFlushesPreferencesAndWritesBothFiles) {
    auto service = environment.MakeService();
    std::vector<std::string> seen;
    auto subscription = service->OnBeforeSave()->Subscribe([&](const engine::rx::Unit&) {
        // A subscriber's change must reach this very save.
        service->Savegame()->Data->Analytics->LastSessionNumber = 42;
        // Notes how many flushes had happened when the event came, which is how the order of event
        // and flush becomes visible.
        seen.push_back(std::to_string(environment.preferences->saves));
    });
    const int flushesBefore = environment.preferences->saves;
    service->Save();
    // One element shows that the event was raised once, and its value that the preferences had not
    // been flushed by then.
    EXPECT_EQ(seen, std::vector<std::string>{std::to_string(flushesBefore)});
    EXPECT_EQ(environment.preferences->saves, flushesBefore + 1);
    EXPECT_EQ(Json::parse(*ReadFile(environment.MainPath()))["Data"]["Analytics"]["LastSessionNumber"], 42);
    EXPECT_EQ(ReadFile(environment.BackupPath()), ReadFile(environment.MainPath()));
    // The callback refers to seen, which is destroyed before service because it was declared after
    // it, so the subscription has to end here.
    subscription->Dispose();
}

// Changes made since the last save must not be lost when the service is disposed. The new value 2
// differs from the 5 of a new game, so the file shows that the change arrived.
TEST_F(SavegameServiceTest, DisposeSaves) {
    auto service = environment.MakeService();
    service->Savegame()->Data->Energy->CurrentAmount = 2;
    service->Dispose();
    EXPECT_EQ(Json::parse(*ReadFile(environment.MainPath()))["Data"]["Energy"]["CurrentAmount"], 2);
}

TEST_F(SavegameServiceTest, OverwriteWithTextThatIsNotJsonChangesNothing) {
    auto service = environment.MakeService();
    // Puts both files on disk first, so that there is something to compare.
    service->Save();
    const auto live = service->Savegame();
    const auto mainBefore = ReadFile(environment.MainPath());
    const auto backupBefore = ReadFile(environment.BackupPath());
    const int flushesBefore = environment.preferences->saves;

    EXPECT_FALSE(service->Overwrite("not a savegame"));
    // Compares pointers: the live object itself stays in place and is not replaced by an equal
    // one.
    EXPECT_EQ(service->Savegame(), live);
    EXPECT_EQ(environment.preferences->UserId(), live->Id);
    EXPECT_EQ(ReadFile(environment.MainPath()), mainBefore);
    EXPECT_EQ(ReadFile(environment.BackupPath()), backupBefore);
    // A refused text must not even cause a flush of the preferences.
    EXPECT_EQ(environment.preferences->saves, flushesBefore);
    EXPECT_EQ(environment.logger->Errors(),
              (std::vector<std::string>{"Error parsing Savegame", "Cannot load savegame"}));
}

TEST_F(SavegameServiceTest, OverwriteMakesTheDocumentLiveWritesItAndTheIdPreferenceFollows) {
    auto service = environment.MakeService();
    const auto oldId = service->Savegame()->Id;

    // The text only serves as a document with another id; no savegame file has been written at
    // this point.
    ASSERT_TRUE(service->Overwrite(BackupText()));
    EXPECT_EQ(service->Savegame()->Id, BackupId);
    EXPECT_EQ(service->Savegame()->Data->Currencies->Currencies.at(CurrencyType::Coins), 20);
    EXPECT_EQ(environment.preferences->UserId(), BackupId);
    EXPECT_EQ(ReadFile(environment.MainPath()), service->GetSavegameJsonString());
    EXPECT_EQ(ReadFile(environment.BackupPath()), service->GetSavegameJsonString());
    // Shows that the id really changed, without which the checks above would prove nothing.
    EXPECT_NE(oldId, BackupId);

    // The id reached the preference file with the save.
    engine::device::PreferenceStore reread(environment.folder.Path());
    EXPECT_EQ(reread.GetString("UserInfo.Id"), BackupId);
}

// The new document may become live only once it is on disk. If main cannot be written, the live
// savegame, the id and the backup all stay as they were; replacing the backup first would have
// destroyed the last copy of the old savegame.
TEST_F(SavegameServiceTest, OverwriteReportsFalseAndChangesNeitherFileWhenTheMainFileCannotBeWritten) {
    auto service = environment.MakeService();
    service->Save();
    const auto live = service->Savegame();
    const auto backupBefore = ReadFile(environment.BackupPath());
    // Renaming a file over a directory fails, for root too.
    std::filesystem::remove(environment.MainPath());
    std::filesystem::create_directory(environment.MainPath());

    EXPECT_FALSE(service->Overwrite(BackupText()));
    EXPECT_EQ(service->Savegame(), live);
    EXPECT_EQ(environment.preferences->UserId(), live->Id);
    EXPECT_THAT(environment.logger->Errors(), ::testing::Contains("Cannot write savegame"));
    EXPECT_TRUE(std::filesystem::is_directory(environment.MainPath()));
    EXPECT_EQ(ReadFile(environment.BackupPath()), backupBefore);
    // A new store reads the preference file from disk, so this checks the stored id and not just
    // the one in memory.
    EXPECT_EQ(engine::device::PreferenceStore(environment.folder.Path()).GetString("UserInfo.Id"), live->Id);

    // A crash now: the next start finds no main file and loads the backup, the old savegame.
    service.reset();
    auto restarted = environment.MakeService();
    EXPECT_EQ(restarted->Savegame()->Id, live->Id);
    EXPECT_NE(restarted->Savegame()->Id, BackupId);
}

// Both starts usually fall within the same second and so get the same time stamp. The second kept
// file still needs a name of its own, or it would replace the first.
TEST_F(SavegameServiceTest, SetAsideNeverReplacesAnEarlierKeptFile) {
    WriteFile(environment.MainPath(), "{broken");
    auto first = environment.MakeService();
    // The first start renamed the broken file away, so this creates a new one at the main path.
    WriteFile(environment.MainPath(), "{broken again");
    auto second = environment.MakeService();
    const auto aside = FilesStartingWith(environment.folder.Path(), "savegame.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& name : aside) contents.push_back(*ReadFile(environment.folder.Path() / name));
    // Directory iteration has no fixed order, so the contents are compared without one.
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre("{broken", "{broken again"));
}

}  // namespace
}  // namespace qf::persistence_testing
