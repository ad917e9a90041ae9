/*
 * Exercises FileStore on a real folder: plain reads and writes, refused names, writes that die or
 * fail halfway, leftover temporary files, queued writes and the process-wide store. The fixture
 * gives each test its own root and mutes the log on stderr, since many cases provoke errors and
 * count them through LogCapture. A write goes to a temporary file that is then renamed into place,
 * and the hook that runs just before that rename lets the tests kill a writer or hold the worker
 * at that point. The hook and the process-wide store outlive a single test, so they are reset
 * afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/TempFolder.h"
#include "engine/util/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setStderr(false); }
  void TearDown() override {
    // The hook is static and may capture a test's locals by reference, so it must be gone before
    // another test writes.
    FileStore::setBeforeRenameHook(nullptr);
    log::setStderr(true);
  }

  TempFolder temp_;
  // Built from temp_, so it must stay declared after it. The folder itself is not created here.
  const fs::path root_ = temp_ / "root";
};

TEST_F(FileStoreTest, WritesReadsAndRemovesFiles) {
  FileStore store(root_);
  EXPECT_FALSE(store.exists("farm.json"));
  EXPECT_EQ(store.readText("farm.json"), std::nullopt);

  EXPECT_TRUE(store.writeText("farm.json", "old"));
  // The length is given because the text holds a zero byte: 3 + 1 + 5 = 9. Without it the string
  // would end after "new".
  EXPECT_TRUE(store.writeText("farm.json", std::string("new\0bytes", 9)));
  EXPECT_TRUE(store.writeText("saves/deep/slot.txt", ""));
  EXPECT_TRUE(store.exists("farm.json"));
  EXPECT_EQ(store.readText("farm.json"), std::string("new\0bytes", 9));
  EXPECT_EQ(store.readText("saves/deep/slot.txt"), "");
  EXPECT_EQ(readFile(root_ / "farm.json"), std::string("new\0bytes", 9));
  EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"farm.json", "saves"}));  // no temp left

  EXPECT_TRUE(store.remove("farm.json"));
  EXPECT_FALSE(store.remove("farm.json"));
  EXPECT_FALSE(store.remove("saves"));  // folders are not files
  EXPECT_FALSE(store.exists("farm.json"));
  EXPECT_TRUE(fs::is_directory(root_ / "saves"));
}

TEST_F(FileStoreTest, RefusesNamesThatLeaveTheFolder) {
  writeFile(temp_ / "outside.txt", "secret");
  FileStore store(root_);
  // Being refused does not require ending up outside: "a/./../b" would resolve to "b" inside the
  // root, and "a/.." to the root itself. The last name has a zero byte after "x", so code that
  // treats it as a C string would see a harmless "x" while the full 20 bytes climb out.
  const std::string names[] = {"",
                               "/etc/passwd",
                               "../outside.txt",
                               "a/../../outside.txt",
                               "a/..",
                               "..",
                               ".",
                               "sub/",
                               "a/./../b",
                               std::string("x\0/../../outside.txt", 20)};
  for (const std::string& name : names) {
    SCOPED_TRACE("name: " + name);
    LogCapture capture;
    EXPECT_FALSE(store.writeText(name, "overwritten"));
    EXPECT_FALSE(store.readText(name));
    EXPECT_FALSE(store.exists(name));
    EXPECT_FALSE(store.remove(name));
    EXPECT_FALSE(store.moveAside(name));
    // writeAsync has no result to check, so its refusal shows in the log count and in the
    // untouched folders below.
    store.writeAsync(name, "overwritten");
    store.flush();
    EXPECT_FALSE(store.pathOf(name));
    EXPECT_EQ(capture.count(LogLevel::Error), 7u);  // one line per refused call
  }
  EXPECT_EQ(readFile(temp_ / "outside.txt"), "secret");
  EXPECT_EQ(namesIn(temp_.path()), (std::vector<std::string>{"outside.txt", "root"}));
  EXPECT_TRUE(namesIn(root_).empty());
}

// The writer is killed between flushing the temporary file and renaming it into place.
TEST_F(FileStoreTest, AKillBeforeTheRenameLeavesTheOldFile) {
  struct Case {
    const char* label;
    void (*die)();
    bool killed;
  };
  // Both ways of dying skip destructors and buffered clean-up; they differ in what waitpid
  // reports, a signal or an exit status.
  const Case cases[] = {
      {"SIGKILL", [] { ::raise(SIGKILL); }, true},
      {"_exit", [] { ::_exit(7); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(root_);
    FileStore store(root_);
    ASSERT_TRUE(store.writeText("save.json", "old content"));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set after the fork, so it exists in the child alone and the parent's later write runs
      // without it.
      FileStore::setBeforeRenameHook([&](const fs::path&) { c.die(); });
      FileStore inChild(root_);
      // The child must not return from here: leaving through _exit keeps it from running the rest
      // of the test and from deleting the parent's temporary folder in a destructor.
      inChild.writeText("save.json", "new content");
      ::_exit(3);  // reached only when the hook did not run
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 7);
    }

    EXPECT_EQ(store.readText("save.json"), "old content");
    // The temporary file was complete when the writer died.
    const std::regex tmpName(R"(save\.json\.tmp-\d+-\d+)");
    std::vector<std::string> temps;
    for (const std::string& name : namesIn(root_)) {
      if (std::regex_match(name, tmpName)) temps.push_back(name);
    }
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(readFile(root_ / temps[0]), "new content");

    // The leftover temporary file must not get in the way of the next write.
    EXPECT_TRUE(store.writeText("save.json", "next content"));
    EXPECT_EQ(store.readText("save.json"), "next content");
  }
}

// Start-up clears what killed writers left, and only that: files of this program's atomic write
// whose writer no longer runs. Other look-alike names and a live writer's file stay.
TEST_F(FileStoreTest, RemovesTemporaryFilesOfWritersThatNoLongerRun) {
  const std::string self = std::to_string(::getpid());
  // A child that exits at once supplies the id of a process that has ended. It must be waited for,
  // since an unreaped child still occupies its id.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child);
  struct Case {
    std::string name;
    bool removed;
  };
  // The ending must be ".tmp-", digits, "-", digits and nothing more: "-" with no second number
  // and "-2x" both stay. The second entry lies in a subfolder, so the search has to descend below
  // the root.
  const Case cases[] = {
      {"farm.txt.tmp-" + gone + "-0", true},
      {"ludex/queue.json.tmp-" + gone + "-17", true},
      {"inventory.inv.tmp-" + self + "-3", false},  // this process may be writing it
      {"notes.tmp", false},
      {"farm.txt.tmp-abc-1", false},
      {"farm.txt.tmp-" + gone + "-", false},
      {"farm.txt.tmp-" + gone + "-2x", false},
      {"farm.txt", false},
  };
  for (const Case& c : cases) {
    fs::create_directories((root_ / c.name).parent_path());
    writeFile(root_ / c.name, "content");
  }
  LogCapture capture;
  FileStore store(root_);
  EXPECT_EQ(store.removeStaleTemporaries(), 2u);
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(root_ / c.name), c.removed) << c.name;
  // Two files were removed but one line is logged, so the message sums up the whole run.
  EXPECT_EQ(capture.count(LogLevel::Info), 1u);
  EXPECT_EQ(store.removeStaleTemporaries(), 0u);
  EXPECT_EQ(capture.count(LogLevel::Info), 1u) << "nothing to remove, nothing logged";
}

TEST_F(FileStoreTest, AFailedWriteRemovesItsTemporaryFileAndKeepsTheOld) {
  FileStore store(root_);
  // A file cannot be renamed over a folder, so the write gets as far as the rename and fails
  // there, with its temporary file already on disk.
  fs::create_directories(root_ / "taken" / "inner");
  LogCapture capture;
  EXPECT_FALSE(store.writeText("taken", "cannot replace a folder"));
  EXPECT_EQ(capture.count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.contains("rename"));
  EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"taken"}));
  EXPECT_TRUE(fs::is_directory(root_ / "taken" / "inner"));
}

TEST_F(FileStoreTest, MovesAnUnreadableFileAside) {
  FileStore store(root_);
  EXPECT_EQ(store.moveAside("cache.lx"), std::nullopt);

  const std::regex asideName(R"(cache\.lx\.bad-\d+(-\d+)?)");
  std::vector<fs::path> moved;
  // The second round moves a file of the same name while the first moved file still exists. The
  // new name must differ, or the rename would overwrite "first broken".
  for (const char* content : {"first broken", "second broken"}) {
    ASSERT_TRUE(store.writeText("cache.lx", content));
    const auto aside = store.moveAside("cache.lx");
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->parent_path(), root_);
    EXPECT_TRUE(std::regex_match(aside->filename().string(), asideName)) << *aside;
    EXPECT_EQ(readFile(*aside), content);
    EXPECT_FALSE(store.exists("cache.lx"));
    moved.push_back(*aside);
  }
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_EQ(readFile(moved[0]), "first broken");
}

// The first write is held inside the hook while five more are queued. For a.txt the waiting
// contents a2, a3 and a4 are each replaced by the next until a5 is left, and it keeps its place
// ahead of b.txt. Six calls therefore reach the disk as three writes: a1, a5, b1.
TEST_F(FileStoreTest, AsyncWritesAreSerialisedAndTheLatestWins) {
  FileStore store(root_);
  std::mutex mutex;
  std::condition_variable changed;
  bool firstStarted = false;
  bool release = false;
  std::vector<std::string> written;  // "<name>=<content>" in the order they reach the disk
  // The temporary file is complete when the hook runs, so reading it gives the content about to be
  // put in place. Cutting the name at ".tmp-" gives back the target's name.
  FileStore::setBeforeRenameHook([&](const fs::path& tmp) {
    std::unique_lock lock(mutex);
    const std::string name = tmp.filename().string();
    written.push_back(name.substr(0, name.find(".tmp-")) + "=" + readFile(tmp));
    if (!firstStarted) {
      firstStarted = true;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });  // hold the worker inside the first write
    }
  });

  store.writeAsync("a.txt", "a1");
  {
    std::unique_lock lock(mutex);
    // Without this wait a2 could replace a1 before the worker picked it up, and the expected list
    // would depend on timing. The hook's own wait gives up the mutex, which lets this thread go
    // on.
    changed.wait(lock, [&] { return firstStarted; });
  }
  for (const char* content : {"a2", "a3", "a4"}) store.writeAsync("a.txt", content);
  store.writeAsync("b.txt", "b1");
  store.writeAsync("./a.txt", "a5");  // the same file by another spelling
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  // After the flush the worker has finished these writes, so the list can be read without the
  // lock.
  store.flush();

  EXPECT_EQ(written, (std::vector<std::string>{"a.txt=a1", "a.txt=a5", "b.txt=b1"}));
  EXPECT_EQ(readFile(root_ / "a.txt"), "a5");
  EXPECT_EQ(readFile(root_ / "b.txt"), "b1");
}

TEST_F(FileStoreTest, SynchronousCallsSeePendingAsyncWrites) {
  FileStore store(root_);
  for (int i = 0; i < 20; ++i) {
    const std::string name = "n" + std::to_string(i);
    store.writeAsync(name, "async " + name);
    // No flush comes before the read, so readText itself has to take the queued content into
    // account.
    EXPECT_EQ(store.readText(name), "async " + name);
  }
  store.writeAsync("gone.txt", "x");
  // The queued write must not bring the file back after the removal; the flush below would expose
  // that.
  EXPECT_TRUE(store.remove("gone.txt"));
  store.flush();
  EXPECT_FALSE(fs::exists(root_ / "gone.txt"));

  store.writeAsync("order.txt", "async");
  // The later call wins although it is synchronous: the queued "async" must not land on top of
  // "sync".
  EXPECT_TRUE(store.writeText("order.txt", "sync"));
  store.flush();
  EXPECT_EQ(readFile(root_ / "order.txt"), "sync");
}

TEST_F(FileStoreTest, FlushAndDestructionWaitForEveryWrite) {
  {
    FileStore store(root_);
    for (int i = 0; i < 50; ++i) store.writeAsync("f" + std::to_string(i), std::to_string(i));
    store.flush();
    for (int i = 0; i < 50; ++i)
      EXPECT_EQ(readFile(root_ / ("f" + std::to_string(i))), std::to_string(i));
    // These are not flushed. The store goes out of scope with writes possibly still queued, so its
    // destructor has to finish them.
    for (int i = 0; i < 50; ++i) store.writeAsync("g" + std::to_string(i), std::to_string(i));
  }
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(readFile(root_ / ("g" + std::to_string(i))), std::to_string(i));
  FileStore idle(root_);
  idle.flush();  // nothing pending, no worker yet
}

TEST_F(FileStoreTest, TheProcessWideStoreIsRootedAtTheDataFolder) {
  setDataFolder(temp_ / "data");
  // Drops a store left by an earlier test, so that the next files() call creates one at the folder
  // just set.
  setFiles(nullptr);
  EXPECT_EQ(files().root(), temp_ / "data");
  files().writeAsync("x.txt", "global");
  setFiles(nullptr);  // drains the old store
  EXPECT_EQ(readFile(temp_ / "data" / "x.txt"), "global");

  auto mine = std::make_unique<FileStore>(temp_ / "other");
  // Taken before the move, which leaves the unique_ptr empty.
  FileStore* raw = mine.get();
  setFiles(std::move(mine));
  EXPECT_EQ(&files(), raw);
  // The process-wide store must not go on pointing into temp_, which is deleted when the test
  // ends.
  setFiles(nullptr);
}

}  // namespace
}  // namespace engine
