#pragma once

#include <memory>
#include <string>

#include "Database.h"

namespace zarnoth_server {

// The SQLite file at `path`, made when missing, in write-ahead-log mode.
std::unique_ptr<Database> OpenSqlite(const std::string& path, std::string& error);

}  // namespace zarnoth_server
