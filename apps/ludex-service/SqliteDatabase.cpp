/*
 * Owns one SQLite connection and turns failures into Error.
 */
#include "apps/ludex-service/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ludex_service {

SqliteDatabase::SqliteDatabase(const std::string& file) {
  // Created for the owner only; SQLite gives its journal the database file's mode.
  if (file != ":memory:" && !file.empty()) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A failed open is ignored here because sqlite3_open_v2 reports it next.
    if (fd >= 0) ::close(fd);
  }
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // Copied before the close, which frees the handle that owns the text.
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error("cannot open database " + file + ": " + message);
  }
  // Waits up to 2000 ms for another connection's lock before failing.
  sqlite3_busy_timeout(db_, 2000);
}

// SQLite refuses to close while prepared statements remain, so they have to be destroyed first.
SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw Error(text);
  }
}

void SqliteDatabase::fail(const std::string& what) const {
  throw Error(what + ": " + sqlite3_errmsg(db_));
}

}  // namespace ludex_service
