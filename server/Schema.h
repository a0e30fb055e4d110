#pragma once

#include "Database.h"

namespace zarnoth_server {

// The schema's version after Migrate.
inline constexpr int kSchemaVersion = 3;

// Brings the database to kSchemaVersion, one step at a time, each in its own transaction;
// returns the version it found. Throws DatabaseError for a database of a newer schema.
int Migrate(Database& db);

// The version the database stands at (0 for an empty one).
int SchemaVersion(Connection& c);

}  // namespace zarnoth_server
