/*
 * Fixes the exact JSON the SDK exchanges with its service. Request records are filled in, written
 * as compact text and compared whole, so a renamed, reordered or missing member fails the test.
 * Answers go the other way, from text into records, to show what absent, null, unknown and
 * mistyped members do. Some payloads take device and application details when they are
 * constructed, so those have to be set first.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonRecord.h"
#include "engine/runtime/Application.h"
#include "ludex/LudexDevice.h"
#include "sdk/LudexTestKit.h"
#include "sdk/core/EventPayload.h"
#include "sdk/core/GiftContents.h"
#include "sdk/core/GiftUnlockPayload.h"
#include "sdk/core/InitializePayload.h"
#include "sdk/core/SessionCheckpointPayload.h"
#include "sdk/core/SessionStartPayload.h"
#include "sdk/core/SessionStopContents.h"
#include "sdk/core/SessionStopPayload.h"
#include "sdk/core/SyncContents.h"
#include "sdk/core/SyncPayload.h"

namespace ludex {
namespace {

// Writes the record on a single line without spaces, so that the expected texts can be plain
// literals.
template <class T>
std::string compact(const T& record) {
  return engine::dumpJson(engine::toJson(record));
}

class WireFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::resetSdkState();
    // Has to come before a payload is constructed, since app_version is filled in from it.
    engine::Application::setVersion("2.3.4");
  }
  // The version is global to the process and would otherwise carry over into later tests.
  void TearDown() override { engine::Application::setVersion("1.0.0"); }
};

// Members left unset, such as the device key of the stop, are written as null and not left out.
// The texts also show what the records fill in by themselves: the type of each session request,
// the device details, and an empty setup_age beside a null setup_country.
TEST_F(WireFormatTest, RequestBodiesHaveEveryMemberInOrderWithNulls) {
  InitializePayload init;
  init.app_key = "k";
  init.language = "es";
  init.country = "MX";

  SyncPayload sync;
  sync.app_key = "k";
  sync.language = "en";
  sync.country = "US";
  sync.device_key = "dk";

  EventPayload event;
  event.event_name = "tap";

  SessionStartPayload start;
  start.app_key = "k";
  start.device_key = "dk";
  start.timestamp = "2026-01-01 12:00:00";

  SessionStopPayload stop;
  stop.app_key = "k";
  stop.timestamp = "2026-01-01 12:01:00";
  // The same value a stop reports when the two clocks disagree; it is written as it stands.
  stop.duration = -1;

  SessionCheckpointPayload checkpoint;
  checkpoint.app_key = "k";
  checkpoint.device_key = "dk";
  checkpoint.timestamp = "2026-01-01 12:00:30";
  checkpoint.session_id = 7;
  checkpoint.duration = 30;

  // Filled by position, so the order of the members in the struct matters here.
  GiftUnlockPayload gift{"dk", "AB12"};

  const std::pair<std::string, std::string> cases[] = {
      {compact(init),
       R"({"app_key":"k","model":"Test Model","os":"Test OS 1.0","app_name":"Pondaro",)"
       R"("app_version":"2.3.4","language":"es","country":"MX"})"},
      {compact(sync),
       R"({"app_key":"k","model":"Test Model","os":"Test OS 1.0","app_name":"Pondaro",)"
       R"("app_version":"2.3.4","language":"en","country":"US","device_key":"dk",)"
       R"("setup_age":"","setup_country":null,"setup_language":null,"track":false})"},
      {compact(event), R"({"device_key":null,"event_name":"tap","data":null})"},
      {compact(start),
       R"({"app_key":"k","device_key":"dk","type":"start","name":null,"duration":null,)"
       R"("timestamp":"2026-01-01 12:00:00"})"},
      {compact(stop), R"({"app_key":"k","device_key":null,"type":"stop","name":null,"duration":-1,)"
                      R"("timestamp":"2026-01-01 12:01:00","session_id":null})"},
      {compact(checkpoint),
       R"({"app_key":"k","device_key":"dk","type":"checkpoint","name":null,"duration":30,)"
       R"("timestamp":"2026-01-01 12:00:30","session_id":7})"},
      {compact(gift), R"({"device_key":"dk","gift_token":"AB12"})"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// The second name has 31 letters, a two-byte letter and three more. Its first 32 characters take
// 33 bytes, so a cut at 32 bytes would split the two-byte letter and leave invalid UTF-8. The
// escapes and "bcd" are separate literals because a hex escape runs on over following hex digits.
TEST_F(WireFormatTest, ApplicationNameIsCutToItsFirst32Characters) {
  LudexDevice::current().appName = std::string(40, 'a');
  EXPECT_EQ(InitializePayload().app_name, std::string(32, 'a'));
  // Characters, not bytes: a two-byte letter stays whole.
  LudexDevice::current().appName = std::string(31, 'a') + "\xC3\xA9" + "bcd";
  EXPECT_EQ(InitializePayload().app_name, std::string(31, 'a') + "\xC3\xA9");
}

TEST_F(WireFormatTest, EventDataKeepsTheKindsItWasGiven) {
  EventPayload event;
  event.device_key = "dk";
  event.event_name = "level";
  // The data starts out empty and is written as null, so it has to be created before values can be
  // set.
  event.data = EventData{};
  event.data->set("score", 12);
  // Too large for 32 bits, so a narrowing on the way would change the number.
  event.data->set("seconds", int64_t{5000000000});
  // A string literal converts to bool more readily than to std::string, so this shows that it
  // arrives as text.
  event.data->set("name", "farm");
  event.data->set("valid", true);
  EXPECT_EQ(compact(event),
            R"({"device_key":"dk","event_name":"level","data":{"score":12,"seconds":5000000000,)"
            R"("name":"farm","valid":true}})");
}

// An absent member leaves the record's initial value, 0 for numbers and empty for optional ones. A
// member the record does not know is skipped, even when it holds an array. A text "2" is not
// converted to a number but makes the whole read fail.
TEST_F(WireFormatTest, AnswersKeepInitialValuesForAbsentMembers) {
  SyncContents sync;
  ASSERT_TRUE(engine::fromJson(*engine::parseJson(R"({"error":false})"), sync));
  EXPECT_EQ(sync.coins, 0.0f);
  EXPECT_EQ(sync.notifications, 0);
  EXPECT_FALSE(sync.code);
  EXPECT_FALSE(sync.active);
  EXPECT_FALSE(sync.device_key);

  SessionStopContents stop;
  ASSERT_TRUE(engine::fromJson(
      *engine::parseJson(R"({"error":false,"coins":null,"duration":61.5,"unknown":[1]})"), stop));
  EXPECT_FALSE(stop.coins);  // null is no balance at all, unlike an absent member
  EXPECT_EQ(stop.duration, 61.5f);

  GiftContents gift;
  EXPECT_FALSE(engine::fromJson(*engine::parseJson(R"({"error":false,"redeem_index":"2"})"), gift))
      << "a member of the wrong kind makes the answer unreadable";
}

}  // namespace
}  // namespace ludex
