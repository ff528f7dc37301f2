#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::services {

// A failed database call: the message carries SQLite's own text.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The local backend's one SQLite file: the realtime-database tree, the accounts and the sign-in
// codes. Every write runs in one transaction that takes the write lock at its start, so two game
// processes on one backend folder queue their writes instead of interleaving them, and a process
// killed mid-write leaves the last committed state (the write-ahead log rolls the torn one back).
class SqliteStore {
  public:
    static constexpr const char* FileName = "backend.sqlite3";

    // Opens (and creates) folder/backend.sqlite3. Throws StoreError when it cannot.
    static std::shared_ptr<SqliteStore> InFolder(const std::filesystem::path& folder);
    // A private database in memory, for the fakes.
    static std::shared_ptr<SqliteStore> InMemory();

    explicit SqliteStore(const std::string& location);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    class Statement;

    // Runs `work` in one write transaction: committed when it returns, rolled back when it throws.
    void Write(const std::function<void(SqliteStore&)>& work);
    // Runs `work` in one read transaction, so it sees one committed state.
    void Read(const std::function<void(SqliteStore&)>& work);

    Statement Prepare(std::string_view sql);

  private:
    void Transaction(const char* begin, const std::function<void(SqliteStore&)>& work);
    void Execute(const char* sql);
    void ExecuteWhileBusy(const char* sql);
    [[noreturn]] void Fail(std::string_view what) const;

    sqlite3* _db = nullptr;
};

// One prepared statement: bind by position (from 1), step through the rows.
class SqliteStore::Statement {
  public:
    Statement(sqlite3* db, sqlite3_stmt* statement) : _db(db), _statement(statement) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& Bind(int index, std::string_view text);
    // True while there is a row to read.
    bool Step();
    // Steps a statement that returns no rows; it can then be bound and run again.
    void Run();
    std::string Text(int column) const;

  private:
    sqlite3* _db;
    sqlite3_stmt* _statement;
};

}  // namespace engine::services
