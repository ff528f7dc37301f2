/*
 * Checks cloud saving at two levels, and the wording of elapsed times. CloudSaveTest calls the
 * service directly and looks at what arrives in the fake database: the record under Savegame and
 * the texts under Backups. CloudSaveModelTest adds the model that decides when to sync: a pass
 * reads the cloud record, compares it with the local savegame and then uploads, raises a conflict
 * or leaves the record alone. The work is asynchronous and advances as the fixture runs frames, so
 * a test starts a task, runs frames and then checks the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/persistence/cloud/CloudSaveConflictSelectionPanelPresenter.h"
#include "game/persistence/savegame/SavegameConstants.h"
#include "tests/game/persistence/CloudSaveTestSupport.h"

namespace qf {
namespace {

using engine::services::TaskOutcome;
using persistence_testing::CloudSaveEnvironment;
using persistence_testing::CountingBlocker;
using persistence_testing::FakeSceneManagementService;
using ::testing::HasSubstr;
using ::testing::Not;

class CloudSaveTest : public engine::services::testing::SchedulerFixture {
  protected:
    // Runs up to 30 frames until the task ends, then returns its result; a task still running
    // after that is reported as a failure. The task is taken by non-const reference, so callers
    // must hold it in a named variable, which also keeps a result returned by reference alive.
    // EXPECT is used because ASSERT needs a function that returns void.
    template <class T>
    decltype(auto) Await(engine::task::Task<T>& task) {
        for (int i = 0; i < 30 && !task.IsCompleted(); ++i) Frames(1);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    void Write(const engine::services::DatabaseReference& node, const std::string& json) {
        auto write = node.SetRawJsonValueAsync(json);
        Await(write);
    }
    nlohmann::json Read(const engine::services::DatabaseReference& node) {
        auto read = node.GetValueAsync();
        const auto raw = Await(read).GetRawJsonValue();
        // The parser would throw on empty text, so a node without a value becomes a JSON null
        // instead.
        return raw.empty() ? nlohmann::json() : nlohmann::json::parse(raw);
    }
    nlohmann::json Record() { return Read(env.UserNode().Child("Savegame")); }
    std::vector<std::string> Backups() {
        std::vector<std::string> texts;
        // Without backups this is null, whose items() is an empty range, so the result is an empty
        // list.
        const auto backups = Read(env.UserNode().Child("Backups"));
        // Keys sort by creation time, and so do the members of the parsed object.
        for (const auto& [key, text] : backups.items()) texts.push_back(text);
        return texts;
    }
    // A record of another device's savegame, as that device would have written it.
    std::string ForeignRecord(const std::string& savegameId, int coins,
                              const std::string& deviceId = "other-device",
                              int version = SavegameConstants::SavegameVersion) {
        nlohmann::json record;
        record["Metadata"] = {{"SavegameId", savegameId},
                              {"SavegameVersion", version},
                              {"DeviceId", deviceId},
                              {"UpdatedUtc", "2024-03-05T11:15:16+00:00"},
                              {"TotalPlayTime", "00:10:00"}};
        // The savegame travels as a string inside the record, not as nested JSON, so a test can
        // damage it and leave the metadata readable.
        record["SavegameJsonString"] = env.SavegameText(savegameId, coins);
        return record.dump();
    }

    CloudSaveEnvironment env;
    std::shared_ptr<CloudSaveService> service = env.MakeCloudService();
};

TEST_F(CloudSaveTest, TheRecordHoldsTheLiveSavegameWithThisDevicesIdUnderTheBuildsRoot) {
    // An id left over from another device must not reach the record's metadata: the upload has to
    // write this device's own.
    env.savegameService->Savegame()->Metadata->DeviceId = "the-device-it-came-from";
    auto upload = service->UpdateCloudSave();
    EXPECT_TRUE(Await(upload));

    const auto record = Record();
    EXPECT_EQ(record["SavegameJsonString"], env.savegameService->GetSavegameJsonString());
    EXPECT_EQ(record["Metadata"]["SavegameId"], env.savegameService->Savegame()->Id);
    EXPECT_EQ(record["Metadata"]["SavegameVersion"], SavegameConstants::SavegameVersion);
    EXPECT_EQ(record["Metadata"]["DeviceId"], persistence_testing::TestDeviceId);
    EXPECT_EQ(record["Metadata"]["UpdatedUtc"],
              env.savegameService->Savegame()->Metadata->UpdatedUtc.ToString());

    // The way back must give the same values: the metadata as typed fields, the savegame text
    // unchanged.
    auto metadata = service->RetrieveCloudSaveMetadata({});
    const auto read = Await(metadata);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DeviceId, persistence_testing::TestDeviceId);
    EXPECT_EQ(read->TotalPlayTime, env.savegameService->Savegame()->Metadata->TotalPlayTime);
    auto json = service->RetrieveCloudSaveJson({});
    EXPECT_EQ(Await(json), env.savegameService->GetSavegameJsonString());

    // A release build reads and writes only its own root.
    CloudSaveEnvironment release(false);
    auto releaseService = release.MakeCloudService();
    // The development record lies in the release environment's own backend, so finding none shows
    // that the service looks under another root, not in another database.
    Write(release.backend->DefaultDatabase()->GetReference("dev-cloudSave").Child("user1").Child("Savegame"),
          ForeignRecord("dev", 1));
    auto none = releaseService->RetrieveCloudSaveMetadata({});
    EXPECT_FALSE(Await(none));
    auto releaseUpload = releaseService->UpdateCloudSave();
    EXPECT_TRUE(Await(releaseUpload));
    EXPECT_TRUE(
        Read(release.backend->DefaultDatabase()->GetReference("cloudSave").Child("user1")).is_object());
}

TEST_F(CloudSaveTest, WithoutARecordTheReadsYieldNothing) {
    auto metadata = service->RetrieveCloudSaveMetadata({});
    EXPECT_FALSE(Await(metadata));
    auto json = service->RetrieveCloudSaveJson({});
    EXPECT_EQ(Await(json), std::string());
    // Having no record yet is an ordinary state, so it leaves no log entry either.
    EXPECT_TRUE(env.cloudLog->Entries().empty());
}

TEST_F(CloudSaveTest, SignedOutWithoutDatabaseOrWithAUserIdThatIsNoKeyNothingTouchesTheDatabase) {
    // Being signed out and having no database are refused silently. A missing id, or one that is
    // not a single key, is refused with an error in the log.
    struct Case {
        const char* name;
        bool authenticated;
        bool database;
        std::optional<std::string> userId;
        bool logsRefusal;
    };
    for (const auto& c :
         {Case{"signed out", false, true, "user1", false}, Case{"no database", true, false, "user1", false},
          Case{"no user id", true, true, std::nullopt, true},
          Case{"path in the id", true, true, "user1/../other", true}}) {
        SCOPED_TRACE(c.name);
        env.auth->authenticated->Set(c.authenticated);
        env.firebase->hasDatabase = c.database;
        env.auth->userId = c.userId;
        env.cloudLog->Clear();
        auto cloud = env.MakeCloudService();
        // Counted before the four calls start, so a request that was sent and then ignored would
        // show up as well.
        const auto calls = env.backend->Calls().Entries().size();
        auto upload = cloud->UpdateCloudSave();
        auto backup = cloud->BackUpToCloudSave("text");
        auto metadata = cloud->RetrieveCloudSaveMetadata({});
        auto json = cloud->RetrieveCloudSaveJson({});
        EXPECT_FALSE(Await(upload));
        EXPECT_FALSE(Await(backup));
        EXPECT_FALSE(Await(metadata));
        EXPECT_EQ(Await(json), std::string());
        EXPECT_EQ(env.backend->Calls().Entries().size(), calls);
        EXPECT_EQ(!env.cloudLog->Errors().empty(), c.logsRefusal);
    }
}

TEST_F(CloudSaveTest, AnUnreadableRecordIsLoggedWithoutItsTextAndKeptRawInTheBackups) {
    const std::string secret = "do-not-log-me";
    // SavegameId is a number where text is expected, which makes the metadata unreadable; Note
    // carries the marker that no log description may repeat.
    Write(env.UserNode().Child("Savegame"),
          R"({"Metadata": {"SavegameId": 5, "Note": ")" + secret + R"("}, "SavegameJsonString": "x"})");
    auto metadata = service->RetrieveCloudSaveMetadata({});
    EXPECT_FALSE(Await(metadata));
    ASSERT_EQ(env.cloudLog->Errors(), std::vector<std::string>{"Failed to deserialize CloudSave Metadata"});
    for (const auto& entry : env.cloudLog->Entries()) EXPECT_THAT(entry.Description, Not(HasSubstr(secret)));
    ASSERT_EQ(Backups().size(), 1u);
    // The backup is the entire record as stored, not just its savegame text, and the record itself
    // stays in place.
    EXPECT_EQ(nlohmann::json::parse(Backups()[0]), Record());

    Write(env.UserNode().Child("Savegame"), R"({"Metadata": "not an object"})");
    auto json = service->RetrieveCloudSaveJson({});
    // An unreadable record gives std::nullopt, while a missing one gives empty text, so a caller
    // can tell the two apart.
    EXPECT_EQ(Await(json), std::nullopt);
    EXPECT_EQ(env.cloudLog->Errors().back(), "Failed to deserialize CloudSaveDto");
    EXPECT_EQ(Backups().size(), 2u);

    // When that backup cannot be made the read fails, so nothing overwrites the record.
    env.backend->SetDatabaseWrites(TaskOutcome::Faulted);
    auto failing = service->RetrieveCloudSaveMetadata({});
    // Await would go on to ask the faulted task for its result, so the frames are run by hand
    // here.
    for (int i = 0; i < 30 && !failing.IsCompleted(); ++i) Frames(1);
    EXPECT_TRUE(failing.IsFaulted());
}

TEST_F(CloudSaveTest, FailedWritesAreLoggedWithTheirStatusAndYieldFalse) {
    for (auto outcome : {TaskOutcome::Faulted, TaskOutcome::Canceled}) {
        SCOPED_TRACE(engine::services::ToString(outcome));
        env.backend->SetDatabaseWrites(outcome);
        env.cloudLog->Clear();
        // Both tasks are started before either is awaited; the log order checked below relies on
        // the upload coming first.
        auto upload = service->UpdateCloudSave();
        auto backup = service->BackUpToCloudSave("text");
        EXPECT_FALSE(Await(upload));
        EXPECT_FALSE(Await(backup));
        const std::string status = outcome == TaskOutcome::Faulted ? "Status: Faulted" : "Status: Canceled";
        ASSERT_EQ(env.cloudLog->Entries().size(), 2u);
        EXPECT_EQ(env.cloudLog->Entries()[0].Message, "CloudSave update task not complete");
        EXPECT_EQ(env.cloudLog->Entries()[0].Description, status);
        EXPECT_EQ(env.cloudLog->Entries()[1].Message, "CloudSave backup not complete");
        EXPECT_EQ(env.cloudLog->Entries()[1].Description, status);
    }
}

TEST_F(CloudSaveTest, OnlyTheNewestTenBackupsAreKept) {
    for (int i = 0; i < 13; ++i) {
        auto backup = service->BackUpToCloudSave("backup " + std::to_string(i));
        EXPECT_TRUE(Await(backup));
    }
    std::vector<std::string> expected;
    // Of the thirteen backups, 0 to 12, the three oldest are gone, and 3 to 12 remain with the
    // oldest first.
    for (int i = 3; i < 13; ++i) expected.push_back("backup " + std::to_string(i));
    EXPECT_EQ(Backups(), expected);
}

// The savegame context's cloud-save model over the environment, started as the context starts it.
class CloudSaveModelTest : public CloudSaveTest {
  protected:
    // Initialize starts a first pass when signed in; later ones follow scene switches and
    // sign-ins. The model lives in the current disposer, so a test that starts a second model
    // first disposes the old scope and puts a new one in its place. Otherwise both models would
    // answer the same scene switch.
    std::shared_ptr<CloudSaveModel> StartModel() {
        auto model = std::make_shared<CloudSaveModel>(env.savegameService, service, env.auth, scenes, blocker,
                                                      modelLog, disposer);
        model->Initialize();
        return model;
    }
    // Runs before the members of the base fixture are destroyed, so the model's scope ends while
    // the environment is still there.
    ~CloudSaveModelTest() override { disposer->Dispose(); }

    // The count covers the backend as a whole, seeding through Write included, so a test that
    // seeds a record compares with a count taken afterwards.
    size_t Uploads() const { return env.backend->Calls().Count("Database.SetRawJsonValue"); }
    int LocalCoins() const {
        return env.savegameService->Savegame()->Data->Currencies->Currencies.at(CurrencyType::Coins);
    }

    std::shared_ptr<FakeSceneManagementService> scenes = std::make_shared<FakeSceneManagementService>();
    std::shared_ptr<CountingBlocker> blocker = std::make_shared<CountingBlocker>();
    std::shared_ptr<persistence_testing::RecordingLogger> modelLog =
        std::make_shared<persistence_testing::RecordingLogger>();
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
};

TEST_F(CloudSaveModelTest, SignedInEveryPassUploadsWhileTheRecordIsThisSavegameOnThisDevice) {
    auto model = StartModel();
    Frames(6);
    EXPECT_EQ(Uploads(), 1u);
    EXPECT_EQ(Record()["Metadata"]["SavegameId"], env.savegameService->Savegame()->Id);
    // The start gave one upload. A scene switch adds another as long as the record carries the
    // local savegame id and this device's id.
    scenes->switchStarted->OnNext({});
    Frames(6);
    EXPECT_EQ(Uploads(), 2u);
    EXPECT_FALSE(model->PendingConflict()->Value());

    // A pass started while one waits for the database returns at once.
    scenes->switchStarted->OnNext({});
    EXPECT_TRUE(model->SavingInProgress());
    auto second = model->Save();
    EXPECT_TRUE(second.IsCompleted());
    Frames(6);
    // Three, not four: the overlapping Save was dropped, not queued for later.
    EXPECT_EQ(Uploads(), 3u);
    EXPECT_FALSE(model->SavingInProgress());
}

TEST_F(CloudSaveModelTest, SignedOutNoPassRunsAndSigningInRunsOneAtOnce) {
    env.auth->authenticated->Set(false);
    auto model = StartModel();
    scenes->switchStarted->OnNext({});
    Frames(6);
    // Counting reads shows that no pass even began, which a missing upload alone would not prove.
    EXPECT_EQ(env.backend->Calls().Count("Database.GetValue"), 0u);
    // Signing in is a trigger of its own; no scene switch follows it here.
    env.auth->authenticated->Set(true);
    Frames(6);
    EXPECT_EQ(Uploads(), 1u);
    env.auth->authenticated->Set(false);
    scenes->switchStarted->OnNext({});
    Frames(6);
    EXPECT_EQ(Uploads(), 1u);
}

TEST_F(CloudSaveModelTest, AnotherSavegameOrDeviceInTheCloudBecomesThePendingConflictAndNothingIsWritten) {
    // Two separate grounds for a conflict: another savegame id from this very device, and the
    // local savegame id from another device. An empty first value stands for the local id, which
    // is known only at run time.
    for (const auto& [savegameId, deviceId] : std::vector<std::pair<std::string, std::string>>{
             {"cloud-savegame", persistence_testing::TestDeviceId}, {"", "other-device"}}) {
        const std::string id = savegameId.empty() ? env.savegameService->Savegame()->Id : savegameId;
        SCOPED_TRACE(id + " " + deviceId);
        const std::string record = ForeignRecord(id, 77, deviceId);
        Write(env.UserNode().Child("Savegame"), record);
        const auto uploads = Uploads();
        auto model = StartModel();
        Frames(8);
        const auto conflict = model->PendingConflict()->Value();
        ASSERT_TRUE(conflict);
        EXPECT_EQ(conflict->CloudSavegame->Data->Currencies->Currencies.at(CurrencyType::Coins), 77);
        // The conflict carries the savegame text as it was received, next to the parsed savegame.
        EXPECT_EQ(conflict->CloudSavegameJsonString, nlohmann::json::parse(record)["SavegameJsonString"]);
        EXPECT_EQ(Uploads(), uploads);
        // While it is pending no pass runs.
        const auto reads = env.backend->Calls().Count("Database.GetValue");
        scenes->switchStarted->OnNext({});
        Frames(6);
        EXPECT_EQ(env.backend->Calls().Count("Database.GetValue"), reads);
        disposer->Dispose();
        disposer = std::make_shared<Disposer>();
    }
}

TEST_F(CloudSaveModelTest, ACorruptedCloudSavegameIsBackedUpThenReplacedAndLaterPassesRunNormally) {
    nlohmann::json record = nlohmann::json::parse(ForeignRecord("cloud-savegame", 5));
    // The metadata names another savegame and another device, which would be a conflict if the
    // text could be parsed. Since it cannot, there is nothing to choose from: the text goes to the
    // backups and the local savegame takes its place in the cloud.
    record["SavegameJsonString"] = "this is not json";
    Write(env.UserNode().Child("Savegame"), record.dump());
    auto model = StartModel();
    Frames(12);
    EXPECT_EQ(modelLog->Errors(), std::vector<std::string>{"Cloud Savegame is corrupted"});
    EXPECT_EQ(Backups(), std::vector<std::string>{"this is not json"});
    EXPECT_EQ(Record()["Metadata"]["SavegameId"], env.savegameService->Savegame()->Id);
    EXPECT_FALSE(model->PendingConflict()->Value());
    scenes->switchStarted->OnNext({});
    Frames(6);
    // Still the one error from before: the record now holds the local savegame, so this pass finds
    // nothing corrupted.
    EXPECT_EQ(modelLog->Errors().size(), 1u);
}

TEST_F(CloudSaveModelTest, KeepingTheCloudCopyAdoptsItBacksUpTheLocalOneAndRaisesNoConflictAgain) {
    Write(env.UserNode().Child("Savegame"), ForeignRecord("cloud-savegame", 321));
    // Taken before the conflict is resolved, because the live savegame is then replaced and this
    // text must turn up in the backups.
    const std::string localText = env.savegameService->GetSavegameJsonString();
    auto model = StartModel();
    Frames(8);
    ASSERT_TRUE(model->PendingConflict()->Value());
    auto resolve = model->ResolveConflictWithCloud();
    // Input has to be blocked as soon as the call returns, before any further frame has run.
    EXPECT_TRUE(blocker->IsBlocked());
    Await(resolve);
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_FALSE(model->PendingConflict()->Value());
    EXPECT_EQ(scenes->reloads, 1);
    EXPECT_EQ(LocalCoins(), 321);
    EXPECT_EQ(env.savegameService->Savegame()->Id, "cloud-savegame");
    EXPECT_EQ(Backups(), std::vector<std::string>{localText});
    // Adopting the cloud copy also rewrites the record with this device's id. If it kept the other
    // one, the next pass would see a foreign device and raise the conflict again.
    EXPECT_EQ(Record()["Metadata"]["DeviceId"], persistence_testing::TestDeviceId);

    // The rebuilt context stamps this device into the savegame; its first pass only uploads.
    disposer->Dispose();
    disposer = std::make_shared<Disposer>();
    // Set by hand, as the fake scene service only counts the reload and rebuilds nothing.
    env.savegameService->Savegame()->Metadata->DeviceId = persistence_testing::TestDeviceId;
    auto next = StartModel();
    Frames(8);
    EXPECT_FALSE(next->PendingConflict()->Value());
    EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(CloudSaveModelTest, KeepingTheLocalCopyBacksUpWhatTheCloudHoldsNowAndUploads) {
    Write(env.UserNode().Child("Savegame"), ForeignRecord("cloud-savegame", 10));
    auto model = StartModel();
    Frames(8);
    ASSERT_TRUE(model->PendingConflict()->Value());
    // The other device uploaded again meanwhile: that newer copy is the one to keep.
    const std::string newer = ForeignRecord("cloud-savegame", 20);
    Write(env.UserNode().Child("Savegame"), newer);
    const int coins = LocalCoins();
    auto resolve = model->ResolveConflictWithLocal();
    Await(resolve);
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_FALSE(model->PendingConflict()->Value());
    // The backup is the text with 20 coins, not the one with 10 that raised the conflict, so
    // resolving must read the record again and not rely on the copy held in the conflict.
    EXPECT_EQ(Backups(), std::vector<std::string>{nlohmann::json::parse(newer)["SavegameJsonString"]});
    EXPECT_EQ(Record()["SavegameJsonString"], env.savegameService->GetSavegameJsonString());
    EXPECT_EQ(LocalCoins(), coins);
    // The local savegame did not change, so there is no reason to reload the scene.
    EXPECT_EQ(scenes->reloads, 0);
}

TEST_F(CloudSaveModelTest, AFailedBackupKeepsTheConflictAndBothCopiesAsTheyWere) {
    const std::string record = ForeignRecord("cloud-savegame", 10);
    Write(env.UserNode().Child("Savegame"), record);
    auto model = StartModel();
    Frames(8);
    ASSERT_TRUE(model->PendingConflict()->Value());
    const std::string localText = env.savegameService->GetSavegameJsonString();
    // Only writes fail from here on; reads still work, so the checks below see what the database
    // really holds. Either way of resolving needs a backup of the copy it gives up, and without
    // that backup neither copy may be replaced.
    env.backend->SetDatabaseWrites(TaskOutcome::Faulted);
    auto cloud = model->ResolveConflictWithCloud();
    Await(cloud);
    auto local = model->ResolveConflictWithLocal();
    Await(local);
    EXPECT_TRUE(model->PendingConflict()->Value());
    // The block has to be lifted on the failing path too, or the player would be left with a
    // screen that takes no input.
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_EQ(env.savegameService->GetSavegameJsonString(), localText);
    EXPECT_EQ(Record(), nlohmann::json::parse(record));
    EXPECT_EQ(scenes->reloads, 0);
}

TEST_F(CloudSaveModelTest, ARecordOfANewerGameVersionIsNeitherUploadedOverNorAdopted) {
    // With another savegame id the record would normally be a conflict, and with the local id,
    // meant by the empty string, a plain upload. A version one above this build's rules out both,
    // so the record must stay exactly as written.
    for (const auto& id : {std::string("other"), std::string()}) {
        const std::string savegameId = id.empty() ? env.savegameService->Savegame()->Id : id;
        const std::string record = ForeignRecord(savegameId, 10, persistence_testing::TestDeviceId,
                                                 SavegameConstants::SavegameVersion + 1);
        Write(env.UserNode().Child("Savegame"), record);
        auto model = StartModel();
        Frames(8);
        EXPECT_FALSE(model->PendingConflict()->Value());
        EXPECT_EQ(Record(), nlohmann::json::parse(record));
        disposer->Dispose();
        disposer = std::make_shared<Disposer>();
    }
}

TEST_F(CloudSaveModelTest, AFailedReadEndsThePassSoTheNextOneRuns) {
    env.backend->SetDatabaseReads(TaskOutcome::Faulted);
    auto model = StartModel();
    Frames(6);
    // The flag has to be cleared after a failure as well: while it is set a new pass returns at
    // once, and syncing would stop for good.
    EXPECT_FALSE(model->SavingInProgress());
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_EQ(modelLog->Errors(), std::vector<std::string>{"Cloud save sync failed"});
    env.backend->SetDatabaseReads(TaskOutcome::Completed);
    scenes->switchStarted->OnNext({});
    Frames(6);
    EXPECT_EQ(Uploads(), 1u);
}

TEST(TimeAgoTest, WholeUnitsOfTheSpanWithSingularForms) {
    using engine::time::DateTimeOffset;
    using engine::time::TimeSpan;
    const DateTimeOffset now(2024, 3, 5, 14, 15, 16, TimeSpan::Zero);
    // The spans are counted back from now, so the negative one lies 30 seconds ahead and is shown
    // as the smallest age. An unfinished unit does not count: 150 minutes are two and a half hours
    // and read as 2 hours, and 800 days, a little over two years, read as 2 years.
    const std::vector<std::pair<TimeSpan, std::string>> cases{
        {TimeSpan::FromSeconds(-30), "1 second ago"},
        {TimeSpan::FromSeconds(1), "1 second ago"},
        {TimeSpan::FromSeconds(45), "45 seconds ago"},
        {TimeSpan::FromSeconds(60), "1 second ago"},
        {TimeSpan::FromSeconds(90), "about a minute ago"},
        {TimeSpan::FromMinutes(25), "about 25 minutes ago"},
        {TimeSpan::FromMinutes(60), "about a minute ago"},
        {TimeSpan::FromMinutes(150), "about 2 hours ago"},
        {TimeSpan::FromHours(24), "about an hour ago"},
        {TimeSpan::FromHours(36), "yesterday"},
        {TimeSpan::FromDays(3), "about 3 days ago"},
        {TimeSpan::FromDays(45), "about a month ago"},
        {TimeSpan::FromDays(70), "about 2 months ago"},
        {TimeSpan::FromDays(400), "about a year ago"},
        {TimeSpan::FromDays(800), "about 2 years ago"},
    };
    for (const auto& [ago, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(TimeAgo(now - ago, now), expected);
    }
}

}  // namespace
}  // namespace qf
