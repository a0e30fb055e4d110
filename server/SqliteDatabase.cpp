/*
 * Runs SQL on one SQLite handle and gives rows and change counts back as the Row and Value types.
 * OpenSqlite opens the handle and wraps it in a SqliteDatabase, whose Transaction lends its
 * SqliteConnection to the caller's work between BEGIN and COMMIT. Query and Execute both go
 * through Run, where a failed prepare or step becomes a DatabaseError; that exception is also what
 * makes Transaction roll back. The handle is opened without SQLite's own mutex, so the lock taken
 * in Transaction is what keeps threads apart.
 */
#include <sqlite3.h>

#include <mutex>

#include "SqliteDatabase.h"

namespace zarnoth_server {

namespace {

// How long a statement waits for another process's write to end.
constexpr int kBusyMilliseconds = 10000;

class SqliteConnection : public Connection {
  public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}

    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params) override {
        std::vector<Row> rows;
        Run(sql, params, &rows);
        return rows;
    }
    std::int64_t Execute(const std::string& sql, const std::vector<Value>& params) override {
        Run(sql, params, nullptr);
        // SQLite updates this count on INSERT, UPDATE and DELETE alone: after another kind of
        // statement it still tells the rows of the write before.
        return sqlite3_changes64(db_);
    }

    void Plain(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied first, because the message belongs to SQLite and is freed on the next line.
            const std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw DatabaseError(std::string("SQLite: ") + sql + ": " + text);
        }
    }

  private:
    void Run(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement,
                               nullptr) != SQLITE_OK)
            throw DatabaseError("SQLite cannot prepare '" + sql + "': " + sqlite3_errmsg(db_));
        // Owned from here on, so the statement is finalized on the normal return and on a throw
        // alike.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers parameters from 1: params[0] is bound at 1.
            const int at = static_cast<int>(i + 1);
            const Value& v = params[i];
            if (const auto* n = std::get_if<std::int64_t>(&v))
                sqlite3_bind_int64(statement, at, *n);
            else if (const auto* s = std::get_if<std::string>(&v))
                sqlite3_bind_text64(statement, at, s->data(), s->size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
            else
                sqlite3_bind_null(statement, at);
        }
        while (true) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) return;
            if (step != SQLITE_ROW)
                throw DatabaseError("SQLite cannot run '" + sql + "': " + sqlite3_errmsg(db_));
            // Without a row list the loop still steps to SQLITE_DONE, so a statement that yields
            // rows runs to its end.
            if (!rows) continue;
            Row row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(statement, c)) {
                    case SQLITE_NULL:
                        row.emplace_back(nullptr);
                        break;
                    case SQLITE_INTEGER:
                        row.emplace_back(
                            static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
                        break;
                    default: {
                        // Fetched before the byte count, since the conversion to text can change
                        // it. REAL and BLOB columns come this way too and are returned as strings.
                        const auto* text =
                            reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                        row.emplace_back(std::string(
                            text ? text : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                    }
                }
            }
            rows->push_back(std::move(row));
        }
    }

    // Borrowed: SqliteDatabase closes it.
    sqlite3* db_;
};

// One connection, one transaction at a time in this process; other processes on the same
// file wait for each other's writes (BEGIN IMMEDIATE and a busy timeout).
class SqliteDatabase : public Database {
  public:
    explicit SqliteDatabase(sqlite3* db) : db_(db), connection_(db) {
        sqlite3_busy_timeout(db_, kBusyMilliseconds);
        connection_.Plain("PRAGMA journal_mode=WAL");
        connection_.Plain("PRAGMA synchronous=NORMAL");
        // SQLite keeps this setting per connection, not in the file.
        connection_.Plain("PRAGMA foreign_keys=ON");
    }
    ~SqliteDatabase() override { sqlite3_close_v2(db_); }

    // The work must not call Transaction again: the mutex cannot be locked twice by one thread.
    void Transaction(const std::function<void(Connection&)>& work) override {
        std::lock_guard lock(mutex_);
        // Outside the try: when BEGIN fails there is no transaction to roll back.
        connection_.Plain("BEGIN IMMEDIATE");
        try {
            work(connection_);
            connection_.Plain("COMMIT");
        } catch (...) {
            // Not sent through Plain, whose throw would replace the error being reported. A failed
            // COMMIT ends here too.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    std::string kind() const override { return "sqlite"; }

  private:
    sqlite3* db_;
    SqliteConnection connection_;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and the message is read from it
        // before it is closed; a null handle means it could not be allocated.
        error = "cannot open the SQLite database '" + path +
                "': " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    try {
        return std::make_unique<SqliteDatabase>(db);
    } catch (const DatabaseError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace zarnoth_server
