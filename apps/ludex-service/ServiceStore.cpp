/*
 * Keeps devices, sessions, events, gifts and stored answers in five SQLite tables. The constructor
 * opens the connection and creates the tables, after which each method prepares a statement, binds
 * its values and runs it on that one shared connection. Reads select a fixed column list and pass
 * the row to a reader that picks values by position, so list and reader have to change together. A
 * write commits by itself unless the caller holds a Transaction around it, which is how several
 * calls are made to succeed or fail as one.
 */
#include "apps/ludex-service/ServiceStore.h"

#include "apps/ludex-service/SqliteStatement.h"

namespace ludex_service {
namespace {

// IF NOT EXISTS leaves a table that is already in the file untouched, so a column added here
// reaches new databases only. Columns without NOT NULL match the optional members of the records.
// AUTOINCREMENT keeps the id of a deleted row from being given out again. No foreign keys tie
// device_key to devices, so SQLite accepts a session or gift whose device has no row.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS devices(
  device_key TEXT PRIMARY KEY, app_key TEXT NOT NULL,
  model TEXT, os TEXT, app_name TEXT, app_version TEXT, language TEXT, country TEXT,
  setup_age TEXT, setup_country TEXT, setup_language TEXT,
  state_high INTEGER NOT NULL, state_seen INTEGER NOT NULL DEFAULT 0,
  coins REAL NOT NULL DEFAULT 0, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  session_id INTEGER PRIMARY KEY AUTOINCREMENT, device_key TEXT NOT NULL,
  name TEXT, expected_duration REAL, start_timestamp TEXT,
  started_at INTEGER NOT NULL, last_mark_at INTEGER NOT NULL,
  checkpoints INTEGER NOT NULL DEFAULT 0,
  stop_timestamp TEXT, stopped_at INTEGER, duration REAL, coins REAL NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY AUTOINCREMENT, device_key TEXT, event_name TEXT NOT NULL,
  data TEXT, received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS gifts(
  gift_token TEXT PRIMARY KEY, device_key TEXT NOT NULL, gift_name TEXT NOT NULL,
  redeem_index INTEGER NOT NULL, redeemed INTEGER NOT NULL DEFAULT 0,
  granted_at INTEGER NOT NULL, redeemed_at INTEGER);
CREATE TABLE IF NOT EXISTS answers(
  device_key TEXT NOT NULL, idempotency_key TEXT NOT NULL, answer TEXT NOT NULL,
  answered_at INTEGER NOT NULL, PRIMARY KEY(device_key, idempotency_key));
)sql";

// The order is a contract with readDevice, which reads device_key at 0 and created_at at 14. A
// column put in the middle shifts every index after it. The session and gift lists are bound to
// their readers in the same way.
constexpr const char* kDeviceColumns =
    "device_key, app_key, model, os, app_name, app_version, language, country, setup_age, "
    "setup_country, setup_language, state_high, state_seen, coins, created_at";

ServiceStore::Device readDevice(const SqliteStatement& row) {
  ServiceStore::Device d;
  d.deviceKey = row.text(0);
  d.appKey = row.text(1);
  d.model = row.optionalText(2);
  d.os = row.optionalText(3);
  d.appName = row.optionalText(4);
  d.appVersion = row.optionalText(5);
  d.language = row.optionalText(6);
  d.country = row.optionalText(7);
  d.setupAge = row.optionalText(8);
  d.setupCountry = row.optionalText(9);
  d.setupLanguage = row.optionalText(10);
  d.stateHigh = row.integer(11);
  // SQLite integers are signed 64-bit, so the bit set is stored as int64_t and cast back here. A
  // set with bit 63 on is a negative number in the table and still returns with the same bits.
  d.stateSeen = static_cast<uint64_t>(row.integer(12));
  d.coins = row.real(13);
  d.createdAt = row.integer(14);
  return d;
}

ServiceStore::Session readSession(const SqliteStatement& row) {
  ServiceStore::Session s;
  s.id = row.integer(0);
  s.deviceKey = row.text(1);
  s.name = row.optionalText(2);
  s.expectedDuration = row.optionalReal(3);
  s.startTimestamp = row.optionalText(4);
  s.startedAt = row.integer(5);
  s.lastMarkAt = row.integer(6);
  s.checkpoints = row.integer(7);
  s.stopTimestamp = row.optionalText(8);
  // A NULL has to leave the optional empty, because completed() only asks whether a value is
  // present. Even a 0 assigned here would turn an open session into a completed one.
  if (!row.isNull(9)) s.stoppedAt = row.integer(9);
  s.duration = row.optionalReal(10);
  s.coins = row.real(11);
  return s;
}

ServiceStore::Gift readGift(const SqliteStatement& row) {
  ServiceStore::Gift g;
  g.token = row.text(0);
  g.deviceKey = row.text(1);
  g.name = row.text(2);
  g.redeemIndex = row.integer(3);
  g.redeemed = row.integer(4) != 0;
  g.grantedAt = row.integer(5);
  if (!row.isNull(6)) g.redeemedAt = row.integer(6);
  return g;
}

constexpr const char* kSessionColumns =
    "session_id, device_key, name, expected_duration, start_timestamp, started_at, "
    "last_mark_at, checkpoints, stop_timestamp, stopped_at, duration, coins";
constexpr const char* kGiftColumns =
    "gift_token, device_key, gift_name, redeem_index, redeemed, granted_at, redeemed_at";

// Joins constant text only; values go in through the ?n parameters. The callers' c_str() points
// into a temporary that lives just until the SqliteStatement constructor returns.
std::string select(const char* columns, const char* rest) {
  return std::string("SELECT ") + columns + " " + rest;
}

// Steps through the remaining rows and converts each one before moving to the next; no rows give
// an empty vector. Record is named by the caller, while Reader is deduced and so may be a function
// or a lambda.
template <typename Record, typename Reader>
std::vector<Record> readAll(SqliteStatement& statement, Reader reader) {
  std::vector<Record> records;
  while (statement.step()) records.push_back(reader(statement));
  return records;
}

}  // namespace

// IMMEDIATE takes the write lock at the start, so a request that reads first and writes later
// can't lose the lock to another connection in between. SQLite doesn't nest BEGIN, so a second
// Transaction on the same store throws while the first is open. If BEGIN throws, the destructor
// doesn't run and no ROLLBACK is sent.
ServiceStore::Transaction::Transaction(ServiceStore& store) : store_(store) {
  store_.db_.execute("BEGIN IMMEDIATE");
}

// Runs during stack unwinding as well, where an escaping exception would end the process, so a
// failed ROLLBACK is swallowed.
ServiceStore::Transaction::~Transaction() {
  if (!open_) return;
  try {
    store_.db_.execute("ROLLBACK");
  } catch (const SqliteDatabase::Error&) {
    // Nothing more can be done; SQLite rolls back on its own when a statement failed hard.
  }
}

void ServiceStore::Transaction::commit() {
  store_.db_.execute("COMMIT");
  // Cleared only once COMMIT has succeeded. If COMMIT throws, open_ is still true and the
  // destructor rolls the work back.
  open_ = false;
}

ServiceStore::ServiceStore(const std::string& file) : db_(file) { createSchema(); }

void ServiceStore::createSchema() { db_.execute(kSchema); }

std::optional<ServiceStore::Device> ServiceStore::findDevice(const std::string& deviceKey) {
  SqliteStatement statement(db_,
                            select(kDeviceColumns, "FROM devices WHERE device_key = ?1").c_str());
  statement.bindText(1, deviceKey);
  if (!statement.step()) return std::nullopt;
  return readDevice(statement);
}

// Looks the key up first so that a duplicate is an ordinary false and not a primary key violation.
// The INSERT covers the key, state, coins and creation time; the profile columns follow in a
// second statement, so the two are atomic only inside a Transaction.
bool ServiceStore::insertDevice(const Device& d) {
  if (findDevice(d.deviceKey)) return false;
  SqliteStatement statement(
      db_,
      "INSERT INTO devices(device_key, app_key, state_high, state_seen, coins, created_at) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  statement.bindText(1, d.deviceKey)
      .bindText(2, d.appKey)
      .bindInt(3, d.stateHigh)
      .bindInt(4, static_cast<int64_t>(d.stateSeen))
      .bindReal(5, d.coins)
      .bindInt(6, d.createdAt)
      .run();
  // Has to come after the INSERT, since an UPDATE that matches no row changes nothing and reports
  // no error.
  updateDeviceProfile(d);
  return true;
}

// Writes all nine profile columns each time, so a caller that means to change one passes the other
// eight with their stored values. Coins and signing state stay as they are.
void ServiceStore::updateDeviceProfile(const Device& d) {
  SqliteStatement statement(
      db_,
      "UPDATE devices SET model = ?2, os = ?3, app_name = ?4, app_version = ?5, "
      "language = ?6, country = ?7, setup_age = ?8, setup_country = ?9, "
      "setup_language = ?10 WHERE device_key = ?1");
  statement.bindText(1, d.deviceKey)
      .bindOptionalText(2, d.model)
      .bindOptionalText(3, d.os)
      .bindOptionalText(4, d.appName)
      .bindOptionalText(5, d.appVersion)
      .bindOptionalText(6, d.language)
      .bindOptionalText(7, d.country)
      .bindOptionalText(8, d.setupAge)
      .bindOptionalText(9, d.setupCountry)
      .bindOptionalText(10, d.setupLanguage)
      .run();
}

// Both values are written together because the bits are relative to high. With high 10, bit 0
// stands for counter 9 and bit 2 for counter 7; a new high with the old bits would mark the wrong
// counters as accepted.
void ServiceStore::updateDeviceState(const std::string& deviceKey, int64_t high, uint64_t seen) {
  SqliteStatement statement(
      db_, "UPDATE devices SET state_high = ?2, state_seen = ?3 WHERE device_key = ?1");
  statement.bindText(1, deviceKey).bindInt(2, high).bindInt(3, static_cast<int64_t>(seen)).run();
}

// The sum is formed in SQL from the stored balance, so a Device read earlier can't overwrite a
// newer amount: 10 stored plus 2.5 gives 12.5.
void ServiceStore::addCoins(const std::string& deviceKey, double amount) {
  SqliteStatement statement(db_, "UPDATE devices SET coins = coins + ?2 WHERE device_key = ?1");
  statement.bindText(1, deviceKey).bindReal(2, amount).run();
}

// Parameter 5 fills both started_at and last_mark_at, so the first checkpoint is measured from the
// start. The id in the argument is ignored; the table assigns one and it is returned.
int64_t ServiceStore::insertSession(const Session& s) {
  SqliteStatement statement(
      db_,
      "INSERT INTO sessions(device_key, name, expected_duration, start_timestamp, "
      "started_at, last_mark_at) VALUES(?1, ?2, ?3, ?4, ?5, ?5)");
  statement.bindText(1, s.deviceKey)
      .bindOptionalText(2, s.name)
      .bindOptionalReal(3, s.expectedDuration)
      .bindOptionalText(4, s.startTimestamp)
      .bindInt(5, s.startedAt)
      .run();
  // Gives the id of the latest insert on this connection, so no other insert may come between the
  // two statements.
  SqliteStatement id(db_, "SELECT last_insert_rowid()");
  id.step();
  return id.integer(0);
}

std::optional<ServiceStore::Session> ServiceStore::findSession(int64_t id,
                                                               const std::string& deviceKey) {
  SqliteStatement statement(
      db_,
      select(kSessionColumns, "FROM sessions WHERE session_id = ?1 AND device_key = ?2").c_str());
  statement.bindInt(1, id).bindText(2, deviceKey);
  if (!statement.step()) return std::nullopt;
  return readSession(statement);
}

// Matches on the session id alone; the device was already checked if the record came from
// findSession. An empty stoppedAt is stored as 0, which reads back as completed too.
void ServiceStore::completeSession(const Session& s) {
  SqliteStatement statement(
      db_,
      "UPDATE sessions SET stop_timestamp = ?2, stopped_at = ?3, duration = ?4, coins = ?5 "
      "WHERE session_id = ?1");
  statement.bindInt(1, s.id)
      .bindOptionalText(2, s.stopTimestamp)
      .bindInt(3, s.stoppedAt.value_or(0))
      .bindOptionalReal(4, s.duration)
      .bindReal(5, s.coins)
      .run();
}

// Moving last_mark_at makes the next checkpoint measure only the time since this one. With a start
// at 100 and checkpoints at 130 and 190, the measured spans are 30 and 60.
void ServiceStore::addCheckpoint(int64_t id, int64_t at) {
  SqliteStatement statement(db_,
                            "UPDATE sessions SET checkpoints = checkpoints + 1, last_mark_at = ?2 "
                            "WHERE session_id = ?1");
  statement.bindInt(1, id).bindInt(2, at).run();
}

void ServiceStore::insertEvent(const Event& e) {
  SqliteStatement statement(
      db_, "INSERT INTO events(device_key, event_name, data, received_at) VALUES(?1, ?2, ?3, ?4)");
  statement.bindOptionalText(1, e.deviceKey)
      .bindText(2, e.name)
      .bindOptionalText(3, e.data)
      .bindInt(4, e.receivedAt)
      .run();
}

std::optional<std::string> ServiceStore::findAnswer(const std::string& deviceKey,
                                                    const std::string& key) {
  SqliteStatement statement(
      db_, "SELECT answer FROM answers WHERE device_key = ?1 AND idempotency_key = ?2");
  statement.bindText(1, deviceKey).bindText(2, key);
  if (!statement.step()) return std::nullopt;
  return statement.text(0);
}

// OR IGNORE keeps the existing row when the device and key pair is already there, so findAnswer
// goes on returning the first answer.
void ServiceStore::insertAnswer(const std::string& deviceKey, const std::string& key,
                                const std::string& answer, int64_t at) {
  SqliteStatement statement(
      db_,
      "INSERT OR IGNORE INTO answers(device_key, idempotency_key, answer, answered_at) "
      "VALUES(?1, ?2, ?3, ?4)");
  statement.bindText(1, deviceKey).bindText(2, key).bindText(3, answer).bindInt(4, at).run();
}

// Leaves redeemed and redeemed_at to the table defaults, so a new gift is open whatever the
// argument holds in those members.
bool ServiceStore::insertGift(const Gift& g) {
  SqliteStatement exists(db_, "SELECT 1 FROM gifts WHERE gift_token = ?1");
  exists.bindText(1, g.token);
  if (exists.step()) return false;
  SqliteStatement statement(
      db_,
      "INSERT INTO gifts(gift_token, device_key, gift_name, redeem_index, granted_at) "
      "VALUES(?1, ?2, ?3, ?4, ?5)");
  statement.bindText(1, g.token)
      .bindText(2, g.deviceKey)
      .bindText(3, g.name)
      .bindInt(4, g.redeemIndex)
      .bindInt(5, g.grantedAt)
      .run();
  return true;
}

std::optional<ServiceStore::Gift> ServiceStore::findGift(const std::string& token,
                                                         const std::string& deviceKey) {
  SqliteStatement statement(
      db_, select(kGiftColumns, "FROM gifts WHERE gift_token = ?1 AND device_key = ?2").c_str());
  statement.bindText(1, token).bindText(2, deviceKey);
  if (!statement.step()) return std::nullopt;
  return readGift(statement);
}

// A second call replaces redeemed_at, so owner and redeemed flag are for the caller to check
// through findGift first.
void ServiceStore::markGiftRedeemed(const std::string& token, int64_t at) {
  SqliteStatement statement(
      db_, "UPDATE gifts SET redeemed = 1, redeemed_at = ?2 WHERE gift_token = ?1");
  statement.bindText(1, token).bindInt(2, at).run();
}

int64_t ServiceStore::countOpenGifts(const std::string& deviceKey) {
  SqliteStatement statement(db_,
                            "SELECT COUNT(*) FROM gifts WHERE device_key = ?1 AND redeemed = 0");
  statement.bindText(1, deviceKey);
  // COUNT(*) yields one row even when nothing matches, so there is a 0 to read for a device
  // without gifts.
  statement.step();
  return statement.integer(0);
}

// device_key breaks ties between devices created in the same second, which keeps the listing order
// stable.
std::vector<ServiceStore::Device> ServiceStore::devices() {
  SqliteStatement statement(
      db_, select(kDeviceColumns, "FROM devices ORDER BY created_at, device_key").c_str());
  return readAll<Device>(statement, readDevice);
}

std::vector<ServiceStore::Session> ServiceStore::sessions() {
  SqliteStatement statement(db_,
                            select(kSessionColumns, "FROM sessions ORDER BY session_id").c_str());
  return readAll<Session>(statement, readSession);
}

std::vector<ServiceStore::Event> ServiceStore::events() {
  SqliteStatement statement(
      db_, "SELECT id, device_key, event_name, data, received_at FROM events ORDER BY id");
  // The values fill Event by position, so this order follows both the SELECT and the member order
  // of the struct.
  return readAll<Event>(statement, [](const SqliteStatement& row) {
    return Event{row.integer(0), row.optionalText(1), row.text(2), row.optionalText(3),
                 row.integer(4)};
  });
}

std::vector<ServiceStore::Gift> ServiceStore::gifts() {
  SqliteStatement statement(
      db_, select(kGiftColumns, "FROM gifts ORDER BY granted_at, gift_token").c_str());
  return readAll<Gift>(statement, readGift);
}

// Emptying sqlite_sequence makes session and event ids start at 1 again. Outside a Transaction
// each DELETE commits separately.
void ServiceStore::clear() {
  db_.execute(
      "DELETE FROM devices; DELETE FROM sessions; DELETE FROM events; DELETE FROM gifts; "
      "DELETE FROM answers; DELETE FROM sqlite_sequence;");
}

}  // namespace ludex_service
