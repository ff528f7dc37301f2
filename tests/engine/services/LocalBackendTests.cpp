/*
 * Drives a folder-backed backend and an in-memory fake through their public interfaces, then
 * checks what they return and what they write down. The folder tests put a script file in a
 * temporary folder, open a backend on it, make calls and read the JSON-lines journals back from
 * the same folder. The remote config tests change the served values and fetch outcome between
 * fetches and look at which values stay active. Time moves only through the manual clock and
 * latency only through the frames the fixture runs, so timestamps, throttling and delays are
 * exact. Scripts must be written before the backend is opened, whereas remote values may change
 * before any fetch.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/device/Console.h"
#include "engine/services/FakeBackend.h"
#include "engine/services/LocalBackend.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::ManualClock;
using testing::SchedulerFixture;
using testing::TemporaryFolder;

// Holds the folder and the clock that outlive each backend opened in a test, so several backends
// can share one folder and one timeline.
class LocalBackendTest : public SchedulerFixture {
  protected:
    // Builds a new backend on the same folder at every call. The calls journal carries on across
    // them, which is why the first test finds three entries after opening three backends.
    std::shared_ptr<LocalBackend> Open() { return LocalBackend::InFolder(folder.Path(), clock.Clock()); }
    // Reads the file afresh each time, so a result taken earlier does not show calls made later.
    std::vector<nlohmann::ordered_json> Calls() const {
        return JsonLinesJournal::ReadLines(folder.Path() / LocalBackend::CallsFileName);
    }

    TemporaryFolder folder;
    ManualClock clock;
};

TEST_F(LocalBackendTest, DependencyCheckAnswersTheScriptedStatusAfterItsLatency) {
    struct Case {
        const char* script;
        DependencyStatus expected;
        int latencyFrames;
    };
    // An empty script object means available with no latency. Only the last case waits, and it
    // sets both keys, so status and delay are seen to work together.
    const Case cases[] = {
        {"{}", DependencyStatus::Available, 0},
        {R"({"backend": {"dependencyStatus": "UnavailableMissing"}})", DependencyStatus::UnavailableMissing,
         0},
        {R"({"backend": {"dependencyStatus": "UnavailableUpdating", "latencyFrames": 3}})",
         DependencyStatus::UnavailableUpdating, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        folder.Write("script.json", c.script);
        auto check = Open()->CheckAndFixDependenciesAsync();
        if (c.latencyFrames > 0) {
            // For a latency of 3, two frames leave the check pending and the third ends it. With a
            // latency of 0 this branch is skipped and the task must already be complete in the
            // frame of the call.
            Frames(c.latencyFrames - 1);
            EXPECT_FALSE(check.IsCompleted());
            Frames(1);
        }
        ASSERT_TRUE(check.IsCompletedSuccessfully());
        EXPECT_EQ(check.Result(), c.expected);
    }
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    // Index 1 is the second case, since each pass through the loop added one line.
    EXPECT_EQ(calls[1]["call"], "CheckAndFixDependenciesAsync");
    EXPECT_EQ(calls[1]["args"]["status"], "UnavailableMissing");
}

TEST_F(LocalBackendTest, BrokenScriptContentIsReportedWithItsPathAndTheDefaultsApply) {
    struct Case {
        const char* script;
        std::vector<std::string_view> report;
    };
    // Each script breaks in a different way: no JSON at all, an unknown name, a number out of
    // range, a wrong type, and a section that is not an object. The fragments are the parts of the
    // message that lead a reader to the faulty spot.
    const Case cases[] = {
        {"not json", {"script.json", "not a JSON object"}},
        {R"({"backend": {"dependencyStatus": "Broken"}})",
         {"/backend/dependencyStatus", "unknown name \"Broken\""}},
        {R"({"backend": {"latencyFrames": -1}})", {"/backend/latencyFrames", "integer"}},
        {R"({"backend": {"databaseFails": "yes"}})", {"/backend/databaseFails", "true or false"}},
        {R"({"backend": []})", {"/backend", "expected an object"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        folder.Write("script.json", c.script);
        // The capture has to exist before the backend is opened, or an error reported while
        // opening would be missed.
        device::ScopedConsoleCapture console;
        auto backend = Open();
        auto check = backend->CheckAndFixDependenciesAsync();
        // No frame is run here, so this also shows that the default latency is 0, even after the
        // script asked for -1.
        ASSERT_TRUE(check.IsCompleted());
        EXPECT_EQ(check.Result(), DependencyStatus::Available);
        // The text "yes" is not taken as true: the database is still handed out.
        EXPECT_NO_THROW(backend->DefaultDatabase());
        // One broken script gives exactly one error, although the backend is used twice after
        // opening.
        ASSERT_EQ(console.Count(device::ConsoleKind::Error), 1u);
        auto text = console.Lines()[0].text;
        for (auto fragment : c.report) EXPECT_NE(text.find(fragment), std::string::npos) << text;
    }
}

TEST_F(LocalBackendTest, DatabaseHandleThrowsWhenScriptedToFail) {
    folder.Write("script.json", R"({"backend": {"databaseFails": true}})");
    auto backend = Open();
    // The call is journalled even though it throws: it is entry 0 below, with "fails" set to true.
    EXPECT_THROW(backend->DefaultDatabase(), std::runtime_error);
    // A failing database does not affect the other services. This call accounts for the second
    // journal entry.
    EXPECT_NE(backend->DefaultAccounts(), nullptr);
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["call"], "Database.DefaultInstance");
    EXPECT_EQ(calls[0]["args"]["fails"], true);
}

TEST_F(LocalBackendTest, AppsKeepTheirNamesAndTheJournalNeverHoldsTheApiKey) {
    auto backend = Open();
    auto app = backend->DefaultApp();
    EXPECT_EQ(app->Name(), IBackend::DefaultAppName);
    // Asking again gives the same app object, yet the request is journalled again, so the created
    // app below is entry 2.
    EXPECT_EQ(backend->DefaultApp(), app);
    // The plain auto makes a copy, so setting the key here does not change the default app's
    // options.
    auto options = app->Options();
    options.ApiKey = "secret-key";
    auto editor = backend->CreateApp(options, "FIREBASE_EDITOR");
    EXPECT_EQ(editor->Name(), "FIREBASE_EDITOR");
    EXPECT_EQ(editor->Options().ApiKey, "secret-key");

    auto calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2]["call"], "App.Create");
    EXPECT_EQ(calls[2]["args"]["name"], "FIREBASE_EDITOR");
    EXPECT_EQ(calls[2]["args"]["hasApiKey"], true);
    // Searches the whole dumped entry, not one field, so the key would be found wherever it was
    // written. Only the hasApiKey flag may tell that there was one.
    EXPECT_EQ(calls[2].dump().find("secret-key"), std::string::npos);
}

TEST_F(LocalBackendTest, EachAnalyticsEventIsOneLineWithTypedParametersInCallOrderAndTheUserAsSet) {
    auto backend = Open();
    auto analytics = backend->Analytics();
    // Logged before a user is set, so its userId must be null. Later calls do not change a line
    // already written.
    analytics->LogEvent("before_user", {});
    analytics->SetUserId("user-1");
    analytics->SetUserProperty("tier", "gold");
    analytics->SetSessionTimeoutDuration(std::chrono::minutes(30));
    // The names are deliberately not in alphabetical order, and the count does not fit in 32 bits.
    // A sorted container or a narrowed integer would show up in the dump compared below.
    analytics->LogEvent("ad_watched", {{"zeta", std::string("last-named-first")},
                                       {"count", std::int64_t{9'000'000'000}},
                                       {"ratio", 0.25},
                                       {"alpha", std::string("")}});
    analytics->SetAnalyticsCollectionEnabled(false);
    // Switching collection off does not drop the event here. It is still written, with
    // collectionEnabled set to false.
    analytics->LogEvent("while_off", {});

    const auto events = JsonLinesJournal::ReadLines(folder.Path() / LocalBackend::AnalyticsFileName);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "before_user");
    EXPECT_TRUE(events[0]["userId"].is_null());
    // The clock has not been advanced, so this is the time at which ManualClock starts.
    EXPECT_EQ(events[0]["time"], "2024-05-01T12:00:00.000Z");
    EXPECT_EQ(events[1]["event"], "ad_watched");
    // Parameters are an array of objects rather than one object, which keeps their order and gives
    // each a type. The comparison is on text because order is part of what is checked.
    EXPECT_EQ(events[1]["parameters"].dump(),
              R"([{"name":"zeta","type":"string","value":"last-named-first"},)"
              R"({"name":"count","type":"long","value":9000000000},)"
              R"({"name":"ratio","type":"double","value":0.25},)"
              R"({"name":"alpha","type":"string","value":""}])");
    EXPECT_EQ(events[1]["userId"], "user-1");
    EXPECT_EQ(events[1]["userProperties"].dump(), R"({"tier":"gold"})");
    EXPECT_EQ(events[1]["collectionEnabled"], true);
    EXPECT_EQ(events[2]["collectionEnabled"], false);

    // The three LogEvent calls are absent from this list: events go to the analytics file and the
    // calls journal holds only the rest.
    std::vector<std::string> calls;
    for (const auto& line : Calls()) calls.push_back(line["call"]);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "Analytics.DefaultInstance", "Analytics.SetUserId", "Analytics.SetUserProperty",
                         "Analytics.SetSessionTimeoutDuration", "Analytics.SetAnalyticsCollectionEnabled"}));
    // 30 minutes are 30 * 60 * 1000 = 1,800,000 milliseconds.
    EXPECT_EQ(Calls()[3]["args"]["milliseconds"], 1'800'000);
}

// Checks that a report takes the pending log lines with it, while the user id and the clock come
// from the state at the time of the report.
TEST_F(LocalBackendTest, CrashReportsCarryTheUserIdAndTheLinesLoggedSinceTheLastReport) {
    auto reporting = Open()->CrashReporting();
    reporting->SetUserId("device-1");
    reporting->Log("first detail");
    reporting->Log("second detail");
    reporting->RecordNonFatal("Something broke");
    clock.Advance(std::chrono::seconds(2));
    reporting->RecordNonFatal("Again");

    auto reports = JsonLinesJournal::ReadLines(folder.Path() / LocalBackend::CrashReportsFileName);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["userId"], "device-1");
    EXPECT_EQ(reports[0]["message"], "Something broke");
    // Two plain strings in braces make a JSON array. The library would build an object only if
    // each element were itself a pair starting with a string.
    EXPECT_EQ(reports[0]["logs"], nlohmann::ordered_json({"first detail", "second detail"}));
    EXPECT_EQ(reports[1]["time"], "2024-05-01T12:00:02.000Z");
    // The first report used up both lines, so the second starts with none instead of repeating
    // them.
    EXPECT_TRUE(reports[1]["logs"].empty());
}

// Swaps the folder for a FakeBackend whose remote values and fetch outcome are set from the test,
// while still using the clock of the base class.
class RemoteConfigTest : public LocalBackendTest {
  protected:
    // The body runs after the member initializers, so backend already exists here, and the base
    // class has already built the clock it reads.
    RemoteConfigTest() { config = backend->DefaultRemoteConfig(); }

    // Meant for fetches without latency, as it expects the task to be complete at once. The result
    // is true when new values became active and false when there was nothing to activate. Result()
    // throws if the fetch failed, so expected failures call FetchAndActivateAsync directly.
    bool Fetch() {
        auto fetch = config->FetchAndActivateAsync();
        EXPECT_TRUE(fetch.IsCompleted());
        return fetch.Result();
    }

    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>(clock.Clock());
    std::shared_ptr<IRemoteConfig> config;
};

TEST_F(RemoteConfigTest, ValuesComeFromTheActiveFetchThenTheDefaults) {
    auto defaults = config->SetDefaultsAsync({{"a", 1}, {"b", 2}});
    ASSERT_TRUE(defaults.IsCompletedSuccessfully());
    backend->SetRemoteValues(nlohmann::json{{"a", 10}, {"c", "30"}});

    // Setting remote values changes only what the next fetch will find. Until then "a" still gives
    // its default, 1.
    EXPECT_EQ(config->GetValue("a").Source(), ValueSource::DefaultValue);
    EXPECT_TRUE(Fetch());

    struct Case {
        const char* key;
        ValueSource source;
        std::optional<std::int64_t> value;
    };
    // After the fetch "a" gives 10 because a remote value wins over the default 1, "b" falls back
    // to its default 2, the text "30" under "c" reads as the number 30, and "d", known to neither,
    // has a static source and no number.
    const Case cases[] = {
        {"a", ValueSource::RemoteValue, 10},
        {"b", ValueSource::DefaultValue, 2},
        {"c", ValueSource::RemoteValue, 30},
        {"d", ValueSource::StaticValue, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto value = config->GetValue(c.key);
        EXPECT_EQ(value.Source(), c.source);
        EXPECT_EQ(value.LongValue(), c.value);
    }
    auto info = config->Info();
    EXPECT_EQ(info.LastFetchStatus, FetchStatus::Success);
    // The fetch time is the clock's current value, which works as an exact comparison because the
    // clock stands still.
    EXPECT_EQ(info.FetchTime, *clock.now);
}

TEST_F(RemoteConfigTest, FailedAndCancelledFetchesKeepTheActiveValues) {
    backend->SetRemoteValues(nlohmann::json{{"a", 1}});
    EXPECT_TRUE(Fetch());
    // A minimum interval of 0 is needed because the clock never moves in this test. Otherwise the
    // fetches below could be refused as throttled before reaching their scripted outcome.
    config->SetConfigSettingsAsync({0, 0}).Result();
    backend->SetRemoteValues(nlohmann::json{{"a", 2}});

    struct Case {
        const char* name;
        FetchOutcome outcome;
        std::optional<nlohmann::json> values;
        bool canceled;
        FetchStatus status;
    };
    // The order matters: the cancelled case expects the Success left by the first fetch, so it
    // must run before the cases that set the status to Failure.
    const Case cases[] = {
        // A cancelled fetch has no outcome to report, so the last one stays.
        {"cancelled", FetchOutcome::Canceled, nlohmann::json{{"a", 2}}, true, FetchStatus::Success},
        {"scripted failure", FetchOutcome::Failure, nlohmann::json{{"a", 2}}, false, FetchStatus::Failure},
        {"unreadable values", FetchOutcome::Success, std::nullopt, false, FetchStatus::Failure},
        {"values not an object", FetchOutcome::Success, nlohmann::json::array(), false, FetchStatus::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->SetFetchOutcome(c.outcome);
        backend->SetRemoteValues(c.values);
        auto fetch = config->FetchAndActivateAsync();
        ASSERT_TRUE(fetch.IsCompleted());
        if (c.canceled) {
            EXPECT_TRUE(fetch.IsCanceled());
        } else {
            ASSERT_TRUE(fetch.IsFaulted());
            EXPECT_THROW(fetch.Result(), RemoteConfigFetchError);
            // All three failures give the general reason Error, as opposed to Throttled, which is
            // kept for fetches made too soon.
            EXPECT_EQ(config->Info().LastFetchFailureReason, FetchFailureReason::Error);
        }
        EXPECT_EQ(config->Info().LastFetchStatus, c.status);
        // The value 2 was on offer in two of the cases, but "a" stays 1 because nothing is
        // activated unless the fetch succeeds.
        EXPECT_EQ(config->GetValue("a").LongValue(), 1);
    }
}

// Walks along the edge of a 60,000 ms interval: a fetch at 0 s counts, one at 59 s is refused and
// one at 60 s goes through.
TEST_F(RemoteConfigTest, ASecondFetchWithinTheMinimumIntervalIsThrottled) {
    config->SetConfigSettingsAsync({60'000, 0}).Result();
    // Returning false is still a successful fetch, so it starts the interval.
    EXPECT_FALSE(Fetch());  // nothing new to activate
    clock.Advance(std::chrono::seconds(59));
    auto throttled = config->FetchAndActivateAsync();
    ASSERT_TRUE(throttled.IsFaulted());
    EXPECT_THROW(throttled.Result(), RemoteConfigFetchError);
    EXPECT_EQ(config->Info().LastFetchFailureReason, FetchFailureReason::Throttled);
    // Exactly 60 s after the first fetch is enough. The refused attempt did not restart the
    // interval, or this fetch, one second after it, would be refused too.
    clock.Advance(std::chrono::seconds(1));
    backend->SetRemoteValues(nlohmann::json{{"a", 1}});
    EXPECT_TRUE(Fetch());
}

TEST_F(RemoteConfigTest, FetchLatencyHoldsTheTaskForThatManyFrames) {
    backend->SetFetchLatencyFrames(2);
    backend->SetRemoteValues(nlohmann::json{{"a", 5}});
    auto fetch = config->FetchAndActivateAsync();
    Frames(1);
    EXPECT_FALSE(fetch.IsCompleted());
    // Values are not visible while the fetch is pending: with no default set, "a" has only the
    // static source.
    EXPECT_EQ(config->GetValue("a").Source(), ValueSource::StaticValue);
    Frames(1);
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(config->GetValue("a").LongValue(), 5);
}

TEST_F(RemoteConfigTest, EveryCallIsJournalled) {
    config->SetDefaultsAsync({{"k", 3}}).Result();
    config->SetConfigSettingsAsync({60'000, 0}).Result();
    Fetch();
    // Reads are journalled as well, together with the source the value came from. A fetch without
    // remote values leaves the default in place.
    config->GetValue("k");

    auto settings = backend->Calls().EntriesOf("RemoteConfig.SetConfigSettingsAsync");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].Args["minimumFetchIntervalInMilliseconds"], 60'000);
    EXPECT_EQ(backend->Calls().EntriesOf("RemoteConfig.SetDefaultsAsync")[0].Args["defaults"]["k"], 3);
    auto read = backend->Calls().EntriesOf("RemoteConfig.GetValue");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Args["source"], "DefaultValue");
}

TEST_F(LocalBackendTest, FolderRemoteValuesAreReadAtEachFetch) {
    auto config = Open()->DefaultRemoteConfig();
    // The manual clock does not move, so the interval must be 0 for the second fetch to reach the
    // file.
    config->SetConfigSettingsAsync({0, 0}).Result();
    // Written after the backend was opened and the config obtained, so the value can only come
    // from reading the file during the fetch.
    folder.Write(LocalBackend::RemoteConfigFileName, R"({"interstitial_show_interval": 4})");
    EXPECT_TRUE(config->FetchAndActivateAsync().Result());
    EXPECT_EQ(config->GetValue("interstitial_show_interval").LongValue(), 4);

    // Breaks the file between two fetches. The second fetch must read it again and fail with a
    // console error, while the 4 from the first one stays active.
    folder.Write(LocalBackend::RemoteConfigFileName, "{broken");
    device::ScopedConsoleCapture console;
    auto failed = config->FetchAndActivateAsync();
    EXPECT_THROW(failed.Result(), RemoteConfigFetchError);
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"remote_config.json", "the fetch fails"}));
    EXPECT_EQ(config->GetValue("interstitial_show_interval").LongValue(), 4);
}

TEST(RemoteConfigValueTest, LongValueAcceptsOnlyWhole64BitNumbers) {
    struct Case {
        nlohmann::json value;
        std::optional<std::int64_t> expected;
    };
    // Numbers must be whole and lie within the signed 64-bit range. Text follows the same range
    // and must be a number from first to last character, with at most one sign: "+7" gives 7,
    // while "+-5", " 1" and "12abc" give nothing. The text 9223372036854775808 is one above the
    // maximum and is refused, but with a minus sign it is exactly the minimum and is accepted.
    // Booleans and null are not converted.
    const Case cases[] = {
        {5, 5},
        {-5, -5},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
        {std::numeric_limits<std::uint64_t>::max(), std::nullopt},
        {4294967296LL, 4294967296LL},
        {"42", 42},
        {"+7", 7},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"+-5", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {" 1", std::nullopt},
        {3.5, std::nullopt},
        {1e30, std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(RemoteConfigValue(c.value, ValueSource::RemoteValue).LongValue(), c.expected);
    }
}

TEST(DependencyStatusTest, NamesRoundTrip) {
    // Counts on the values running from 0 to UnavailableOther without gaps. A status added after
    // that one would not be tested until the bound is moved.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        auto status = static_cast<DependencyStatus>(i);
        EXPECT_EQ(ParseDependencyStatus(ToString(status)), status);
    }
    // Parsing is case-sensitive, and an unknown name gives an empty optional, not a default
    // status.
    EXPECT_EQ(ParseDependencyStatus("available"), std::nullopt);
}

}  // namespace
}  // namespace engine::services
