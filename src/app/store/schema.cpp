/*
 * Holds the schema as an ordered list of SQL steps and brings a database up to the newest one. The
 * work happens in one write transaction: make the bookkeeping table, read the highest version
 * recorded, run and record each later step, then set the file's user_version if it differs. A
 * failure returns before the commit and the transaction's destructor rolls back, so a file is left
 * either as it was or fully migrated.
 */
#include "app/store/schema.hpp"

#include <array>
#include <fmt/format.h>
#include <string_view>

namespace tavrin::app {

namespace {

struct Migration {
    int version;
    std::string_view sql;
};

// Append only: a release's migrations never change once it is out.
constexpr std::array migrations{
    Migration{1, R"sql(
CREATE TABLE habits (
    id           TEXT PRIMARY KEY,  -- upper-case UUID, as the widget's presses name it
    name         TEXT NOT NULL,
    icon         TEXT NOT NULL,     -- "sf:<symbol>" or "emoji:<text>"
    color_index  INTEGER NOT NULL,
    kind         TEXT NOT NULL CHECK (kind IN ('check', 'count', 'duration', 'avoid')),
    target       INTEGER NOT NULL,
    unit         TEXT NOT NULL,
    uses_timer   INTEGER NOT NULL CHECK (uses_timer IN (0, 1)),
    weekdays     INTEGER NOT NULL,  -- bit 0 Monday ... bit 6 Sunday
    position     INTEGER NOT NULL,
    archived     INTEGER NOT NULL CHECK (archived IN (0, 1)),
    created_day  INTEGER NOT NULL
);
CREATE TABLE progress (
    habit_id  TEXT NOT NULL REFERENCES habits (id) ON DELETE CASCADE,
    day       INTEGER NOT NULL,
    value     INTEGER NOT NULL,
    state     TEXT NOT NULL CHECK (state IN ('done', 'open', 'skipped', 'slipped')),
    PRIMARY KEY (habit_id, day)
) WITHOUT ROWID;
-- Presses applied but perhaps still parked: never applied again.
CREATE TABLE applied_presses (
    id  TEXT PRIMARY KEY
) WITHOUT ROWID;
CREATE TABLE settings (
    key    TEXT PRIMARY KEY,
    value  ANY NOT NULL
) WITHOUT ROWID;
)sql"},
    // The instant a habit's timer was started, kept while it runs so that a
    // timer outlives the program and the machine's restarts.
    Migration{2, R"sql(
CREATE TABLE timers (
    habit_id    TEXT PRIMARY KEY REFERENCES habits (id) ON DELETE CASCADE,
    started_at  INTEGER NOT NULL  -- microseconds since 1970-01-01T00:00:00Z
) WITHOUT ROWID;
)sql"},
};
// Looks only at the last entry, so a new migration goes at the end with the highest version, and
// latestSchemaVersion rises with it.
static_assert(migrations.back().version == latestSchemaVersion);

constexpr std::string_view migrationTable = R"sql(
CREATE TABLE IF NOT EXISTS schema_migrations (
    version     INTEGER PRIMARY KEY,
    applied_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
))sql";

Result<int, StoreFailure> currentVersion(const Database& database)
{
    // max() over an empty table is NULL, which coalesce makes 0, so a new file counts as version
    // 0. The aggregate gives exactly one row, so only a failed step needs a test below.
    auto query = database.prepare("SELECT coalesce(max(version), 0) FROM schema_migrations");
    if (!query)
        return tl::unexpected(query.error());
    auto row = query->step();
    if (!row)
        return tl::unexpected(row.error());
    return static_cast<int>(query->integer(0));
}

} // namespace

Result<void, StoreFailure> migrateToLatest(Database& database)
{
    // The write lock is taken before the version is read: a second process opening the same file
    // waits, then sees the versions the first one recorded and skips them.
    auto transaction = Transaction::begin(database);
    if (!transaction)
        return tl::unexpected(transaction.error());
    if (auto made = database.execute(migrationTable); !made)
        return made;
    auto version = currentVersion(database);
    if (!version)
        return tl::unexpected(version.error());
    // Checked before any migration runs, so a newer file is turned away with its tables unchanged.
    if (*version > latestSchemaVersion)
        return tl::unexpected(database.failure(fmt::format(
            "schema version {} is newer than this tavrin knows ({}); use a newer tavrin", *version,
            latestSchemaVersion)));
    for (const auto& migration : migrations) {
        // A file at version 1 skips migration 1 and runs 2; one at version 0 runs both in order.
        if (migration.version <= *version)
            continue;
        if (auto migrated = database.execute(migration.sql); !migrated)
            return migrated;
        auto record = database.prepare("INSERT INTO schema_migrations (version) VALUES (?)");
        if (!record)
            return tl::unexpected(record.error());
        if (auto recorded = record->bind(1, std::int64_t{migration.version}).run(); !recorded)
            return recorded;
    }
    // Written only when it changes: every command opens the store, and a
    // write there would cost each of them a durable commit.
    auto marked = database.prepare("PRAGMA user_version");
    if (!marked)
        return tl::unexpected(marked.error());
    if (auto row = marked->step(); !row)
        return tl::unexpected(row.error());
    if (marked->integer(0) != latestSchemaVersion) {
        if (auto set = database.execute(fmt::format("PRAGMA user_version={}", latestSchemaVersion));
            !set)
            return set;
    }
    return transaction->commit();
}

} // namespace tavrin::app
