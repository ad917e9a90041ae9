/*
 * Checks how the SDK's cache record survives on disk: a base64 text holding one JSON object. Tests
 * either change the record through the static setters and read the file back, or put a file in
 * place and ask the getters. The getters load the file on first use and then answer from memory,
 * so a test that wants to see the disk again must unload first. Each test gets its own fixture,
 * and with it a new temporary data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/crypto/Crypto.h"
#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

class CacheFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return sdk.dataDir() / LudexCache::cacheFileName; }
  // Every save handed over is on disk.
  static void settle() {
    engine::files().flush();
    LudexNetwork::WaitForWrites();
  }
  void write(const std::string& text) {
    settle();  // no background save may land after this write
    // The stream is a temporary, so the file is written out and closed when this statement ends,
    // before the SDK can read it.
    std::ofstream(file(), std::ios::binary) << text;
  }
  // Changes the file alone. Call it before the first getter of a test, or unload afterwards, or
  // the getters keep answering from the record in memory.
  std::string writeJson(const std::string& json) {
    const std::string text = engine::crypto::base64Encode(json);
    write(text);
    return text;
  }
  // The JSON text inside the file as it is on disk now.
  std::string fileJson() {
    settle();
    std::ifstream in(file(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The marker text makes a failed decode show up as a readable mismatch in the comparison.
    return engine::crypto::base64Decode(text.str()).value_or("<not base64>");
  }
  testkit::LudexWorld sdk;
};

TEST_F(CacheFileTest, FreshInstallReadsTheInitialValuesAndWritesThemAllInOrder) {
  EXPECT_EQ(LudexCache::GetDeviceKey(), "");
  EXPECT_TRUE(LudexCache::GetSessions()->empty());
  EXPECT_EQ(LudexCache::GetCoinsMaxStart(), 60);
  EXPECT_EQ(LudexCache::GetCoinsMaxCheckpoint(), 10);
  EXPECT_EQ(LudexCache::GetCoinsMaxTotal(), 1000);
  EXPECT_EQ(LudexCache::GetRedeemRate(), 100);
  EXPECT_EQ(LudexCache::GetCoins(), 0);
  EXPECT_EQ(LudexCache::GetPendingCoins(), 0);
  EXPECT_TRUE(LudexCache::GetGiftTokens()->empty());
  EXPECT_FALSE(LudexCache::GetSetupAge());
  EXPECT_EQ(LudexCache::GetNumNotifications(), 0);
  EXPECT_EQ(LudexCache::GetState(), 0);
  LudexCache::SaveCache();
  // Compares the whole text, so a renamed, added or reordered member fails here. An unset key is
  // stored as null although its getter gives an empty string.
  EXPECT_EQ(fileJson(),
            R"({"deviceKey":null,"sessions":{},"active":true,"coinsMaxStart":60,)"
            R"("coinsMaxCheckpoint":10,"coinsMaxTotal":1000,"redeemRate":100,"pastCoins":0,)"
            R"("coins":0,"pendingCoins":0,"giftTokens":{},"setupCountry":null,)"
            R"("setupLanguage":null,"setupAge":null,"numNotifications":0,"state":0,"sstate":0})");
}

TEST_F(CacheFileTest, SessionsAndTokensRoundTripThroughTheFile) {
  auto session = std::make_shared<SessionObject>();
  session->key = "1234";
  session->session_id = 9;
  session->startRowId = 3;
  // 2.5, 32.5 and 150.5 have exact binary forms, so both the text and the equality checks below
  // can be exact.
  session->startTimeTimer = 2.5f;
  session->startTimeOs = 1767268800;
  session->startTimestamp = "2026-01-01 12:00:00";
  auto checkpoint = std::make_shared<Checkpoint>();
  checkpoint->key = "77";
  checkpoint->timeTimer = 32.5f;
  checkpoint->durationOs = 30;
  session->checkpoints.set("77", checkpoint);
  session->lastCheckpointKey = "77";
  LudexCache::GetSessions()->set("1234", session);
  LudexCache::GetGiftTokens()->set("AB12", false);
  LudexCache::SetDeviceKey("dk");
  // This one save also carries the session, the token and the key set above, since all of them
  // live in one record.
  LudexCache::SetCoins(150.5f, true);

  const std::string json = fileJson();
  EXPECT_NE(
      json.find(R"("sessions":{"1234":{"key":"1234","session_id":9,"stopRowId":null,)"
                R"("retries":0,"startRowId":3,"wasPending":false,"startTimeTimer":2.5,)"
                R"("endTimeTimer":0,"durationTimer":null,"startTimeOs":1767268800,)"
                R"("endTimeOs":null,"durationOs":null,"startTimestamp":"2026-01-01 12:00:00",)"
                R"("endTimestamp":null,"isLocal":false,"checkpoints":{"77":{"timeTimer":32.5,)"
                R"("timeOs":null,"timestamp":null,"rowId":null,"key":"77","durationTimer":null,)"
                R"("durationOs":30}},"lastCheckpointKey":"77","expectedDurationSeconds":null,)"
                R"("lastAliveTimer":null,"lastAliveOs":null}})"),
      std::string::npos)
      << json;

  // Without this the getters would return the objects built above and the file would go untested.
  LudexCache::Unload();
  EXPECT_EQ(LudexCache::GetDeviceKey(), "dk");
  EXPECT_EQ(LudexCache::GetCoins(), 150.5f);
  const auto* read = LudexCache::GetSessions()->find("1234");
  // The lookup gives a pointer to a shared pointer: the first check covers a missing entry, the
  // second a null one.
  ASSERT_TRUE(read && *read);
  EXPECT_EQ((*read)->session_id, 9);
  EXPECT_EQ((*read)->startTimeOs, 1767268800);
  const auto* readCheckpoint = (*read)->checkpoints.find("77");
  ASSERT_TRUE(readCheckpoint && *readCheckpoint);
  EXPECT_EQ((*readCheckpoint)->timeTimer, 32.5f);
  EXPECT_EQ(*LudexCache::GetGiftTokens()->find("AB12"), false);
}

TEST_F(CacheFileTest, MembersMissingFromTheFileKeepTheirInitialValues) {
  writeJson(R"({"deviceKey":"dk","coins":12,"state":41})");
  EXPECT_EQ(LudexCache::GetDeviceKey(), "dk");
  EXPECT_EQ(LudexCache::GetCoins(), 12);
  EXPECT_EQ(LudexCache::GetState(), 41);
  EXPECT_EQ(LudexCache::GetCoinsMaxTotal(), 1000);
  EXPECT_EQ(LudexCache::GetRedeemRate(), 100);
  EXPECT_TRUE(LudexCache::GetSessions()->empty());
}

// Asking with true turns the stored false of "b" into true as well.
TEST_F(CacheFileTest, FreshTokensAreAllWaitingAgain) {
  writeJson(R"({"giftTokens":{"a":true,"b":false,"c":true}})");
  const auto tokens = LudexCache::GetGiftTokens(true);
  ASSERT_EQ(tokens->size(), 3u);
  for (const auto& [token, waiting] : *tokens) EXPECT_TRUE(waiting) << token;
  EXPECT_EQ(tokens->begin()->first, "a");
}

TEST_F(CacheFileTest, CounterCountsUpAndIsSaved) {
  EXPECT_EQ(LudexCache::NextState(), 1);
  EXPECT_EQ(LudexCache::NextState(), 2);
  EXPECT_EQ(LudexCache::NextState(), 3);
  LudexCache::SaveIfChanged();  // the end of the frame
  // The comma ends the number, so 30 could not pass for 3.
  EXPECT_NE(fileJson().find(R"("state":3,)"), std::string::npos);
}

TEST_F(CacheFileTest, UnreadableFileIsKeptAsideAndTheSdkStartsFresh) {
  // Each text fails at a later step: the decoding, the JSON of a record cut short, or the shape,
  // where valid JSON is an array and no object.
  const std::string cases[] = {"%%% not base64 %%%", engine::crypto::base64Encode("[1,2,3]"),
                               engine::crypto::base64Encode("{\"deviceKey\":")};
  for (const std::string& text : cases) {
    write(text);
    LudexCache::Unload();
    engine::LogCapture log;
    EXPECT_EQ(LudexCache::GetDeviceKey(), "");
    EXPECT_EQ(LudexCache::GetState(), 0);
    // The first getter did the loading and logged; the second found a fresh record, so the count
    // stays at one.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u) << text;
    // Must come before the next setter, which saves a new file under the same name.
    EXPECT_FALSE(std::filesystem::exists(file()));
    LudexCache::SetDeviceKey("after", true);
    LudexCache::Unload();
    EXPECT_EQ(LudexCache::GetDeviceKey(), "after");
  }
  size_t aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sdk.dataDir())) {
    aside += entry.path().filename().string().rfind("ludexcache.lx.bad-", 0) == 0 ? 1 : 0;
  }
  // One per round, so a later bad file must not replace one set aside earlier.
  EXPECT_EQ(aside, 3u);
}

// A save finishing out of order would leave a number below 200.
TEST_F(CacheFileTest, OverlappingSavesLeaveTheLatestWholeRecord) {
  for (int i = 1; i <= 200; ++i) LudexCache::SetCoins(static_cast<float>(i), true);
  LudexCache::Unload();
  engine::files().flush();
  EXPECT_EQ(LudexCache::GetCoins(), 200);
}

TEST_F(CacheFileTest, NullMapsInTheFileReadAsEmpty) {
  writeJson(R"({"sessions":null,"giftTokens":null})");
  ASSERT_TRUE(LudexCache::GetSessions());
  ASSERT_TRUE(LudexCache::GetGiftTokens());
  LudexCache::GetSessions()->set("k", std::make_shared<SessionObject>());
  // The entry went in through an earlier call's result, so both calls must share one map.
  EXPECT_EQ(LudexCache::GetSessions()->size(), 1u);
}

}  // namespace
}  // namespace ludex
