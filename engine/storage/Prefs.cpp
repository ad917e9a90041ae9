/*
 * Keeps typed key-value preferences in one SQLite table. open() connects, checks the file and,
 * when the file itself is at fault, moves it aside and tries once more; if there is still no
 * connection it falls back to a database in memory. The accessors all go through Impl::run(),
 * which binds, steps and resets one of five prepared statements under the connection's mutex.
 * Getters return their fallback when the key is absent, its value has another type or the read
 * fails, and setters report failures only to the log.
 */
#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/storage/DataFolder.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// The value column has no declared type, so SQLite keeps each value's own type.
constexpr const char* kExpectedColumns = "key:1,value:0";

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// sqlite3_bind_text reads a null pointer as SQL NULL, so an empty key needs a real address.
const char* textData(std::string_view text) { return text.data() ? text.data() : ""; }

// The integrity check's verdict spans many lines; the log gets its first finding.
std::string firstFinding(const std::string& verdict) {
  // Lines starting with "***" are headings. For "*** in database main ***" followed by "Page 5 is
  // never used" the second line is returned; if no line qualifies, the whole verdict is.
  size_t start = 0;
  while (start < verdict.size()) {
    size_t end = verdict.find('\n', start);
    if (end == std::string::npos) end = verdict.size();
    const std::string_view line(verdict.data() + start, end - start);
    if (!line.empty() && !line.starts_with("***")) return std::string(line);
    start = end + 1;
  }
  return verdict;
}

long long unixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

// Moves the store and its journal files to "<name>.corrupt-<unix seconds>[-n]".
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string& why) {
  namespace fs = std::filesystem;
  const fs::path base = withSuffix(file, ".corrupt-" + std::to_string(unixSeconds()));
  fs::path aside = base;
  std::error_code ec;
  // The numbering starts at 2: when "prefs.db.corrupt-100" is taken, "prefs.db.corrupt-100-2" is
  // next.
  for (int n = 2; fs::exists(aside, ec); ++n) aside = withSuffix(base, "-" + std::to_string(n));
  // The main file goes first; if that fails, the journals stay beside it and the caller gets the
  // reason.
  fs::rename(file, aside, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  // A stale log beside a fresh store would be replayed into it.
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path journal = withSuffix(file, suffix);
    if (!fs::exists(journal, ec)) continue;
    // The journal takes the new main name plus its own suffix, the pairing SQLite looks for, so
    // the set can still be opened together. One that cannot be moved is deleted.
    fs::rename(journal, withSuffix(aside, suffix), ec);
    if (ec) fs::remove(journal, ec);
  }
  // This is only the shared index of the write-ahead log, which SQLite rebuilds, so it is not
  // worth keeping.
  fs::remove(withSuffix(file, "-shm"), ec);
  return aside;
}

}  // namespace

// Owns the connection and its statements. connect() returns it only with all five prepared, so the
// accessors need no null checks on them.
struct Prefs::Impl {
  // Why a connection attempt failed; `unusable` when the file itself is at fault.
  struct Failure {
    bool unusable = false;
    std::string why;
  };

  // Remains the requested path even when the database is in memory; messages and the check for an
  // existing file use it.
  std::filesystem::path file;
  bool persistent = true;
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* exists = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  // Mutable because reads are const but still step shared statements.
  mutable std::mutex mutex;

  ~Impl() {
    // Statements go before the connection, since sqlite3_close refuses while any is left. After a
    // failed connect some are null, which sqlite3_finalize ignores.
    for (sqlite3_stmt* s : {select, upsert, exists, erase, eraseAll}) sqlite3_finalize(s);
    sqlite3_close(db);
  }

  // On failure the half-built object is destroyed on return, which closes the file before open()
  // moves it aside.
  static std::unique_ptr<Impl> connect(const std::filesystem::path& file, const char* location,
                                       Failure& failure) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (!impl->check(sqlite3_open_v2(location, &impl->db, flags, nullptr), failure)) return nullptr;
    sqlite3_extended_result_codes(impl->db, 1);
    // Waits up to 2000 ms for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(impl->db, 2000);
    // Read-only checks first, so that a damaged file is moved aside as it was found.
    if (!impl->checkIntegrity(failure) || !impl->checkSchema(failure)) return nullptr;
    // The order matters: the statements name the prefs table, so it must exist before they are
    // prepared.
    const bool ready = impl->exec("PRAGMA journal_mode=WAL", failure) &&
                       impl->exec("PRAGMA synchronous=NORMAL", failure) &&
                       impl->exec(kCreateTable, failure) && impl->prepareAll(failure);
    return ready ? std::move(impl) : nullptr;
  }

  // Turns a result code into success or a described failure, and decides through `unusable`
  // whether open() may move the file away.
  bool check(int rc, Failure& failure) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    // Without a handle there is no connection to ask, so the general text for the code is used.
    failure.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Extended codes carry the basic one in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
      case SQLITE_FORMAT:
        failure.unusable = true;
        break;
      case SQLITE_CANTOPEN:
      case SQLITE_PERM:
      case SQLITE_READONLY: {
        // The file is there but cannot be used; a fresh one beside it can.
        std::error_code ec;
        failure.unusable = std::filesystem::exists(file, ec);
        break;
      }
      default:
        failure.unusable = false;  // busy, full or failing disk: the file may be fine
    }
    return false;
  }

  bool exec(const char* sql, Failure& failure) {
    return check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), failure);
  }

  // The text of the first row's first column of a query, or nullopt for no row or a NULL.
  std::optional<std::string> queryText(const char* sql, Failure& failure) {
    sqlite3_stmt* stmt = nullptr;
    if (!check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), failure)) return std::nullopt;
    std::optional<std::string> text;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
      text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Checked before the statement is finalized, while the connection still holds this step's
    // message.
    check(rc, failure);
    sqlite3_finalize(stmt);
    return text;
  }

  bool checkIntegrity(Failure& failure) {
    const auto verdict = queryText("PRAGMA quick_check", failure);
    // A missing verdict alone does not tell an error from an empty result; a filled `why` does.
    // The caller must therefore pass in an empty failure.
    if (!failure.why.empty()) return false;
    if (verdict == "ok") return true;
    failure = {true, "damaged: " + firstFinding(verdict.value_or("no verdict"))};
    return false;
  }

  bool checkSchema(Failure& failure) {
    // Joins each column with its place in the primary key, as in "key:1,value:0". For a missing
    // table the aggregate still returns one row, holding NULL, which arrives as nullopt and is
    // accepted because connect() creates the table later.
    const auto columns = queryText(
        "SELECT group_concat(name || ':' || pk, ',') FROM pragma_table_info('prefs')", failure);
    if (!failure.why.empty()) return false;
    if (!columns || *columns == kExpectedColumns) return true;  // absent yet, or ours
    failure = {true, "foreign table layout (" + *columns + ")"};
    return false;
  }

  bool prepare(const char* sql, sqlite3_stmt*& stmt, Failure& failure) {
    return check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr),
                 failure);
  }

  // Stops at the first failure, so `failure` keeps the message of the statement that caused it.
  bool prepareAll(Failure& failure) {
    return prepare("SELECT value FROM prefs WHERE key = ?1", select, failure) &&
           prepare(
               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               upsert, failure) &&
           prepare("SELECT 1 FROM prefs WHERE key = ?1", exists, failure) &&
           prepare("DELETE FROM prefs WHERE key = ?1", erase, failure) &&
           prepare("DELETE FROM prefs", eraseAll, failure);
  }

  void report(std::string_view action, std::string_view key) const {
    log::error("prefs: could not " + std::string(action) + " " + quoted(key) + " in " +
               quoted(file) + ": " + sqlite3_errmsg(db));
  }

  // Runs a statement bound to the key (and whatever `bind` adds); `onRow` sees the first row.
  template <class Bind, class OnRow>
  bool run(sqlite3_stmt* stmt, std::string_view key, Bind&& bind, OnRow&& onRow) const {
    // Held from binding to reset, since threads share the statements. The callbacks run inside it
    // and must not call back into the store, because the mutex is not recursive.
    std::lock_guard lock(mutex);
    // This statement has no parameter; its key serves only the error message.
    if (stmt != eraseAll) {
      // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. They have to last until
      // the bindings are cleared below, which they do as the call is synchronous.
      sqlite3_bind_text(stmt, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    bind(stmt);
    const int rc = sqlite3_step(stmt);
    // Column pointers are valid only until the reset, so onRow has to copy what it keeps.
    if (rc == SQLITE_ROW) onRow(stmt);
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    // Reported before the reset, while the message still belongs to this step.
    if (!ok) report(stmt == select || stmt == exists ? "read" : "write", key);
    // Ends the statement's transaction even though a SELECT was stepped only once; left open, it
    // would hold a read lock.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
  }

  template <class Bind>
  void write(sqlite3_stmt* stmt, std::string_view key, Bind&& bind) {
    run(stmt, key, bind, [](sqlite3_stmt*) {});
  }

  // Calls `read` with the stored value when the key holds one of the given SQLite type.
  template <class Read>
  void read(std::string_view key, int type, Read&& read) const {
    // Types must match exactly, with no conversion: a key written by setInt() and read by
    // getFloat() yields the fallback.
    run(
        select, key, [](sqlite3_stmt*) {},
        [&](sqlite3_stmt* stmt) {
          if (sqlite3_column_type(stmt, 0) == type) read(stmt);
        });
  }
};

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::open(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  Impl::Failure failure;
  auto impl = Impl::connect(file, file.c_str(), failure);
  if (!impl && failure.unusable) {
    std::string why;
    if (const auto aside = moveAside(file, why)) {
      log::error("prefs: " + quoted(file) + " could not be read (" + failure.why +
                 "); moved it to " + quoted(*aside) + " and started a fresh store");
      // Cleared because the checks in connect() take any leftover text in `why` for an error.
      failure = {};
      impl = Impl::connect(file, file.c_str(), failure);
    } else {
      failure.why += "; moving it aside failed: " + why;
    }
  }
  if (!impl) {
    log::error("prefs: could not open " + quoted(file) + " (" + failure.why +
               "); preferences are kept in memory for this run");
    Impl::Failure memoryFailure;
    // A private in-memory database gives the same behaviour for this run and vanishes when the
    // connection closes. A null result means that even this failed.
    impl = Impl::connect(file, ":memory:", memoryFailure);
    if (!impl) return nullptr;
    impl->persistent = false;
  }
  return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

int Prefs::getInt(std::string_view key, int fallback) const {
  int result = fallback;
  impl_->read(key, SQLITE_INTEGER, [&](sqlite3_stmt* stmt) {
    const sqlite3_int64 value = sqlite3_column_int64(stmt, 0);
    // The file may hold 64-bit integers: 3000000000 does not fit a 32-bit int, so the fallback is
    // returned instead of a truncated number.
    if (std::in_range<int>(value)) result = static_cast<int>(value);
  });
  return result;
}

void Prefs::setInt(std::string_view key, int value) {
  impl_->write(impl_->upsert, key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

float Prefs::getFloat(std::string_view key, float fallback) const {
  float result = fallback;
  impl_->read(key, SQLITE_FLOAT, [&](sqlite3_stmt* stmt) {
    result = static_cast<float>(sqlite3_column_double(stmt, 0));
  });
  return result;
}

void Prefs::setFloat(std::string_view key, float value) {
  // Kept as the exact double of the float, so it reads back bit for bit.
  impl_->write(impl_->upsert, key,
               [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
  std::string result(fallback);
  impl_->read(key, SQLITE_TEXT, [&](sqlite3_stmt* stmt) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The length comes from SQLite and not from a terminator, so a text with zero bytes inside
    // keeps its full size.
    result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  });
  return result;
}

void Prefs::setString(std::string_view key, std::string_view value) {
  impl_->write(impl_->upsert, key, [value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 2, textData(value), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

// True for a value of any type, so a key can exist while a getter of another type still returns
// its fallback.
bool Prefs::hasKey(std::string_view key) const {
  bool found = false;
  impl_->run(
      impl_->exists, key, [](sqlite3_stmt*) {}, [&](sqlite3_stmt*) { found = true; });
  return found;
}

// Deleting an absent key changes nothing and is not an error.
void Prefs::deleteKey(std::string_view key) {
  impl_->write(impl_->erase, key, [](sqlite3_stmt*) {});
}

void Prefs::deleteAll() {
  impl_->write(impl_->eraseAll, {}, [](sqlite3_stmt*) {});
}

const std::filesystem::path& Prefs::file() const { return impl_->file; }

bool Prefs::persistent() const { return impl_->persistent; }

namespace {

struct GlobalPrefs {
  std::mutex mutex;
  std::unique_ptr<Prefs> store;
};

GlobalPrefs& globalPrefs() {
  static GlobalPrefs g;
  return g;
}

}  // namespace

Prefs& prefs() {
  GlobalPrefs& g = globalPrefs();
  std::lock_guard lock(g.mutex);
  // Opened under the lock, so that simultaneous first callers share one connection.
  if (!g.store) g.store = Prefs::open(dataFolder() / "prefs.db");
  return *g.store;
}

// Destroys the previous store, which ends the references that prefs() gave out. After a null the
// next prefs() opens the default file again.
void setPrefs(std::unique_ptr<Prefs> store) {
  GlobalPrefs& g = globalPrefs();
  std::lock_guard lock(g.mutex);
  g.store = std::move(store);
}

}  // namespace engine
