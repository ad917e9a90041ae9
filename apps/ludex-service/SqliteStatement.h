#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "apps/ludex-service/SqliteDatabase.h"

struct sqlite3_stmt;

namespace ludex_service {

// A prepared statement; values only ever reach SQL through the bind calls. Parameters and
// columns are numbered from 1 and 0 respectively, as in SQLite.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& bindText(int index, std::string_view text);
  SqliteStatement& bindOptionalText(int index, const std::optional<std::string>& text);
  SqliteStatement& bindInt(int index, int64_t number);
  SqliteStatement& bindReal(int index, double number);
  SqliteStatement& bindOptionalReal(int index, std::optional<double> number);
  SqliteStatement& bindNull(int index);

  // True while a row is available; false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  bool isNull(int column) const;
  int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  std::optional<std::string> optionalText(int column) const;
  std::optional<double> optionalReal(int column) const;

 private:
  void check(int rc, const char* what);

  SqliteDatabase& db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace ludex_service
