#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/crypto/Crypto.h"
#include "sdk/DiskImage.h"
#include "sdk/LudexTestKit.h"
#include "sdk/core/LudexNetworkDatabase.h"
#include "sdk/core/LudexQueueJournal.h"

namespace ludex {
namespace {

class QueueFileTest : public ::testing::Test {
 protected:
  void SetUp() override { startNetwork(); }
  // As a new process does after a reset: address of the tag, then the queue file.
  static void startNetwork() {
    LudexNetwork::SetTagParameters("events", nullptr, "http://127.0.0.1:9/events");
    LudexNetwork::Initialize(nullptr, "app", "sec");
  }
  std::filesystem::path file() const { return sdk.dataDir() / LudexNetwork::FILENAME_DATABASE; }
  std::string fileJson() {
    engine::files().flush();
    std::ifstream in(file(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return engine::crypto::base64Decode(text.str()).value_or("<not base64>");
  }
  void writeJson(const std::string& json) {
    engine::files().flush();
    std::ofstream(file(), std::ios::binary) << engine::crypto::base64Encode(json);
  }
  testkit::LudexWorld sdk;
};

TEST_F(QueueFileTest, EachRecordIsStoredInTheIndexAndInTheList) {
  auto data = std::make_shared<LudexNetworkData>();
  data->deviceKey = "dk";
  LudexNetwork::QueueRequest(R"({"a":1})", "events", data);
  LudexNetwork::QueueRequest(R"({"b":2})", "events", nullptr, true);
  LudexNetwork::SaveQueue();
  // Each record carries the idempotency key that all its attempts are sent under.
  const std::string key1 = LudexNetwork::record(1)->idempotencyKey;
  const std::string key2 = LudexNetwork::record(2)->idempotencyKey;
  EXPECT_EQ(key1.size(), 32u);
  EXPECT_NE(key1, key2);
  const std::string record1 =
      R"({"status":0,"rowId":1,"json":"{\"a\":1}","tag":"events",)"
      R"("data":{"deviceKey":"dk","sessionObject":null,"checkpoint":null},"retries":0,)"
      R"("idempotencyKey":")" +
      key1 + R"(","correlationId":""})";
  const std::string record2 =
      R"({"status":2,"rowId":2,"json":"{\"b\":2}","tag":"events","data":null,"retries":0,)"
      R"("idempotencyKey":")" +
      key2 + R"(","correlationId":""})";
  EXPECT_EQ(fileJson(), R"({"dictionary":{"1":)" + record1 + R"(,"2":)" + record2 +
                            R"(},"queue":[)" + record1 + "," + record2 + R"(],"requestId":2})");
}

TEST_F(QueueFileTest, QueueIsReadBackWithOperationsActingOnTheSentRecords) {
  const auto first = LudexNetwork::QueueRequest(R"({"a":1})", "events", nullptr, true);
  LudexNetwork::QueueRequest(R"({"b":2})", "events");
  LudexNetwork::SaveQueue();
  LudexNetwork::Reset();
  startNetwork();
  ASSERT_EQ(LudexNetwork::queue().size(), 2u);
  EXPECT_EQ(LudexNetwork::requestId(), 2);
  LudexNetwork::Unpause(*first);
  // The record found by row id is the one in the list that passes walk.
  EXPECT_EQ(LudexNetwork::queue()[0]->status, ID_STATUS::READY);
  EXPECT_EQ(LudexNetwork::record(*first), LudexNetwork::queue()[0]);
  EXPECT_EQ(LudexNetwork::QueueRequest("{}", "events"), 3);
}

TEST_F(QueueFileTest, UnreadableFileIsKeptAsideAndAnEmptyQueueStarts) {
  for (const std::string text : {"@@@", "e30", "WzEsMl0="}) {  // not Base64, short, "[1,2]"
    engine::files().flush();
    std::ofstream(file(), std::ios::binary) << text;
    LudexNetwork::Reset();
    engine::LogCapture log;
    LudexNetwork::LoadQueue();
    EXPECT_TRUE(LudexNetwork::queue().empty()) << text;
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u) << text;
    EXPECT_TRUE(log.contains("[LudexNetwork] Created new memory queue"));
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
}

TEST_F(QueueFileTest, DamagedRecordsAreRepairedOrDroppedSoNoneLingers) {
  writeJson(R"({"dictionary":{},"queue":[)"
            R"({"status":0,"rowId":5,"json":"{}","tag":"events","data":null,"retries":0},)"
            R"({"status":9,"rowId":6,"json":"{}","tag":"events","data":null,"retries":0},)"
            R"(17,)"
            R"({"status":0,"rowId":5,"json":"{}","tag":"events","data":null,"retries":0}],)"
            R"("requestId":2})");
  LudexNetwork::Reset();
  engine::LogCapture log;
  startNetwork();
  ASSERT_EQ(LudexNetwork::queue().size(), 3u);
  EXPECT_EQ(LudexNetwork::queue()[0]->status, ID_STATUS::READY);
  EXPECT_EQ(LudexNetwork::queue()[1]->status, ID_STATUS::DELETE);  // unknown status
  EXPECT_EQ(LudexNetwork::queue()[2]->status, ID_STATUS::DELETE);  // duplicate row id
  EXPECT_EQ(LudexNetwork::record(5), LudexNetwork::queue()[0]);
  // A counter below the row ids in the file would hand out a row id twice.
  EXPECT_EQ(LudexNetwork::QueueRequest("{}", "events"), 7);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

TEST_F(QueueFileTest, ChangesAreJournaledOncePerFrameAndReadBackAfterAKill) {
  LudexNetwork::SaveQueue();  // the queue file as a quit leaves it
  const std::string snapshot = fileJson();
  LudexNetwork::QueueRequest(R"({"a":1})", "events", nullptr, true);
  LudexNetwork::QueueRequest(R"({"b":2})", "events", nullptr, true);
  LudexNetwork::Unpause(1);
  LudexNetwork::SaveIfChanged();  // the end of one frame
  LudexNetwork::SaveIfChanged();  // nothing changed since
  LudexNetwork::Delete(2);
  LudexNetwork::Update();  // not a sending frame: nothing removed yet
  LudexNetwork::SaveIfChanged();
  LudexNetwork::WaitForWrites();
  EXPECT_EQ(fileJson(), snapshot) << "frames write only the changes";
  const auto journal = engine::files().readText(LudexNetwork::FILENAME_JOURNAL);
  ASSERT_TRUE(journal);
  size_t lines = 0;
  for (char c : *journal) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 5u) << "two records and a counter, then the changed record and a counter";
  // A kill now: the next start reads the file and the journal, with a line cut short at the end.
  ASSERT_TRUE(engine::files().writeText(LudexNetwork::FILENAME_JOURNAL,
                                        journal->substr(0, journal->find('\0')) + "P {\"sta"));
  LudexNetwork::Reset();
  LudexNetwork::LoadQueue();
  ASSERT_EQ(LudexNetwork::queue().size(), 2u);
  EXPECT_EQ(LudexNetwork::queue()[0]->status, ID_STATUS::READY);
  EXPECT_EQ(LudexNetwork::queue()[1]->status, ID_STATUS::DELETE);
  EXPECT_EQ(LudexNetwork::requestId(), 2);
  // Writing the file whole empties the journal; the file keeps only what is still to be sent.
  LudexNetwork::SaveQueue();
  EXPECT_EQ(engine::files().readText(LudexNetwork::FILENAME_JOURNAL).value_or("x"), "");
  auto onDisk = LudexNetworkDatabase::decode(engine::crypto::base64Encode(fileJson()));
  ASSERT_TRUE(onDisk);
  ASSERT_EQ(onDisk->queue.size(), 1u);
  EXPECT_EQ(onDisk->queue[0]->rowId, 1);
  EXPECT_EQ(onDisk->queue[0]->status, ID_STATUS::READY);
  EXPECT_EQ(onDisk->requestId, 2);
}

// A kill cut the journal's last line short, and the queue file cannot be written, so the journal
// is not folded away at the next start: that run's changes still all come back.
TEST_F(QueueFileTest, ChangesAfterALineCutShortByAKillAreReadBack) {
  LudexNetwork::QueueRequest(R"({"a":1})", "events", nullptr, true);
  LudexNetwork::SaveIfChanged();
  LudexNetwork::WaitForWrites();
  const auto journal = engine::files().readText(LudexNetwork::FILENAME_JOURNAL);
  ASSERT_TRUE(journal);
  LudexNetwork::Reset();
  ASSERT_TRUE(engine::files().writeText(LudexNetwork::FILENAME_JOURNAL,
                                        journal->substr(0, journal->find('\0')) + "P {\"sta"));
  // The queue file's temporary name taken by a folder: the snapshot cannot be written.
  const auto blocker =
      sdk.dataDir() / (std::string(LudexNetwork::FILENAME_DATABASE) + ".tmp-journal");
  std::filesystem::create_directory(blocker);
  startNetwork();
  LudexNetwork::QueueRequest(R"({"b":2})", "events", nullptr, true);
  LudexNetwork::Unpause(1);
  LudexNetwork::SaveIfChanged();
  LudexNetwork::WaitForWrites();
  const auto onDisk = testkit::DiskImage::of(sdk.dataDir()).queue();
  std::filesystem::remove(blocker);
  ASSERT_EQ(onDisk.queue.size(), 2u);
  EXPECT_EQ(onDisk.queue[0]->status, ID_STATUS::READY);
  EXPECT_EQ(onDisk.queue[1]->json, R"({"b":2})");
  EXPECT_EQ(onDisk.requestId, 2);
}

// A journal grown past its bound is folded into the queue file while frames go on; what the
// journal held before must never come back after the changes made since.
TEST_F(QueueFileTest, AfterTheJournalIsFoldedAKillFindsOnlyTheLaterChanges) {
  constexpr size_t kFold = 64 * 1024;
  LudexNetwork::SetJournalFoldBytes(kFold);
  const auto first = LudexNetwork::QueueRequest(R"({"a":1})", "events", nullptr, true);
  LudexNetwork::SaveIfChanged();
  LudexNetwork::Unpause(*first);
  const std::string large = R"({"pad":")" + std::string(kFold / 4, 'x') + R"("})";
  for (int i = 0; i < 5; ++i) LudexNetwork::QueueRequest(large, "events", nullptr, true);
  LudexNetwork::SaveIfChanged();  // past the bound: the journal is folded
  LudexNetwork::WaitForWrites();
  LudexNetwork::Pause(*first);
  LudexNetwork::SaveIfChanged();
  LudexNetwork::WaitForWrites();
  const auto onDisk = testkit::DiskImage::of(sdk.dataDir()).queue();
  ASSERT_EQ(onDisk.queue.size(), 6u);
  EXPECT_EQ(onDisk.queue[0]->status, ID_STATUS::PAUSED);
  EXPECT_EQ(onDisk.queue[5]->json, large);
  EXPECT_EQ(onDisk.requestId, 6);
  // The queue file holds the fold.
  auto snapshot = LudexNetworkDatabase::decode(engine::crypto::base64Encode(fileJson()));
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->queue.size(), 6u);
}

TEST_F(QueueFileTest, RequestWithoutAddressIsRefused) {
  engine::LogCapture log;
  EXPECT_FALSE(LudexNetwork::QueueRequest("{}", "nowhere"));
  EXPECT_TRUE(log.contains("[LudexNetwork] Missing URL for tag nowhere"));
  EXPECT_TRUE(LudexNetwork::queue().empty());
}

}  // namespace
}  // namespace ludex
