#pragma once

#include <stdexcept>
#include <string>

struct sqlite3;

namespace ludex_service {

// One SQLite connection. Failures throw SqliteDatabase::Error; callers turn them into answers.
class SqliteDatabase {
 public:
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  explicit SqliteDatabase(const std::string& file);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs constant SQL text (schema, transaction control); never text built from input.
  void execute(const char* sql);
  sqlite3* handle() const { return db_; }
  [[noreturn]] void fail(const std::string& what) const;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace ludex_service
