/*
 * Hides which database is in use: the helpers read a column whatever kind it holds, and
 * OpenDatabase picks the driver by the URL's prefix.
 */
#include "Database.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

namespace zarnoth_server {

// A text is parsed, since PostgreSQL's numeric columns arrive as text: "12" gives 12. NULL, a text
// that is no number and one out of range all give 0, so ask IsNull where that matters.
std::int64_t AsInt(const Value& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
    if (const auto* s = std::get_if<std::string>(&v)) {
        try {
            return std::stoll(*s);
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

std::string AsText(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    return {};
}

bool IsNull(const Value& v) {
    return std::holds_alternative<std::nullptr_t>(v);
}

std::unique_ptr<Database> OpenDatabase(const std::string& url, std::string& error) {
    const std::string sqlite = "sqlite:";
    // A bare "sqlite:" without a path falls through to the error.
    if (url.starts_with(sqlite) && url.size() > sqlite.size())
        return OpenSqlite(url.substr(sqlite.size()), error);
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return OpenPostgres(url, error);
    error = "the database is of no kind this server knows (sqlite:PATH or postgresql://...)";
    return nullptr;
}

}  // namespace zarnoth_server
