/*
 * Wraps a SQLite connection so that prepared statements are reused, errors come back as results
 * naming the database, and transactions end with their scope. Database owns the connection and a
 * cache of idle statements; prepare takes from that cache when it can, and a Statement's finalizer
 * gives the handle back. Statements and transactions keep plain pointers into the Database they
 * came from, so neither may outlive it, and a Database must not be moved while a Transaction is
 * open on it.
 */
#include "app/store/database.hpp"

#include "core/foundation/platform_error.hpp"
#include "core/foundation/retry_on_interrupt.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <map>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tavrin::app {

namespace {

constexpr int privateFileMode = 0600;
constexpr int busyTimeoutMilliseconds = 5000;

// Durability first: a commit is on the disk before it returns.
constexpr std::string_view connectionSettings = "PRAGMA journal_mode=WAL;"
                                                "PRAGMA synchronous=FULL;"
                                                "PRAGMA foreign_keys=ON;";

// Serves code that has only the connection at hand, such as Statement::step.
StoreFailure failureOf(sqlite3* connection, std::string_view what)
{
    const char* file = connection ? sqlite3_db_filename(connection, "main") : nullptr;
    return StoreFailure{fmt::format("{}: {}", file ? file : "the database", what)};
}

StoreFailure failureOf(sqlite3* connection)
{
    return failureOf(connection, connection ? sqlite3_errmsg(connection) : "out of memory");
}

} // namespace

// Idle prepared statements of one connection, by their SQL.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    ~StatementCache()
    {
        for (auto& [sql, idle] : m_idle)
            for (sqlite3_stmt* statement : idle)
                sqlite3_finalize(statement);
    }

    // The handle leaves the idle list, so two live Statements with the same SQL never share one;
    // null means the caller has to prepare.
    sqlite3_stmt* take(std::string_view sql)
    {
        const auto found = m_idle.find(sql);
        if (found == m_idle.end() || found->second.empty())
            return nullptr;
        sqlite3_stmt* statement = found->second.back();
        found->second.pop_back();
        return statement;
    }

    void give(sqlite3_stmt* statement)
    {
        // The reset ends any unfinished read, and clearing the bindings keeps one user's values
        // from reaching the next.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        auto& idle = m_idle[sqlite3_sql(statement)];
        // Bounded: as many as were ever in use at once, up to a few.
        constexpr std::size_t mostIdlePerStatement = 4;
        // If five statements of the same SQL were alive at once, the first four given back are
        // kept and the fifth is finalized.
        if (idle.size() >= mostIdlePerStatement) {
            sqlite3_finalize(statement);
            return;
        }
        idle.push_back(statement);
    }

private:
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>> m_idle;
};

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    if (cache)
        cache->give(statement);
    else
        sqlite3_finalize(statement);
}

// Defined after StatementCache, since deleting needs the complete type.
void Database::CacheDeleter::operator()(StatementCache* cache) const
{
    delete cache;
}

Database::Database(std::filesystem::path path, sqlite3* connection)
    : m_path(std::move(path))
    , m_connection(connection)
    , m_cache(new StatementCache)
{
}

void Database::Closer::operator()(sqlite3* connection) const
{
    // The v2 form accepts a connection with unfinalized statements and puts off the real close
    // until the last of them is finalized.
    sqlite3_close_v2(connection);
}

// Parameters are numbered from 1, while the columns read by integer and text start at 0.
Statement& Statement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    sqlite3_bind_text64(m_statement.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
    return *this;
}

// True means a row is ready for integer and text until the next step; false means the statement is
// finished and already reset, with its bindings kept, so it can run again.
Result<bool, StoreFailure> Statement::step()
{
    switch (sqlite3_step(m_statement.get())) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        sqlite3_reset(m_statement.get());
        return false;
    default:
        // Taken before any other call on this connection, since sqlite3_errmsg describes the
        // latest one.
        auto failure = failureOf(sqlite3_db_handle(m_statement.get()));
        sqlite3_reset(m_statement.get());
        return tl::unexpected(std::move(failure));
    }
}

Result<void, StoreFailure> Statement::run()
{
    auto stepped = step();
    if (!stepped)
        return tl::unexpected(stepped.error());
    // A row is ignored, but without the reset the statement would stay active and could hold its
    // read open.
    if (*stepped)
        sqlite3_reset(m_statement.get());
    return {};
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

std::string Statement::text(int column) const
{
    const auto* bytes = sqlite3_column_text(m_statement.get(), column);
    // Asked after sqlite3_column_text, which may convert the value and so change its length. An
    // SQL NULL gives an empty string, the same as empty text.
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement.get(), column));
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

Result<Database, StoreFailure> Database::open(const std::filesystem::path& path)
{
    // Made private before SQLite sees it; the journal and the shared-memory
    // files it makes beside it take the database's own mode.
    const int descriptor = retryOnInterrupt([&] {
        return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, privateFileMode);
    });
    if (descriptor < 0)
        return tl::unexpected(
            StoreFailure{fmt::format("{}: {}", path.string(), platformError(errno).description)});
    ::close(descriptor);

    sqlite3* connection = nullptr;
    // No create flag is needed: the file exists by now, and SQLite takes an empty file as a new
    // database.
    const int opened = sqlite3_open_v2(path.c_str(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Owned before the result is checked, because a failed open usually still yields a handle that
    // must be closed; failure() copes with a null one.
    Database database{path, connection};
    if (opened != SQLITE_OK)
        return tl::unexpected(database.failure());
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
    // The log stays, emptied, when the last connection closes: made again by
    // every command, it cost a durable create of the file and its directory.
    int keepLog = 1;
    sqlite3_file_control(connection, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    if (auto configured = database.execute(connectionSettings); !configured)
        return tl::unexpected(configured.error());
    return database;
}

Result<void, StoreFailure> Database::execute(std::string_view sql)
{
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(m_connection.get(), text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return tl::unexpected(failure());
    return {};
}

Result<Statement, StoreFailure> Database::prepare(std::string_view sql) const
{
    if (sqlite3_stmt* idle = m_cache->take(sql))
        return Statement{idle, m_cache.get()};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_connection.get(), sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return tl::unexpected(failure());
    return Statement{statement, m_cache.get()};
}

StoreFailure Database::failure() const
{
    if (!m_connection)
        return failure("out of memory");
    return failure(sqlite3_errmsg(m_connection.get()));
}

StoreFailure Database::failure(std::string_view what) const
{
    return StoreFailure{fmt::format("{}: {}", m_path.string(), what)};
}

// Inside an open transaction autocommit is off, so the reads join it and the null connection keeps
// the destructor from committing someone else's work.
Database::ReadTogether Database::readTogether() const
{
    sqlite3* connection = m_connection.get();
    // A read that cannot begin together still reads, one query at a time.
    if (!sqlite3_get_autocommit(connection) ||
        sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return ReadTogether{nullptr};
    return ReadTogether{connection};
}

Database::ReadTogether::ReadTogether(ReadTogether&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
{
}

Database::ReadTogether::~ReadTogether()
{
    if (m_connection)
        sqlite3_exec(m_connection, "COMMIT", nullptr, nullptr, nullptr);
}

Result<Transaction, StoreFailure> Transaction::begin(Database& database)
{
    // IMMEDIATE takes the write lock at once; a plain BEGIN could read first and then fail to
    // write because another connection had written in between.
    if (auto begun = database.execute("BEGIN IMMEDIATE"); !begun)
        return tl::unexpected(begun.error());
    return Transaction{database};
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_database(std::exchange(other.m_database, nullptr))
{
}

Transaction::~Transaction()
{
    if (m_database)
        (void)m_database->execute("ROLLBACK");
}

Result<void, StoreFailure> Transaction::commit()
{
    auto committed = m_database->execute("COMMIT");
    // After a failed commit the pointer stays, so the destructor still rolls back; after a
    // successful one it is null and commit must not be called again.
    if (committed)
        m_database = nullptr;
    return committed;
}

} // namespace tavrin::app
