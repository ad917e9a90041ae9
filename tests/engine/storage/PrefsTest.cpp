/*
 * Checks Prefs, a typed key-value store in an SQLite file, mostly by writing, closing and opening
 * the same file again. Values must keep their exact bytes and their type, and a change must be
 * visible to a second connection without closing the first. The recovery tests spoil the file
 * first, then expect it to be moved aside under a new name with one error logged and a fresh store
 * in its place. Where no file can be created, the store works in memory instead. The fixture's
 * open() always uses the same path, so a store must be closed first when a test means to prove
 * that data reached the disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "engine/util/LogCapture.h"

namespace engine {
namespace {

using testing_support::namesIn;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Runs SQL on the file directly, the way another program would.
void execRaw(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A failing statement is recorded without leaving the function, so the connection is still
  // closed below.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setStderr(false); }
  void TearDown() override { log::setStderr(true); }

  std::unique_ptr<Prefs> open() {
    auto store = Prefs::open(file_);
    EXPECT_TRUE(store);
    return store;
  }

  // Names in the folder that start with "prefs.db.corrupt-".
  std::vector<std::string> asideNames() const {
    std::vector<std::string> found;
    // The optional second number leaves room for a name that had to be made unique.
    const std::regex aside(R"(prefs\.db\.corrupt-\d+(-\d+)?)");
    for (const std::string& name : namesIn(temp_.path())) {
      if (std::regex_match(name, aside)) found.push_back(name);
    }
    return found;
  }

  TempFolder temp_;
  const std::filesystem::path file_ = temp_ / "prefs.db";
};

TEST_F(PrefsTest, KeepsTypedValuesAcrossReopen) {
  // The explicit length keeps the zero byte and the "b" after it.
  const std::string withZero("a\0b", 3);
  {
    auto store = open();
    store->setInt("level", -7);
    store->setInt("max", 2147483647);
    store->setFloat("volume", 0.1f);
    // This rounds to the smallest positive float, which would become 0 if subnormal values were
    // flushed on the way.
    store->setFloat("tiny", 1e-45f);
    // The quotes and the SQL text must come back as plain data. Pasted into a statement, the first
    // quote would end the literal early.
    store->setString("name", "Gr\xC3\xBCn 'duck'; DROP TABLE prefs; --");
    store->setString("zero", withZero);
    store->setString("", "empty key");
    store->setString("blank", "");
  }
  auto store = open();
  EXPECT_EQ(store->getInt("level"), -7);
  EXPECT_EQ(store->getInt("max"), 2147483647);
  // Comparing the bits demands the identical float, not one that merely prints the same.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("volume")),
            std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_EQ(store->getFloat("tiny"), 1e-45f);
  EXPECT_EQ(store->getString("name"), "Gr\xC3\xBCn 'duck'; DROP TABLE prefs; --");
  EXPECT_EQ(store->getString("zero"), withZero);
  EXPECT_EQ(store->getString(""), "empty key");
  // A stored empty string counts as a value, so the fallback is not used for it.
  EXPECT_TRUE(store->hasKey("blank"));
  EXPECT_EQ(store->getString("blank", "fallback"), "");
  EXPECT_TRUE(store->persistent());
}

TEST_F(PrefsTest, AKeyOfAnotherTypeOrMissingGivesTheFallback) {
  auto store = open();
  store->setInt("i", 3);
  store->setFloat("f", 2.5f);
  store->setString("s", "12");
  EXPECT_EQ(store->getFloat("i", 9.0f), 9.0f);
  EXPECT_EQ(store->getString("i", "fb"), "fb");
  EXPECT_EQ(store->getInt("f", 9), 9);
  EXPECT_EQ(store->getString("f", "fb"), "fb");
  EXPECT_EQ(store->getInt("s", 9), 9);  // a number in text stays text
  EXPECT_EQ(store->getFloat("s", 9.0f), 9.0f);
  EXPECT_EQ(store->getInt("missing", 4), 4);
  EXPECT_EQ(store->getInt("missing"), 0);
  EXPECT_EQ(store->getString("missing"), "");

  // Writing another type replaces the value and its type.
  store->setString("i", "now text");
  // The earlier integer 3 must be gone; a key has one value, not one per type.
  EXPECT_EQ(store->getInt("i", -1), -1);
  EXPECT_EQ(store->getString("i"), "now text");
}

TEST_F(PrefsTest, DeletesKeysAndEverything) {
  {
    auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->setString("c", "3");
    store->deleteKey("a");
    // Deleting a key that does not exist must do no harm to the others.
    store->deleteKey("never there");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_TRUE(store->hasKey("b"));
  }
  {
    auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("b"), 2);
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_FALSE(store->hasKey("c"));
    store->setInt("after", 5);
  }
  // The third opening shows that deleteAll reached the file and that the store still accepted
  // writes afterwards.
  auto store = open();
  EXPECT_FALSE(store->hasKey("c"));
  EXPECT_EQ(store->getInt("after"), 5);
}

TEST_F(PrefsTest, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
  auto writer = open();
  // Both stores have the same file open, and nothing is closed or flushed between the write and
  // the read.
  auto reader = open();
  writer->setInt("coins", 120);
  EXPECT_EQ(reader->getInt("coins"), 120);
  writer->deleteKey("coins");
  EXPECT_FALSE(reader->hasKey("coins"));
}

TEST_F(PrefsTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const Case cases[] = {
      {"not a database",
       [](const std::filesystem::path& file) { writeFile(file, std::string(5000, 'x')); }},
      {"foreign table layout",
       [](const std::filesystem::path& file) {
         // This is a valid database with a table of the expected name but other columns, so
         // checking that the table exists is not enough.
         execRaw(file, "CREATE TABLE prefs(a INTEGER, b TEXT)");
       }},
      {"damaged pages",
       [](const std::filesystem::path& file) {
         {
           auto store = Prefs::open(file);
           // 200 values of 100 bytes make at least 20,000 bytes, well over the 12,288 that the
           // size check below requires.
           for (int i = 0; i < 200; ++i)
             store->setString("key" + std::to_string(i), std::string(100, 'v'));
         }
         // Page 1 holds the header and the schema; scribble over the table's pages.
         std::string bytes = readFile(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Starting at byte 4096 leaves the first page whole, so the file still looks like a
         // database and the damage shows up when the table's pages are read.
         for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
         writeFile(file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the file moved aside by the previous case, since exactly one is expected below.
    std::filesystem::remove_all(temp_.path());
    std::filesystem::create_directories(temp_.path());
    c.spoil(file_);
    // Read before opening, because opening moves the file away.
    const std::string spoiled = readFile(file_);

    LogCapture capture;
    auto store = open();
    ASSERT_EQ(capture.count(LogLevel::Error), 1u);
    const std::vector<std::string> aside = asideNames();
    ASSERT_EQ(aside.size(), 1u);
    const std::string line = capture.lines()[0].text;
    // The closing quote matters: the moved file's path starts with the same text, followed by
    // ".corrupt-", and would satisfy the search without it.
    EXPECT_NE(line.find(file_.string() + "\""), std::string::npos) << line;
    EXPECT_NE(line.find((temp_ / aside[0]).string()), std::string::npos) << line;
    EXPECT_EQ(readFile(temp_ / aside[0]), spoiled);

    EXPECT_FALSE(store->hasKey("key1"));
    EXPECT_TRUE(store->persistent());
    store->setInt("fresh", 1);
    // Closes the store, so that the next line reads the value from the file.
    store.reset();
    EXPECT_EQ(open()->getInt("fresh"), 1);
    EXPECT_EQ(capture.count(LogLevel::Error), 1u);  // the fresh file opens cleanly
  }
}

TEST_F(PrefsTest, AnEmptyFileIsAFreshStore) {
  // SQLite treats a file of zero bytes as an empty database, so nothing is moved aside or logged.
  writeFile(file_, "");
  LogCapture capture;
  auto store = open();
  store->setFloat("x", 1.5f);
  EXPECT_EQ(store->getFloat("x"), 1.5f);
  EXPECT_EQ(capture.count(LogLevel::Error), 0u);
  EXPECT_TRUE(asideNames().empty());
}

TEST_F(PrefsTest, WithoutAUsableFolderTheStoreLivesInMemory) {
  // A plain file stands where the parent folder should be, so neither the folder nor the database
  // can be created.
  writeFile(temp_ / "plain", "a file, not a folder");
  LogCapture capture;
  auto store = Prefs::open(temp_ / "plain" / "prefs.db");
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(capture.count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.contains("kept in memory"));
  store->setInt("k", 8);
  EXPECT_EQ(store->getInt("k"), 8);
  EXPECT_EQ(readFile(temp_ / "plain"), "a file, not a folder");
}

TEST_F(PrefsTest, TheProcessWideStoreOpensInTheDataFolder) {
  setDataFolder(temp_.path());
  // Drops a store left from before, so the next prefs() call opens one in the folder just set.
  setPrefs(nullptr);
  prefs().setInt("global", 11);
  EXPECT_EQ(prefs().file(), file_);
  setPrefs(nullptr);  // closes it
  EXPECT_EQ(open()->getInt("global"), 11);

  auto mine = Prefs::open(temp_ / "other.db");
  Prefs* raw = mine.get();
  setPrefs(std::move(mine));
  EXPECT_EQ(&prefs(), raw);
  // Closes other.db before temp_ is removed with its contents.
  setPrefs(nullptr);
}

}  // namespace
}  // namespace engine
