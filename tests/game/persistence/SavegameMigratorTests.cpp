/*
 * Checks which migrations run on a stored savegame, in which order, and what happens when one is
 * absent or throws. The first half drives SavegameMigrator directly with recording migrations and
 * compares the journal, the final version and the logged errors. The second half writes savegame
 * files and starts the whole service on them, to see that migrated JSON reaches the records and
 * that a failed migration leads to the backup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/persistence/SavegameTestSupport.h"

namespace qf::persistence_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::ordered_json;

// Records the order migrations run in and the version each one finds on the document.
class RecordingMigration : public ISavegameMigration {
  public:
    // The journal is held by reference and shared by several migrations, which puts their runs
    // into one sequence. It must outlive them.
    RecordingMigration(int version, std::vector<std::string>& journal, bool fail = false)
        : _version(version), _journal(journal), _fail(fail) {}

    int Version() const override { return _version; }
    void Migrate(Json& document) override {
        // The entry is written before the possible throw, so a failing run leaves its trace too.
        _journal.push_back(std::to_string(_version) + " sees " + document["Version"].dump());
        if (_fail) throw std::runtime_error("migration broke");
        document["Migrated" + std::to_string(_version)] = true;
    }

  private:
    int _version;
    std::vector<std::string>& _journal;
    bool _fail;
};

// boundVersions is the order in which the migrations are handed over, not the order they should
// run in. A null expectedDescription means that the log text is not checked.
struct MigrationCase {
    const char* name;
    int storedVersion;
    std::vector<int> boundVersions;
    std::vector<std::string> expectedRuns;
    int finalVersion;
    std::vector<std::string> expectedErrors;
    const char* expectedDescription;
};

class SavegameMigratorTest : public ::testing::TestWithParam<MigrationCase> {
  protected:
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::vector<std::string> journal;
};

TEST_P(SavegameMigratorTest, RunsTheMigrationsAboveTheStoredVersionInAscendingOrder) {
    const MigrationCase& testCase = GetParam();
    std::vector<std::shared_ptr<ISavegameMigration>> migrations;
    for (int version : testCase.boundVersions)
        migrations.push_back(std::make_shared<RecordingMigration>(version, journal));
    SavegameMigrator migrator(migrations, logger);
    // The document has no Data, so the migrator may rely on nothing but the version.
    Json document = {{"Id", "x"}, {"Version", testCase.storedVersion}};

    migrator.Migrate(document);

    EXPECT_EQ(journal, testCase.expectedRuns);
    EXPECT_EQ(document["Version"], testCase.finalVersion);
    EXPECT_EQ(logger->Errors(), testCase.expectedErrors);
    if (testCase.expectedDescription != nullptr) {
        ASSERT_FALSE(logger->Entries().empty());
        EXPECT_EQ(logger->Entries()[0].Description, testCase.expectedDescription);
    }
}

// From version 9, the migrations 10 and 11 run although they are bound as 11, 9, 10, and 9 itself
// is left out. "10 sees 10" shows that the document already carries the new version when Migrate
// is called. From version 8 with only 11 bound, the gap is logged once, but 11 still runs and the
// version ends at 11. With none bound the version stays at 10. A newer savegame, 12, is neither
// changed nor reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavegameMigratorTest,
    ::testing::Values(
        MigrationCase{"CurrentIsUntouched", 11, {9, 10, 11}, {}, 11, {}, nullptr},
        MigrationCase{"NineRunsTenThenEleven", 9, {11, 9, 10}, {"10 sees 10", "11 sees 11"}, 11, {}, nullptr},
        MigrationCase{"TenWithNoneBound",
                      10,
                      {},
                      {},
                      10,
                      {"Missing savegame migration"},
                      "Migrating from version 10 to version 11"},
        MigrationCase{"EightWithOnlyElevenBound",
                      8,
                      {11},
                      {"11 sees 11"},
                      11,
                      {"Missing savegame migration"},
                      "Migrating from version 8 to version 11"},
        MigrationCase{"NewerThanCurrent", 12, {9, 10, 11}, {}, 12, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavegameMigratorFailureTest, ADocumentWithoutAnIntegerVersionThrows) {
    SavegameMigrator migrator({}, std::make_shared<RecordingLogger>());
    // The version is absent, a string, null, or looked up in an array that has no members. The
    // loop copies each document because Migrate needs one it can modify.
    for (Json document :
         {Json{{"Id", "x"}}, Json{{"Version", "11"}}, Json{{"Version", nullptr}}, Json::array()}) {
        SCOPED_TRACE(document.dump());
        EXPECT_ANY_THROW(migrator.Migrate(document));
    }
}

class SavegameMigrationLoadTest : public ::testing::Test {
  protected:
    // Changes nothing but the version number, so the text keeps the current layout whatever
    // version it claims.
    std::string TextAtVersion(const char* id, int version) {
        Json document = Json::parse(environment.SavegameText(id));
        document["Version"] = version;
        return document.dump();
    }

    SavegameEnvironment environment;
    std::vector<std::string> journal;
};

// The savegame is still loaded, but its version must not be raised to 11. Saved as 10, it remains
// due for a migration on a later start that has one bound.
TEST_F(SavegameMigrationLoadTest, AVersionTenSavegameWithNoMigrationStaysAtTenAndIsSavedSo) {
    WriteFile(environment.MainPath(), TextAtVersion("11111111-1111-4111-8111-111111111111", 10));
    auto service = environment.MakeService();
    EXPECT_EQ(service->Savegame()->Version, 10);
    EXPECT_THAT(environment.logger->Errors(), ElementsAre("Missing savegame migration"));
    service->Save();
    EXPECT_EQ(Json::parse(*ReadFile(environment.MainPath()))["Version"], 10);
}

TEST_F(SavegameMigrationLoadTest, MigratedFieldsReachTheRecords) {
    // A migration that fills a field the old layout did not have.
    class FillEnergy : public ISavegameMigration {
      public:
        int Version() const override { return 11; }
        // Works on the raw JSON before the records are read from it, which is how the 3 ends up in
        // AdRefillsPerformed.
        void Migrate(Json& document) override { document["Data"]["Energy"]["AdRefillsPerformed"] = 3; }
    };
    WriteFile(environment.MainPath(), TextAtVersion("11111111-1111-4111-8111-111111111111", 10));
    auto service = environment.MakeService({std::make_shared<FillEnergy>()});
    EXPECT_EQ(service->Savegame()->Version, 11);
    EXPECT_EQ(service->Savegame()->Data->Energy->AdRefillsPerformed, 3);
    EXPECT_THAT(environment.logger->Errors(), IsEmpty());
}

// The main file at 10 needs the migration that throws, so the service logs the error and takes the
// backup instead. The backup is already at 11, needs no migration, and adds nothing to the
// journal.
TEST_F(SavegameMigrationLoadTest, AThrowingMigrationFallsThroughToTheBackup) {
    WriteFile(environment.MainPath(), TextAtVersion("11111111-1111-4111-8111-111111111111", 10));
    WriteFile(environment.BackupPath(), TextAtVersion("22222222-2222-4222-8222-222222222222", 11));
    auto service = environment.MakeService({std::make_shared<RecordingMigration>(11, journal, true)});
    EXPECT_EQ(service->Savegame()->Id, "22222222-2222-4222-8222-222222222222");
    EXPECT_EQ(journal, std::vector<std::string>{"11 sees 11"});
    EXPECT_THAT(environment.logger->Errors(), ElementsAre("Error migrating Savegame"));
}

}  // namespace
}  // namespace qf::persistence_testing
