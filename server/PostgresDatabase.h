#pragma once

#include <memory>
#include <string>

#include "Database.h"

namespace zarnoth_server {

// A PostgreSQL database by its connection URL ("postgresql://user@host:port/name"), with a
// few connections for the threads of one server; several servers may share it. Every
// transaction is serialisable and is run again when PostgreSQL finds it in conflict with
// another one.
std::unique_ptr<Database> OpenPostgres(const std::string& url, std::string& error);

}  // namespace zarnoth_server
