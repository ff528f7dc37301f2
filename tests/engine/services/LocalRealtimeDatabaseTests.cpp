/*
 * Exercises a tree-shaped database through references, both in memory and in a file shared between
 * processes. Each read or write returns a task that ends on a later frame, so the fixture's
 * helpers run frames until it does and then take the result, which throws if the task failed. The
 * later tests fork real writer processes, each with its own scheduler, and read the file back in
 * the parent. They show that a killed writer leaves a complete record and that concurrent writers
 * lose nothing.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/FakeBackend.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/LocalRealtimeDatabase.h"
#include "engine/task/OperationCanceledException.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::ManualClock;
using testing::SchedulerFixture;
using testing::TemporaryFolder;

class LocalRealtimeDatabaseTest : public SchedulerFixture {
  protected:
    // Runs frames until the task ends; the database never answers in the frame of the call.
    template <class T>
    T& Finish(T& task) {
        // Must be called in the same frame as the database call. The limit of ten frames turns a
        // task that never ends into a failed check instead of an endless loop, and also bounds the
        // latency a test may script.
        EXPECT_FALSE(task.IsCompleted()) << "completed in the frame of the call";
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frames(1);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    // Result() throws if the write failed, so a test cannot carry on with data that was never
    // stored.
    void Set(const DatabaseReference& node, const std::string& json) {
        auto write = node.SetRawJsonValueAsync(json);
        Finish(write).Result();
    }
    nlohmann::json Get(const DatabaseReference& node) {
        auto read = node.GetValueAsync();
        const auto raw = Finish(read).Result().GetRawJsonValue();
        // A missing node has empty raw JSON, which would not parse, so it is turned into a JSON
        // null.
        return raw.empty() ? nlohmann::json() : nlohmann::json::parse(raw);
    }

    ManualClock clock;
    // The order of these members matters: the backend takes the clock and the database comes from
    // the backend, so each must be declared after the one it uses.
    FakeBackend backend{clock.Clock()};
    std::shared_ptr<IRealtimeDatabase> database = backend.DefaultDatabase();
};

TEST_F(LocalRealtimeDatabaseTest, RawJsonBecomesATreeWhoseNodesReadAlone) {
    auto record = database->GetReference("cloudSave").Child("u1").Child("Savegame");
    Set(record, R"({"Metadata":{"SavegameId":"s1","SavegameVersion":3},"SavegameJsonString":"{\"a\":1}"})");

    EXPECT_EQ(Get(record.Child("Metadata")),
              nlohmann::json::parse(R"({"SavegameId":"s1","SavegameVersion":3})"));
    // The field holds JSON as text. It must come back as a string and not be unfolded into child
    // nodes.
    EXPECT_EQ(Get(record.Child("SavegameJsonString")), "{\"a\":1}");
    EXPECT_EQ(Get(database->GetReference("cloudSave"))["u1"]["Savegame"]["Metadata"]["SavegameVersion"], 3);

    // Replacing drops what the new tree does not hold; a sibling is untouched.
    Set(database->GetReference("cloudSave").Child("u2"), R"({"x":true})");
    Set(record, R"({"Metadata":{"SavegameId":"s2"}})");
    EXPECT_EQ(Get(record), nlohmann::json::parse(R"({"Metadata":{"SavegameId":"s2"}})"));
    EXPECT_EQ(Get(database->GetReference("cloudSave").Child("u2")), nlohmann::json::parse(R"({"x":true})"));

    // A value under a former leaf turns the leaf into a node; null removes.
    auto leaf = database->GetReference("leaf");
    // SetValueAsync stores the text as it is, whereas the raw JSON variant would have to parse it.
    auto text = leaf.SetValueAsync("plain text");
    Finish(text).Result();
    EXPECT_EQ(Get(leaf), "plain text");
    Set(leaf.Child("inner"), "5");
    EXPECT_EQ(Get(leaf), nlohmann::json::parse(R"({"inner":5})"));
    Set(leaf, "null");
    auto missing = leaf.GetValueAsync();
    // Absence shows in two ways: Exists() is false and the raw JSON is an empty string, not the
    // word null.
    EXPECT_FALSE(Finish(missing).Result().Exists());
    EXPECT_EQ(missing.Result().GetRawJsonValue(), "");
}

TEST_F(LocalRealtimeDatabaseTest, NamesThatWouldReachAnotherPathAreRefused) {
    auto root = database->GetReference("cloudSave");
    // Covers the empty name, path and reserved characters, a line break and a name of 769
    // characters, which is too long.
    for (const std::string& name : std::vector<std::string>{"", "a/b", "..", "a.b", "a#", "$a", "[0]", "a]",
                                                            "a\nb", std::string(769, 'k')}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IRealtimeDatabase::IsValidKey(name));
        // The cast discards the returned reference on purpose, as only the exception matters.
        EXPECT_THROW(static_cast<void>(root.Child(name)), std::invalid_argument);
    }
    EXPECT_TRUE(IRealtimeDatabase::IsValidKey("Rk3x-_ 9"));

    // Keys inside written JSON are held to the same rule: nothing is written.
    auto write = root.SetRawJsonValueAsync(R"({"ok":1,"bad/key":2})");
    // Child() throws at once, but a bad key inside the JSON is reported through the task. The
    // valid "ok" next to it is not stored either, as the last check shows.
    EXPECT_THROW(Finish(write).Result(), DatabaseError);
    auto notJson = root.SetRawJsonValueAsync("{not json");
    EXPECT_THROW(Finish(notJson).Result(), DatabaseError);
    EXPECT_TRUE(Get(root).is_null());
}

TEST_F(LocalRealtimeDatabaseTest, PushKeysAreUniqueAndSortInCreationOrder) {
    auto backups = database->GetReference("Backups");
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        // The clock moves at 0, 50, 100 and 150, so 50 keys share each millisecond. Their order
        // within it cannot come from the time alone.
        if (i % 50 == 0) clock.Advance(std::chrono::milliseconds(1));
        keys.push_back(backups.Push().Key());
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Sorting allows equal neighbours, so uniqueness needs its own check.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    for (const auto& key : keys) EXPECT_TRUE(IRealtimeDatabase::IsValidKey(key)) << key;

    // Written in the order 2, 0, 1 but read back as 0, 1, 2, so children are listed by key and not
    // by time of writing. Only these three appear although 200 keys were made: Push() alone stores
    // nothing.
    for (const auto& key : {keys[2], keys[0], keys[1]}) {
        auto write = backups.Child(key).SetValueAsync("text " + key);
        Finish(write).Result();
    }
    auto read = backups.GetValueAsync();
    EXPECT_EQ(Finish(read).Result().ChildKeys(), (std::vector<std::string>{keys[0], keys[1], keys[2]}));
}

// Scripts both a fault and a cancellation for reads and writes, with a latency of 3 frames: after
// two frames the write is still pending, after the third both tasks have ended.
TEST_F(LocalRealtimeDatabaseTest, ScriptedOutcomesEndTheTasksAfterTheLatencyAndFailedWritesChangeNothing) {
    auto node = database->GetReference("n");
    Set(node, R"("old")");
    backend.SetDatabaseLatencyFrames(3);
    for (auto outcome : {TaskOutcome::Faulted, TaskOutcome::Canceled}) {
        SCOPED_TRACE(ToString(outcome));
        backend.SetDatabaseWrites(outcome);
        backend.SetDatabaseReads(outcome);
        auto write = node.SetRawJsonValueAsync(R"("new")");
        auto read = node.GetValueAsync();
        Frames(2);
        EXPECT_FALSE(write.IsCompleted());
        Frames(1);
        EXPECT_EQ(write.IsFaulted(), outcome == TaskOutcome::Faulted);
        EXPECT_EQ(write.IsCanceled(), outcome == TaskOutcome::Canceled);
        EXPECT_EQ(read.IsFaulted(), outcome == TaskOutcome::Faulted);
        EXPECT_EQ(read.IsCanceled(), outcome == TaskOutcome::Canceled);
        EXPECT_ANY_THROW(write.Result());
        EXPECT_ANY_THROW(read.Result());
    }
    // Normal outcomes must be restored before the node can be read. The latency stays at 3 frames,
    // well within the limit of Finish.
    backend.SetDatabaseWrites(TaskOutcome::Completed);
    backend.SetDatabaseReads(TaskOutcome::Completed);
    EXPECT_EQ(Get(node), "old");
    // The journal names paths and sizes, never the content.
    for (const auto& entry : backend.Calls().EntriesOf("Database.SetRawJsonValue")) {
        EXPECT_EQ(entry.Args["path"], "/n");
        EXPECT_FALSE(entry.Args.dump().find("old") != std::string::npos);
    }
}

// The record a device uploads: every leaf carries the same generation, so a torn write shows.
std::string Record(int generation) {
    // Generation 27, for example, gives the id "id-27", the version 27 and 1024 times the letter b
    // (27 % 26 = 1) followed by "27". The number at the end tells apart generations that share a
    // letter.
    nlohmann::json record;
    record["Metadata"]["SavegameId"] = "id-" + std::to_string(generation);
    record["Metadata"]["SavegameVersion"] = generation;
    record["SavegameJsonString"] =
        std::string(1024, static_cast<char>('a' + generation % 26)) + std::to_string(generation);
    return record.dump();
}

// Takes the version found in the record, rebuilds the full record for it and compares the two, so
// a mix of two generations fails. A missing version becomes -1 and is refused.
bool IsWholeRecord(const nlohmann::json& record, int* generation) {
    if (!record.is_object() || !record.contains("Metadata")) return false;
    *generation = record["Metadata"].value("SavegameVersion", -1);
    return *generation >= 0 && record == nlohmann::json::parse(Record(*generation));
}

// Writes generation after generation into the folder's database until killed.
[[noreturn]] void WriteForever(const std::filesystem::path& folder, int first) {
    // The forked child makes a scheduler of its own and sets it as current, so its tasks do not
    // run on the copy of the fixture's scheduler.
    task::Scheduler scheduler;
    task::Scheduler::CurrentGuard guard(scheduler);
    auto backend = LocalBackend::InFolder(folder, SystemUtcClock(), "writer");
    auto node = backend->DefaultDatabase()->GetReference("cloudSave").Child("u1").Child("Savegame");
    for (int generation = first;; ++generation) {
        auto write = node.SetRawJsonValueAsync(Record(generation));
        // One update phase is enough to carry out the pending write, so each turn of the loop
        // stores one generation.
        scheduler.AdvanceTime(0, 0, 0);
        scheduler.RunPhase(task::Timing::Update);
        static_cast<void>(write);
    }
}

TEST_F(LocalRealtimeDatabaseTest, ADeviceKilledMidWriteLeavesTheOldOrTheNewRecordNeverATornOne) {
    TemporaryFolder folder;
    auto reader = LocalBackend::InFolder(folder.Path(), clock.Clock(), "reader");
    auto node = reader->DefaultDatabase()->GetReference("cloudSave").Child("u1").Child("Savegame");
    // Stores generation 0 first, so there is a whole record to find even if a writer is killed
    // before its first commit.
    Set(node, Record(0));

    int last = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // WriteForever never returns, so the child cannot run on into the checks below. Starting
        // at last + 1 keeps generations rising from round to round.
        if (child == 0) WriteForever(folder.Path(), last + 1);
        // Killed at a different moment each round, mostly inside a transaction.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * round));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting makes sure the writer is gone before the file is opened again. The signal check
        // below catches a writer that ended by itself, for example through an exception.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Another process opening the file afterwards sees a whole record.
        auto after = LocalBackend::InFolder(folder.Path(), clock.Clock(), "after");
        auto record = Get(after->DefaultDatabase()->GetReference("cloudSave").Child("u1").Child("Savegame"));
        int generation = -1;
        ASSERT_TRUE(IsWholeRecord(record, &generation)) << record.dump().substr(0, 200);
        // Equal is allowed, since the writer may have been killed before it stored anything new. A
        // lower number would mean that a stored record was lost.
        EXPECT_GE(generation, last);
        last = generation;
    }
    // Without at least one commit, every round would just read generation 0 again and prove
    // nothing.
    EXPECT_GT(last, 0) << "the writer never committed a record";
}

TEST_F(LocalRealtimeDatabaseTest, TwoProcessesWritingOneFileLoseNoWrite) {
    TemporaryFolder folder;
    constexpr int PerWriter = 40;
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Declared outside the inner block so that it is still there for the exit code, while
            // the backend and the scheduler are destroyed at the end of the block.
            int failures = 0;
            {
                task::Scheduler scheduler;
                task::Scheduler::CurrentGuard guard(scheduler);
                auto backend =
                    LocalBackend::InFolder(folder.Path(), SystemUtcClock(), "w" + std::to_string(w));
                auto backups = backend->DefaultDatabase()->GetReference("Backups");
                for (int i = 0; i < PerWriter; ++i) {
                    auto write =
                        backups.Push().SetValueAsync("w" + std::to_string(w) + "-" + std::to_string(i));
                    scheduler.AdvanceTime(0, 0, 0);
                    scheduler.RunPhase(task::Timing::Update);
                    if (!write.IsCompletedSuccessfully()) ++failures;
                }
            }
            // _exit ends the child without running exit handlers or destructors, so the copied
            // test program does not go on. The exit code is the only way a failed write reaches
            // the parent.
            _exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(child);
    }
    for (pid_t writer : writers) {
        int status = 0;
        // Both writers must have ended before the count below is taken.
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto reader = LocalBackend::InFolder(folder.Path(), clock.Clock(), "reader");
    auto read = reader->DefaultDatabase()->GetReference("Backups").GetValueAsync();
    // Two writers with 40 entries each must give 80 children. Two equal push keys from different
    // processes would overwrite each other and lower the count just as a lost write would.
    EXPECT_EQ(Finish(read).Result().ChildKeys().size(), 2u * PerWriter);
}

}  // namespace
}  // namespace engine::services
