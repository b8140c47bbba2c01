#include "app/store/database.hpp"

#include "core/foundation/platform_error.hpp"
#include "core/foundation/retry_on_interrupt.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace tavrin::app {

namespace {

constexpr int privateFileMode = 0600;
constexpr int busyTimeoutMilliseconds = 5000;

// Durability first: a commit is on the disk before it returns.
constexpr std::string_view connectionSettings = "PRAGMA journal_mode=WAL;"
                                                "PRAGMA synchronous=FULL;"
                                                "PRAGMA foreign_keys=ON;";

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

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

void Database::Closer::operator()(sqlite3* connection) const
{
    sqlite3_close_v2(connection);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    sqlite3_bind_text64(m_statement.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
    return *this;
}

Result<bool, StoreFailure> Statement::step()
{
    switch (sqlite3_step(m_statement.get())) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        sqlite3_reset(m_statement.get());
        return false;
    default:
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
    const int opened = sqlite3_open_v2(path.c_str(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    Database database{path, connection};
    if (opened != SQLITE_OK)
        return tl::unexpected(database.failure());
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
    if (auto configured = database.execute(connectionSettings); !configured)
        return tl::unexpected(configured.error());
    return database;
}

Result<void, StoreFailure> Database::execute(std::string_view sql)
{
    const std::string text(sql);
    if (sqlite3_exec(m_connection.get(), text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return tl::unexpected(failure());
    return {};
}

Result<Statement, StoreFailure> Database::prepare(std::string_view sql) const
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_connection.get(), sql.data(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK)
        return tl::unexpected(failure());
    return Statement{statement};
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

Result<Transaction, StoreFailure> Transaction::begin(Database& database)
{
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
    if (committed)
        m_database = nullptr;
    return committed;
}

} // namespace tavrin::app
