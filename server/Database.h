#pragma once

// The service's database behind a small interface: SQL with "?" placeholders and values of
// three kinds, run inside a transaction. SQLite (`sqlite:PATH`) for one server, PostgreSQL
// (`postgresql://...`) for several sharing one database.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zarnoth_server {

// A column's value: NULL, a whole number or a text.
using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
using Row = std::vector<Value>;

// A statement the database refused, or a database that cannot be reached. Never carries a
// bound value (secrets are bound, not written into the SQL).
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::int64_t AsInt(const Value& v);
std::string AsText(const Value& v);
bool IsNull(const Value& v);

// One connection inside a transaction.
class Connection {
  public:
    virtual ~Connection() = default;
    virtual std::vector<Row> Query(const std::string& sql,
                                   const std::vector<Value>& params = {}) = 0;
    // The number of rows changed.
    virtual std::int64_t Execute(const std::string& sql, const std::vector<Value>& params = {}) = 0;
};

class Database {
  public:
    virtual ~Database() = default;
    // Runs `work` in one transaction: committed when it returns, rolled back when it throws
    // (the exception goes on). Safe to call from many threads at once.
    virtual void Transaction(const std::function<void(Connection&)>& work) = 0;
    // "sqlite" or "postgresql", for the log and the health answer.
    virtual std::string kind() const = 0;
};

// `sqlite:PATH` (the file is made when missing) or `postgresql://...`. Null with `error` set
// for a URL of no known kind or a database that cannot be opened.
std::unique_ptr<Database> OpenDatabase(const std::string& url, std::string& error);

}  // namespace zarnoth_server
