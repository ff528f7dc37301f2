#include "engine/services/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace engine::services {

namespace {

// Long enough for the other device's write to finish; a real stall still ends as an error.
constexpr int BusyTimeoutMilliseconds = 10000;

constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS accounts (player_id TEXT PRIMARY KEY, user_id TEXT NOT NULL UNIQUE,
                                     display_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_codes (code TEXT PRIMARY KEY, player_id TEXT NOT NULL,
                                       display_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (device_id TEXT PRIMARY KEY, user_id TEXT NOT NULL);
)sql";

}  // namespace

std::shared_ptr<SqliteStore> SqliteStore::InFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return std::make_shared<SqliteStore>((folder / FileName).string());
}

std::shared_ptr<SqliteStore> SqliteStore::InMemory() { return std::make_shared<SqliteStore>(":memory:"); }

SqliteStore::SqliteStore(const std::string& location) {
    if (sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("Cannot open the backend database " + location + ": " + message);
    }
    sqlite3_busy_timeout(_db, BusyTimeoutMilliseconds);
    try {
        // The journal mode itself needs the lock; the busy timeout covers a second process starting.
        ExecuteWhileBusy("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        Write([](SqliteStore& store) { store.Execute(Schema); });
    } catch (...) {
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() { sqlite3_close(_db); }

void SqliteStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw StoreError(message);
    }
}

void SqliteStore::ExecuteWhileBusy(const char* sql) {
    // Switching a new file to WAL while another process does the same can report busy at once,
    // without the busy handler: wait for the other one as the timeout would.
    constexpr int StepMilliseconds = 10;
    for (int waited = 0;; waited += StepMilliseconds) {
        const int result = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
        if (result == SQLITE_OK) return;
        if ((result != SQLITE_BUSY && result != SQLITE_LOCKED) || waited >= BusyTimeoutMilliseconds)
            Fail(sql);
        std::this_thread::sleep_for(std::chrono::milliseconds(StepMilliseconds));
    }
}

void SqliteStore::Fail(std::string_view what) const {
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(_db));
}

void SqliteStore::Write(const std::function<void(SqliteStore&)>& work) {
    // IMMEDIATE takes the write lock now: a transaction that upgraded later could deadlock against
    // the other process and fail half-way.
    Transaction("BEGIN IMMEDIATE", work);
}

void SqliteStore::Read(const std::function<void(SqliteStore&)>& work) { Transaction("BEGIN", work); }

void SqliteStore::Transaction(const char* begin, const std::function<void(SqliteStore&)>& work) {
    Execute(begin);
    try {
        work(*this);
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqliteStore::Statement SqliteStore::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        Fail("Cannot prepare a backend query");
    return Statement(_db, statement);
}

SqliteStore::Statement::~Statement() { sqlite3_finalize(_statement); }

SqliteStore::Statement::Statement(Statement&& other) noexcept
    : _db(other._db), _statement(std::exchange(other._statement, nullptr)) {}

SqliteStore::Statement& SqliteStore::Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw StoreError(std::string("Cannot bind a backend query value: ") + sqlite3_errmsg(_db));
    return *this;
}

bool SqliteStore::Statement::Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw StoreError(std::string("A backend query failed: ") + sqlite3_errmsg(_db));
}

void SqliteStore::Statement::Run() {
    while (Step()) {
    }
    // Ready to be bound and run again.
    sqlite3_reset(_statement);
}

std::string SqliteStore::Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_statement, column)))
                : std::string();
}

}  // namespace engine::services
