#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/ludex-service/SqliteDatabase.h"

namespace ludex_service {

// The service's persistent records in SQLite. Every statement is prepared with bound values.
// Not thread-safe: the service serialises all access.
class ServiceStore {
 public:
  struct Device {
    std::string deviceKey;
    std::string appKey;
    std::optional<std::string> model, os, appName, appVersion, language, country;
    std::optional<std::string> setupAge, setupCountry, setupLanguage;
    int64_t stateHigh = 0;   // highest signing counter accepted
    uint64_t stateSeen = 0;  // bit n: counter stateHigh - 1 - n was accepted
    double coins = 0;
    int64_t createdAt = 0;
  };

  struct Session {
    int64_t id = 0;
    std::string deviceKey;
    std::optional<std::string> name;
    std::optional<double> expectedDuration;
    std::optional<std::string> startTimestamp;
    int64_t startedAt = 0;   // service clock when the start arrived
    int64_t lastMarkAt = 0;  // service clock of the start or the latest checkpoint
    int64_t checkpoints = 0;
    std::optional<std::string> stopTimestamp;
    std::optional<int64_t> stoppedAt;
    std::optional<double> duration;
    double coins = 0;

    bool completed() const { return stoppedAt.has_value(); }
  };

  struct Event {
    int64_t id = 0;
    std::optional<std::string> deviceKey;
    std::string name;
    std::optional<std::string> data;  // JSON text of the event data
    int64_t receivedAt = 0;
  };

  struct Gift {
    std::string token;
    std::string deviceKey;
    std::string name;
    int64_t redeemIndex = 0;
    bool redeemed = false;
    int64_t grantedAt = 0;
    std::optional<int64_t> redeemedAt;
  };

  // Groups the statements of one request; rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(ServiceStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

   private:
    ServiceStore& store_;
    bool open_ = true;
  };

  explicit ServiceStore(const std::string& file);

  std::optional<Device> findDevice(const std::string& deviceKey);
  bool insertDevice(const Device& device);  // false when the key exists
  void updateDeviceProfile(const Device& device);
  void updateDeviceState(const std::string& deviceKey, int64_t high, uint64_t seen);
  void addCoins(const std::string& deviceKey, double amount);

  int64_t insertSession(const Session& session);
  std::optional<Session> findSession(int64_t id, const std::string& deviceKey);
  void completeSession(const Session& session);
  void addCheckpoint(int64_t id, int64_t at);

  void insertEvent(const Event& event);

  // The first answer given to a request of the device under its idempotency key.
  std::optional<std::string> findAnswer(const std::string& deviceKey, const std::string& key);
  void insertAnswer(const std::string& deviceKey, const std::string& key, const std::string& answer,
                    int64_t at);

  bool insertGift(const Gift& gift);  // false when the token exists
  std::optional<Gift> findGift(const std::string& token, const std::string& deviceKey);
  void markGiftRedeemed(const std::string& token, int64_t at);
  int64_t countOpenGifts(const std::string& deviceKey);

  std::vector<Device> devices();
  std::vector<Session> sessions();
  std::vector<Event> events();
  std::vector<Gift> gifts();

  // Removes every record and restarts the id sequences.
  void clear();

 private:
  void createSchema();

  SqliteDatabase db_;
};

}  // namespace ludex_service
