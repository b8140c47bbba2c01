#pragma once

#include "app/store/database.hpp"

namespace tavrin::app {

// The schema versions this program knows: a database is brought up to the
// latest by running, in one transaction, each migration it has not had yet.
// Each applied version is a row of `schema_migrations`, and `user_version`
// repeats the latest for tools that read only that.
inline constexpr int latestSchemaVersion = 2;

// Fails, changing nothing, for a database of a later version than this
// program knows, or when a migration fails.
Result<void, StoreFailure> migrateToLatest(Database& database);

} // namespace tavrin::app
