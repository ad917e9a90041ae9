/*
 * Wraps one SQLite prepared statement from preparation to finalizing. The bind calls return the
 * statement itself so that they can be chained, step moves to the next row, and the column readers
 * look at the row that step last reached. Result codes from preparing and binding go through
 * check, which hands a failure to the database object with the name of the stage.
 */
#include "apps/ludex-service/SqliteStatement.h"

#include <sqlite3.h>

namespace ludex_service {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
  check(sqlite3_prepare_v2(db.handle(), sql, -1, &statement_, nullptr), "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::check(int rc, const char* what) {
  if (rc != SQLITE_OK) db_.fail(what);
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text) {
  // An empty view may hold a null pointer, which SQLite would bind as NULL, so "" keeps empty text
  // distinct from a missing value. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's
  // text need not outlive this call.
  check(sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                            SQLITE_TRANSIENT, SQLITE_UTF8),
        "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bindOptionalText(int index,
                                                   const std::optional<std::string>& text) {
  return text ? bindText(index, *text) : bindNull(index);
}

SqliteStatement& SqliteStatement::bindInt(int index, int64_t number) {
  check(sqlite3_bind_int64(statement_, index, number), "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bindReal(int index, double number) {
  check(sqlite3_bind_double(statement_, index, number), "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bindOptionalReal(int index, std::optional<double> number) {
  return number ? bindReal(index, *number) : bindNull(index);
}

SqliteStatement& SqliteStatement::bindNull(int index) {
  check(sqlite3_bind_null(statement_, index), "bind");
  return *this;
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // No return follows, so fail must not come back here.
  db_.fail("step");
}

void SqliteStatement::run() {
  while (step()) {
  }
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqliteStatement::text(int column) const {
  // The text is fetched before its size because fetching may convert the value to UTF-8, and the
  // size must be that of the converted bytes. Building from the size also keeps embedded zero
  // bytes. A NULL column gives an empty string.
  const auto* data = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

std::optional<std::string> SqliteStatement::optionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

std::optional<double> SqliteStatement::optionalReal(int column) const {
  // SQLite reads NULL as 0.0, so only this test tells a missing number from a real zero.
  if (isNull(column)) return std::nullopt;
  return real(column);
}

}  // namespace ludex_service
