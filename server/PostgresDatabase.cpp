/*
 * Lends PostgreSQL connections from a small pool to the server's threads and runs their work in
 * serialisable transactions. Transaction takes a connection, sends BEGIN, the caller's statements
 * and COMMIT, and gives the connection back; after a conflict it rolls back, sleeps and runs the
 * work again, while other errors go on to the caller. Statements pass through Run, which binds the
 * values, sorts errors into Conflict and DatabaseError and turns results into rows. The idle list
 * and the count of connections are shared by the threads under one mutex.
 */
#include "PostgresDatabase.h"

#include <libpq-fe.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace zarnoth_server {

namespace {

// Connections one server keeps.
constexpr std::size_t kConnections = 8;
// Times a transaction in conflict is run again, after a pause that grows each time (with
// some randomness, so that the transactions in conflict do not meet again).
constexpr int kRetries = 50;
// Column types that read as whole numbers.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23;

// A statement PostgreSQL asks to be run again (a serialisation failure or a deadlock).
class Conflict : public DatabaseError {
  public:
    using DatabaseError::DatabaseError;
};

// "?" placeholders as PostgreSQL's "$1", "$2", ... (the SQL holds no "?" of its own).
std::string Numbered(const std::string& sql) {
    // "a = ? AND b = ?" becomes "a = $1 AND b = $2".
    std::string out;
    int n = 0;
    for (char c : sql) {
        if (c == '?')
            out += "$" + std::to_string(++n);
        else
            out.push_back(c);
    }
    return out;
}

// Owns one libpq connection and closes it when destroyed. libpq allows one thread at a time on a
// connection, which the pool ensures by moving the pointer to the borrower.
class PostgresConnection : public Connection {
  public:
    explicit PostgresConnection(PGconn* c) : c_(c) {}
    ~PostgresConnection() override { PQfinish(c_); }

    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params) override {
        std::vector<Row> rows;
        Run(sql, params, &rows);
        return rows;
    }
    std::int64_t Execute(const std::string& sql, const std::vector<Value>& params) override {
        return Run(sql, params, nullptr);
    }
    void Plain(const char* sql) { Run(sql, {}, nullptr); }
    bool healthy() const { return PQstatus(c_) == CONNECTION_OK; }

  private:
    std::int64_t Run(const std::string& sql, const std::vector<Value>& params,
                     std::vector<Row>* rows) {
        // The texts must live until PQexecParams returns, as `values` points into them. The vector
        // has its full size from the start, so no text moves after its pointer is taken.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // A null pointer is how libpq is told of SQL NULL, so the entry stays as it was made.
            if (IsNull(params[i])) continue;
            texts[i] = AsText(params[i]);
            values[i] = texts[i].c_str();
        }
        // No parameter types are given, so PostgreSQL infers them from the statement. The last 0
        // asks for results as text, which the parsing below relies on. PQclear also runs when an
        // error is thrown.
        std::unique_ptr<PGresult, void (*)(PGresult*)> result(
            PQexecParams(c_, Numbered(sql).c_str(), static_cast<int>(params.size()), nullptr,
                         values.data(), nullptr, nullptr, 0),
            PQclear);
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state =
                result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
            const std::string message =
                "PostgreSQL cannot run '" + sql + "': " + PQerrorMessage(c_);
            // A serialisation failure, a deadlock, or a key another transaction took first.
            if (state && (std::string(state) == "40001" || std::string(state) == "40P01" ||
                          std::string(state) == "23505"))
                throw Conflict(message);
            throw DatabaseError(message);
        }
        if (rows) {
            const int n = PQntuples(result.get()), columns = PQnfields(result.get());
            for (int r = 0; r < n; ++r) {
                Row row;
                for (int c = 0; c < columns; ++c) {
                    if (PQgetisnull(result.get(), r, c)) {
                        row.emplace_back(nullptr);
                        continue;
                    }
                    const std::string text(
                        PQgetvalue(result.get(), r, c),
                        static_cast<std::size_t>(PQgetlength(result.get(), r, c)));
                    const Oid type = PQftype(result.get(), c);
                    // Other types, numeric sums among them, stay text, and AsInt parses them when
                    // a number is wanted.
                    if (type == kInt8 || type == kInt4 || type == kInt2)
                        row.emplace_back(static_cast<std::int64_t>(std::stoll(text)));
                    else
                        row.emplace_back(text);
                }
                rows->push_back(std::move(row));
            }
        }
        // libpq gives an empty string for statements that count no rows, such as BEGIN or CREATE
        // TABLE; these return 0.
        const char* changed = PQcmdTuples(result.get());
        return changed && *changed ? std::stoll(changed) : 0;
    }

    PGconn* c_;
};

class PostgresDatabase : public Database {
  public:
    explicit PostgresDatabase(std::string url) : url_(std::move(url)) {}

    // The first connection, made at once so that a database out of reach is told at start.
    bool Open(std::string& error) {
        auto c = Connect(error);
        if (!c) return false;
        idle_.push_back(std::move(c));
        made_ = 1;
        return true;
    }

    // After a conflict the work is called again from its beginning, and the variables it captured
    // still hold what the failed run left in them.
    void Transaction(const std::function<void(Connection&)>& work) override {
        for (int attempt = 0;; ++attempt) {
            std::unique_ptr<PostgresConnection> c = Take();
            try {
                c->Plain("BEGIN ISOLATION LEVEL SERIALIZABLE");
                work(*c);
                // PostgreSQL may report a serialisation failure only at COMMIT, so it stands
                // inside the try with the work.
                c->Plain("COMMIT");
                Give(std::move(c));
                return;
            } catch (const Conflict&) {
                // Given back before the pause, so that another thread can use the connection
                // meanwhile.
                Rollback(std::move(c));
                // Attempts count from 0, so the work runs at most 51 times before the conflict
                // reaches the caller.
                if (attempt >= kRetries) throw;
                thread_local std::minstd_rand random(std::random_device{}());
                // The first pause is 1 or 2 ms; the upper bound grows by 2 ms an attempt and stays
                // at 40 ms from the twentieth on.
                const int pause =
                    1 + static_cast<int>(random() %
                                         static_cast<unsigned>(2 * std::min(attempt + 1, 20)));
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            } catch (...) {
                Rollback(std::move(c));
                throw;
            }
        }
    }
    std::string kind() const override { return "postgresql"; }

  private:
    std::unique_ptr<PostgresConnection> Connect(std::string& error) {
        PGconn* c = PQconnectdb(url_.c_str());
        if (!c || PQstatus(c) != CONNECTION_OK) {
            // The message names the host and the fault, never a password.
            error = std::string("cannot reach the PostgreSQL database: ") +
                    (c ? PQerrorMessage(c) : "out of memory");
            while (!error.empty() && error.back() == '\n') error.pop_back();
            // A failed connect still leaves an object to free; PQfinish accepts null as well.
            PQfinish(c);
            return nullptr;
        }
        // PostgreSQL's notices ("relation already exists, skipping") go to the debug log.
        PQsetNoticeProcessor(
            c, [](void*, const char* message) { spdlog::debug("PostgreSQL: {}", message); },
            nullptr);
        return std::make_unique<PostgresConnection>(c);
    }

    // Lends an idle connection, makes a new one while fewer than kConnections exist, or else waits
    // for Give. Throws DatabaseError when a new one cannot be made.
    std::unique_ptr<PostgresConnection> Take() {
        std::unique_lock lock(mutex_);
        while (true) {
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
            if (made_ < kConnections) {
                // The place is counted before the lock is let go, so threads connecting at the
                // same time cannot pass the limit. Connecting is slow and must not hold up threads
                // that give or take idle ones.
                ++made_;
                lock.unlock();
                std::string error;
                auto c = Connect(error);
                if (c) return c;
                lock.lock();
                --made_;
                throw DatabaseError(error);
            }
            freed_.wait(lock);
        }
    }
    void Give(std::unique_ptr<PostgresConnection> c) {
        {
            std::lock_guard lock(mutex_);
            // A broken connection is dropped and its place freed, so the thread woken below can
            // make a new one.
            if (c->healthy())
                idle_.push_back(std::move(c));
            else
                --made_;
        }
        freed_.notify_one();
    }
    // A failing ROLLBACK is ignored: the error that led here is the one to report, and Give drops
    // the connection if it is broken.
    void Rollback(std::unique_ptr<PostgresConnection> c) {
        try {
            c->Plain("ROLLBACK");
        } catch (const DatabaseError&) {
        }
        Give(std::move(c));
    }

    std::string url_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
    // Connections idle, lent or being made; at most kConnections.
    std::size_t made_ = 0;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url, std::string& error) {
    auto db = std::make_unique<PostgresDatabase>(url);
    if (!db->Open(error)) return nullptr;
    return db;
}

}  // namespace zarnoth_server
