#pragma once

#include "app/store/store_failure.hpp"
#include "core/foundation/result.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tavrin::app {

class Database;
class StatementCache;

// One prepared statement; bind, then step through its rows.
class Statement {
public:
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view text);

    // True while there is a row to read, false once done.
    Result<bool, StoreFailure> step();
    // Runs a statement that gives no rows.
    Result<void, StoreFailure> run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    friend class Database;
    // Hands the statement back to its connection's cache, reset.
    struct Finalizer {
        StatementCache* cache = nullptr;
        void operator()(sqlite3_stmt* statement) const;
    };
    Statement(sqlite3_stmt* statement, StatementCache* cache)
        : m_statement(statement, Finalizer{cache})
    {
    }

    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

// A connection to one database file, durable: write-ahead log, every commit
// flushed, foreign keys enforced, and waiting up to a few seconds for another
// writer rather than failing at once.
class Database {
public:
    // Creates the file (mode 0600) when it is missing; the directory must exist.
    static Result<Database, StoreFailure> open(const std::filesystem::path& path);

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;

    Result<void, StoreFailure> execute(std::string_view sql);
    // A statement of this SQL prepared before and done with is used again:
    // reading a day's habits prepares the same few statements for each habit.
    // A statement must not outlive its database.
    Result<Statement, StoreFailure> prepare(std::string_view sql) const;

    class ReadTogether;
    // Holds one read transaction while the answer lives, so that many queries
    // read one state of the file and take its locks once, not once each;
    // inside a transaction already, it holds nothing more.
    [[nodiscard]] ReadTogether readTogether() const;

    // "<file>: <sqlite's message>"
    StoreFailure failure() const;
    StoreFailure failure(std::string_view what) const;

    const std::filesystem::path& path() const { return m_path; }

private:
    struct Closer {
        void operator()(sqlite3* connection) const;
    };
    struct CacheDeleter {
        void operator()(StatementCache* cache) const;
    };
    Database(std::filesystem::path path, sqlite3* connection);

    std::filesystem::path m_path;
    std::unique_ptr<sqlite3, Closer> m_connection;
    // After the connection: its statements are finalized before it closes.
    std::unique_ptr<StatementCache, CacheDeleter> m_cache;
};

class Database::ReadTogether {
public:
    ReadTogether(ReadTogether&& other) noexcept;
    ReadTogether& operator=(ReadTogether&&) = delete;
    ~ReadTogether();

private:
    friend class Database;
    explicit ReadTogether(sqlite3* connection)
        : m_connection(connection)
    {
    }
    // Null when this holds nothing.
    sqlite3* m_connection;
};

// BEGIN IMMEDIATE on creation: the write lock is taken at once, so two
// processes never both read and then both write. Rolls back unless committed.
class Transaction {
public:
    static Result<Transaction, StoreFailure> begin(Database& database);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    Result<void, StoreFailure> commit();

private:
    explicit Transaction(Database& database)
        : m_database(&database)
    {
    }

    Database* m_database;
};

} // namespace tavrin::app
