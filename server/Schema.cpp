/*
 * Builds and upgrades the tables from a list of steps, where the step at index n takes version n
 * to n + 1. Migrate reads the version, refuses a newer one, then runs the missing steps in order,
 * writing the new version in the same transaction as the step. The version is kept in the database
 * itself, so several servers starting on one database agree on what is done.
 */
#include "Schema.h"

#include <string>
#include <vector>

namespace zarnoth_server {

namespace {

// Each step takes the schema one version up. Steps are never changed once released: a
// change is a new step. The SQL is common to SQLite and PostgreSQL.
const std::vector<std::vector<const char*>> kSteps = {
    // 1: players with their defence army and rating; matches from the pick to the verdict.
    {
        "CREATE TABLE players ("
        " id BIGINT PRIMARY KEY,"
        " name TEXT NOT NULL,"
        " salt TEXT NOT NULL,"
        " secret_hash TEXT NOT NULL,"
        " rating BIGINT NOT NULL,"
        " games BIGINT NOT NULL DEFAULT 0,"
        " wins BIGINT NOT NULL DEFAULT 0,"
        " army TEXT,"
        " army_weight BIGINT,"
        " created BIGINT NOT NULL)",
        "CREATE INDEX players_rating ON players (rating)",
        "CREATE TABLE matches ("
        " id BIGINT PRIMARY KEY,"
        " attacker BIGINT NOT NULL REFERENCES players (id),"
        " defender BIGINT NOT NULL REFERENCES players (id),"
        " ranked BIGINT NOT NULL,"
        " arguments TEXT NOT NULL,"
        " seed BIGINT NOT NULL,"
        " state TEXT NOT NULL,"
        " created BIGINT NOT NULL,"
        " replay TEXT,"
        " claimed_winner TEXT,"
        " claimed_hash TEXT,"
        " claimed_at BIGINT,"
        " winner TEXT,"
        " state_hash TEXT,"
        " reason TEXT,"
        " attacker_before BIGINT,"
        " attacker_after BIGINT,"
        " defender_before BIGINT,"
        " defender_after BIGINT,"
        " finished BIGINT)",
        "CREATE INDEX matches_state ON matches (state)",
        "CREATE INDEX matches_attacker ON matches (attacker)",
        "CREATE TABLE request_counts ("
        " player BIGINT NOT NULL,"
        " minute BIGINT NOT NULL,"
        " count BIGINT NOT NULL,"
        " PRIMARY KEY (player, minute))",
    },
    // 2: private matches by a short code.
    {
        "CREATE TABLE private_matches ("
        " code TEXT PRIMARY KEY,"
        " creator BIGINT NOT NULL REFERENCES players (id),"
        " created BIGINT NOT NULL)",
    },
    // 3: shared levels, their downloads and the players' stars.
    {
        "CREATE TABLE shared_levels ("
        " id BIGINT PRIMARY KEY,"
        " author BIGINT NOT NULL REFERENCES players (id),"
        " name TEXT NOT NULL,"
        " waves BIGINT NOT NULL,"
        " file TEXT NOT NULL,"
        " number BIGINT NOT NULL UNIQUE,"
        " created BIGINT NOT NULL,"
        " downloads BIGINT NOT NULL DEFAULT 0)",
        "CREATE TABLE level_ratings ("
        " level BIGINT NOT NULL REFERENCES shared_levels (id),"
        " player BIGINT NOT NULL REFERENCES players (id),"
        " stars BIGINT NOT NULL,"
        " PRIMARY KEY (level, player))",
    },
};

}  // namespace

// Makes the version table when it is missing, so even asking for the version needs a connection
// that may write. A table without a row means version 0, before the first step.
int SchemaVersion(Connection& c) {
    c.Execute("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    const auto rows = c.Query("SELECT version FROM schema_version");
    return rows.empty() ? 0 : static_cast<int>(AsInt(rows.front().front()));
}

int Migrate(Database& db) {
    int found = 0;
    db.Transaction([&](Connection& c) { found = SchemaVersion(c); });
    // This server cannot know what later steps changed, so it stops rather than work on such
    // tables.
    if (found > kSchemaVersion)
        throw DatabaseError("the database's schema is version " + std::to_string(found) +
                            ", newer than this server's " + std::to_string(kSchemaVersion));
    // From version 1 the loop runs kSteps[1] and kSteps[2] and ends at 3. kSchemaVersion must
    // equal the number of steps: a higher value would index past the list, a lower one would leave
    // steps unrun.
    for (int version = found; version < kSchemaVersion; ++version) {
        db.Transaction([&](Connection& c) {
            // Another server may have taken the step meanwhile.
            if (SchemaVersion(c) != version) return;
            // SQLite and PostgreSQL can both undo CREATE TABLE in a transaction, so a step that
            // fails halfway leaves neither its tables nor a new version.
            for (const char* sql : kSteps[static_cast<std::size_t>(version)]) c.Execute(sql);
            // Deleting before inserting keeps the table at one row, the one SchemaVersion reads.
            c.Execute("DELETE FROM schema_version");
            c.Execute("INSERT INTO schema_version (version) VALUES (?)",
                      {static_cast<std::int64_t>(version + 1)});
        });
    }
    return found;
}

}  // namespace zarnoth_server
