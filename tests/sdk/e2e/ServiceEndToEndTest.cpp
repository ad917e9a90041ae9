/*
 * Drives the SDK against a real service from first start to quit: device keys, sessions and coins,
 * counter correction, key renewal, gifts, deep links and logging. Most tests use a fixture that
 * pairs an in-process service with a simulated SDK world. They act through the SDK, run frames
 * until the queue is drained, then compare the SDK's state with the service's. The kill test
 * differs: it starts this program again as a child that dies by SIGKILL, then continues on the
 * files the child left.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/crypto/Crypto.h"
#include "ludex/Event.h"
#include "ludex/Gift.h"
#include "ludex/Session.h"
#include "sdk/InProcessService.h"
#include "sdk/LudexTestKit.h"
#include "sdk/ServiceProcess.h"

namespace ludex {
namespace {

using testkit::kAppSecret;

class ServiceEndToEndTest : public ::testing::Test {
 protected:
  // The service is given the SDK's clock, so time that a test plays or skips passes for both
  // sides.
  void SetUp() override {
    ASSERT_TRUE(service.running());
    service.follow(&sdk.clock());
  }
  // Has to come before the members are destroyed: sdk goes first, and its clock with it.
  void TearDown() override { service.follow(nullptr); }
  // Draining as well as initializing gets the startup requests out of the queue, so a test begins
  // with nothing of its own pending. The EXPECTs don't end the test; the caller goes on with the
  // pointer even if one fails.
  Ludex* startAndInitialize() {
    Ludex* ludex = sdk.start();
    EXPECT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; }));
    EXPECT_TRUE(sdk.runUntilDrained());
    return ludex;
  }
  // Filters by device key because the state lists the sessions of every device. The matches are
  // copied, as the state itself ends with this call.
  engine::Json sessionsOf(const std::string& deviceKey) const {
    engine::Json found = engine::Json::array();
    const engine::Json state = service.state();
    for (const auto& s : state["sessions"]) {
      if (s.value("device_key", "") == deviceKey) found.push_back(s);
    }
    return found;
  }

  // The order matters. The log capture exists before the SDK does, so it also sees the SDK's
  // startup lines, and sdk's initializer needs the service's URL. Destruction runs in reverse, so
  // the service outlives the SDK that talks to it.
  engine::LogCapture log;
  testkit::InProcessService service;
  testkit::LudexWorld sdk{service.url()};
};

// The configuration and the recording screens are in place before the start, because the rate and
// countries are expected to arrive during initialization. The service's "ES,PT" has to reach the
// screens as two separate entries.
TEST_F(ServiceEndToEndTest, FirstStartObtainsADeviceKeyAndAppliesTheWallet) {
  service.admin("/admin/config", R"({"rate":150,"countries":"ES,PT"})");
  auto screens = std::make_shared<testkit::RecordingScreens>();
  LudexScreens::install(screens);
  Ludex* ludex = startAndInitialize();
  ASSERT_FALSE(ludex->device().deviceKey.empty());
  EXPECT_EQ(LudexCache::GetDeviceKey(), ludex->device().deviceKey);
  EXPECT_EQ(ludex->wallet().redeemRate, 150);
  EXPECT_TRUE(ludex->wallet().active);
  ASSERT_FALSE(screens->countries.empty());
  EXPECT_EQ(screens->countries.back(), (std::vector<std::string>{"ES", "PT"}));
  const auto devices = service.state()["devices"];
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]["device_key"], ludex->device().deviceKey);
  EXPECT_EQ(devices[0]["model"], "Test Model");
  // Queued before the key existed, sent with it once it came.
  const auto asked = service.events("lx-inititalize");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["device_key"], ludex->device().deviceKey);
  EXPECT_EQ(asked[0]["data"]["type"], "network");
  EXPECT_FALSE(log.contains(kAppSecret));
}

// The restart keeps the data directory, so the key is read from the cache and initialized is
// already true when start returns, before any frame has run. Two initialization events exist in
// the end, one per start: the first of type "network", the second "cache".
TEST_F(ServiceEndToEndTest, StartWithACachedKeySendsNoInitialisation) {
  const std::string key = startAndInitialize()->device().deviceKey;
  sdk.restart();
  Ludex* ludex = sdk.start();
  EXPECT_TRUE(ludex->device().initialized) << "finished without waiting for the service";
  EXPECT_EQ(ludex->device().deviceKey, key);
  ASSERT_TRUE(sdk.runUntil([&] { return log.contains("[Ludex] Sync success"); }));
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_EQ(service.state()["devices"].size(), 1u);
  const auto cached = service.events("lx-inititalize");
  ASSERT_EQ(cached.size(), 2u);
  EXPECT_EQ(cached[1]["data"]["type"], "cache");
}

// Coins are seconds / 60 * rate, here with a rate of 100: 30 s give 30 / 60 * 100 = 50. For 120 s
// that would be 200, but the earnings are capped at 60. The cap touches the coins only; the
// duration stored is still 120. Each case has a service of its own because the inactive one
// changes the configuration.
TEST(SessionCoinsEndToEndTest, SessionOfKnownLengthEarnsTheExpectedCoins) {
  struct Case {
    const char* name;
    float playSeconds;
    int extraOsSeconds;
    bool active;
    float earnedLocally;
    float wallet;
  };
  const Case cases[] = {
      {"both clocks agree", 30, 0, true, 50, 50},
      {"capped", 120, 0, true, 60, 60},
      {"inactive", 30, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    testkit::InProcessService service;
    ASSERT_TRUE(service.running());
    if (!c.active) service.admin("/admin/config", R"({"active":false})");
    testkit::LudexWorld sdk(service.url());
    service.follow(&sdk.clock());
    engine::LogCapture log;
    Ludex* ludex = sdk.start();
    ASSERT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; }));
    ASSERT_TRUE(sdk.runUntilDrained());
    EXPECT_EQ(ludex->wallet().active, c.active);
    Session::Start();
    sdk.play(c.playSeconds);
    sdk.clock().advance(engine::TimeSpan::fromSeconds(c.extraOsSeconds));
    Session::Stop();
    // Stop credits the coins as pending at once, before any answer. When the service has confirmed
    // the stop they move to coins and pending returns to 0.
    EXPECT_FLOAT_EQ(ludex->wallet().pendingCoins, c.earnedLocally) << c.name;
    ASSERT_TRUE(sdk.runUntilDrained()) << c.name;
    EXPECT_FLOAT_EQ(ludex->wallet().coins, c.wallet) << c.name;
    EXPECT_EQ(ludex->wallet().pendingCoins, 0) << c.name;
    EXPECT_TRUE(ludex->sessionTracker().sessions->empty()) << c.name;
    if (c.earnedLocally > 0) {
      EXPECT_TRUE(log.contains("Pending coins matched expected")) << c.name;
    }
    const auto sessions = service.state()["sessions"];
    ASSERT_EQ(sessions.size(), 1u) << c.name;
    EXPECT_EQ(sessions[0]["completed"], true);
    EXPECT_EQ(sessions[0]["duration"], c.playSeconds) << c.name;
    EXPECT_FLOAT_EQ(sessions[0]["coins"].get<float>(), c.wallet) << c.name;
  }
}

// play moves both the game's time and the system clock, while advance moves only the system clock.
// The two therefore read 100 s and 106 s, too far apart for the SDK to trust, so it earns nothing
// locally and leaves the duration open.
TEST_F(ServiceEndToEndTest, ClockMismatchEarnsNothingAndLeavesTheDurationToTheService) {
  Ludex* ludex = startAndInitialize();
  Session::Start();
  sdk.play(100);
  sdk.clock().advance(engine::TimeSpan::fromSeconds(6));
  Session::Stop();
  EXPECT_EQ(ludex->wallet().pendingCoins, 0);
  EXPECT_TRUE(
      log.contains("Session time mismatch T100 from OS106 duration to be determined by server"));
  ASSERT_TRUE(sdk.runUntilDrained());
  const auto sessions = sessionsOf(ludex->device().deviceKey);
  ASSERT_EQ(sessions.size(), 1u);
  // The service measured the session on its own clock, from the start's arrival.
  EXPECT_GT(sessions[0]["duration"].get<double>(), 0);
  EXPECT_LE(sessions[0]["duration"].get<double>(), 106);
}

// Pausing the network keeps the start from being answered, so the checkpoint and the stop are
// queued without a session id. They must be held until the start's answer supplies it; sent
// earlier, they would name no session.
TEST_F(ServiceEndToEndTest, StopQueuedBeforeItsStartIsConfirmedWaitsAndGoesWithTheId) {
  Ludex* ludex = startAndInitialize();
  LudexNetwork::Pause();
  const auto start = Session::Start();
  sdk.play(6);
  const auto checkpoint = Session::Checkpoint();
  sdk.play(6);
  const auto stop = Session::Stop();
  ASSERT_TRUE(start && checkpoint && stop);
  for (int32_t waiting : {*checkpoint, *stop}) {
    EXPECT_EQ(LudexNetwork::record(waiting)->status, ID_STATUS::PAUSED);
    EXPECT_NE(LudexNetwork::record(waiting)->json.find(R"("session_id":null)"), std::string::npos);
  }
  LudexNetwork::Unpause();
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_TRUE(log.contains("Modded stop " + std::to_string(*stop)));
  EXPECT_TRUE(ludex->sessionTracker().sessions->empty());
  const auto sessions = sessionsOf(ludex->device().deviceKey);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["completed"], true);
  EXPECT_EQ(sessions[0]["checkpoints"], 1) << "the checkpoint reached the service before the stop";
  // The start reached the service only after the play: it pays no more than its own clock saw
  // between the start and the stop, within the tolerance.
  const double paid = sessions[0]["duration"].get<double>();
  EXPECT_LE(paid, 12);
  // The wallet follows the duration the service settled on, not the 12 s played: a full 12 s would
  // give 12 / 60 * 100 = 20 coins.
  EXPECT_FLOAT_EQ(ludex->wallet().coins, static_cast<float>(paid / 60 * 100));
}

// Setting the counter back to 1 makes the next request look like a replay. Queued requests and the
// direct Sync call are tested separately, since both have to take over the corrected counter and
// still succeed.
TEST_F(ServiceEndToEndTest, StaleCounterIsCorrectedForDirectAndQueuedRequests) {
  Ludex* ludex = startAndInitialize();
  LudexCache::SetState(1);
  Event::Log("after_rewind");
  sdk.frames(60);  // the event goes out with a replayed counter
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_TRUE(log.contains("[LudexNetwork] Corrected state"));
  EXPECT_EQ(service.events("after_rewind").size(), 1u) << "kept and sent again";

  // Cleared so that the correction logged for the queued event can't satisfy the check for the
  // direct one.
  log.clear();
  LudexCache::SetState(1);
  ludex->device().Sync();
  ASSERT_TRUE(sdk.runUntil([&] { return !ludex->device().syncHandle.running(); }));
  EXPECT_TRUE(log.contains("[LudexNetwork] Corrected state"));
  EXPECT_TRUE(log.contains("[Ludex] Sync success"));
  // One step on from 1 would give 2; a higher value is expected once the correction has been taken
  // over.
  EXPECT_GT(LudexCache::GetState(), 2);
}

TEST_F(ServiceEndToEndTest, RejectedDeviceKeyIsRenewedAndWaitingRequestsAreRekeyed) {
  Ludex* ludex = startAndInitialize();
  const std::string oldKey = ludex->device().deviceKey;
  service.admin("/admin/reset");  // the service forgets the device
  Session::Start();
  Event::Log("after_reset");
  // initialized alone isn't enough here: it is still true from the first start until the rejection
  // is noticed. Only a changed key shows that the renewal has finished.
  ASSERT_TRUE(sdk.runUntil(
      [&] { return ludex->device().initialized && ludex->device().deviceKey != oldKey; }));
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_TRUE(log.contains("[Ludex] Wrong device key"));
  EXPECT_FALSE(ludex->device().deviceKey.empty());
  EXPECT_EQ(LudexCache::GetDeviceKey(), ludex->device().deviceKey);
  const auto events = service.events("after_reset");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["device_key"], ludex->device().deviceKey);
  EXPECT_EQ(sessionsOf(ludex->device().deviceKey).size(), 1u);
  EXPECT_FALSE(LudexNetwork::paused());
}

// Environment variable that turns the kill test into the run to be killed. Its value is the data
// folder, a newline and the service's URL.
constexpr const char* kKilledRun = "LUDEX_TEST_KILLED_RUN";

// The run that is killed: started by the test below as a new process of this program (a fork
// alone would copy locks that threads of this process hold, and wait for them for ever). It
// queues an event while nothing may go out, lets the frame's changes reach the disk and is
// killed.
[[noreturn]] void playKilledRun(const std::string& spec) {
  // Splits at the first newline: "folder\nurl" gives the folder before the cut and the URL after
  // it. LudexWorld takes the URL first, hence the swapped order.
  const size_t cut = spec.find('\n');
  testkit::LudexWorld sdk(spec.substr(cut + 1), spec.substr(0, cut));
  Ludex* ludex = sdk.start();
  // Leaves with _exit, so no destructor tidies up or saves anything. The codes 3 and 4 differ so
  // that the parent's failure message tells a failed initialization from a kill that didn't
  // happen.
  if (!sdk.runUntil([&] { return ludex->device().initialized; })) _exit(3);
  LudexNetwork::Pause();  // so that nothing goes out before the kill
  Event::Log("survivor");
  sdk.frame();
  LudexNetwork::WaitForWrites();  // the frame's changes are on disk, as after any frame
  raise(SIGKILL);
  _exit(4);
}

// This test again, as the killed run in a process of its own; its exit status.
int runKilledRun(const std::filesystem::path& folder, const std::string& url) {
  // /proc/self/exe names the running program itself, and the filter limits the new process to the
  // one test that looks at the variable.
  std::vector<std::string> args = {
      "/proc/self/exe",
      "--gtest_filter=ServiceEndToEndKillTest.QueueSurvivesAKillBetweenQueuingAndSending"};
  std::vector<std::string> env = {std::string(kKilledRun) + "=" + folder.string() + "\n" + url};
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  // The pointers refer into args and env, so both must be complete by now: a later push_back could
  // move the strings. Everything is built before the fork because allocating memory in the child
  // could wait for a lock held by another thread.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls until exec.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -2;
  // The raw wait status, not an exit code: the caller needs it to tell death by a signal from a
  // normal exit, such as the 127 after a failed exec.
  return status;
}

// Runs in two processes. In the child the variable is set and playKilledRun doesn't return, so all
// that follows belongs to the parent.
TEST(ServiceEndToEndKillTest, QueueSurvivesAKillBetweenQueuingAndSending) {
  if (const char* spec = std::getenv(kKilledRun)) playKilledRun(spec);
  testkit::ServiceProcess service;
  ASSERT_TRUE(service.running());
  testkit::TempDir data;
  const int status = runKilledRun(data.path(), service.url());
  ASSERT_TRUE(WIFSIGNALED(status)) << "killed run exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // The event must not have arrived yet; otherwise its delivery below wouldn't show that it came
  // from the files on disk.
  EXPECT_TRUE(service.events("survivor").empty());
  testkit::LudexWorld sdk(service.url(), data.path());
  Ludex* ludex = sdk.start();
  EXPECT_TRUE(ludex->device().initialized) << "the killed run's device key was kept";
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_EQ(service.events("survivor").size(), 1u);
}

// The same token is offered twice. The first attempt redeems the gift and calls the listener; the
// second is refused by the service and must leave the listener silent. The token is dropped both
// times, so a refused one isn't tried again.
TEST_F(ServiceEndToEndTest, GiftRedeemsOnce) {
  Ludex* ludex = startAndInitialize();
  const auto granted = service.admin(
      "/admin/gift", R"({"device_key":")" + ludex->device().deviceKey +
                         R"(","gift_name":"Golden Duck","redeem_index":3,"gift_token":"duck42"})");
  ASSERT_EQ(granted.value("gift_token", ""), "duck42") << granted.dump();
  std::vector<GiftListenerEvent> heard;
  auto listener = [&](const GiftListenerEvent& e) { heard.push_back(e); };
  for (int attempt = 0; attempt < 2; ++attempt) {
    Ludex::GiftEventListener("duck42");
    ASSERT_TRUE(Gift::Next(listener));
    ASSERT_TRUE(sdk.runUntil([&] { return !ludex->gifts().giftHandle.running(); }));
    EXPECT_FALSE(ludex->gifts().giftTokens->contains("duck42"));
  }
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].giftName, "Golden Duck");
  EXPECT_EQ(heard[0].redeemIndex, 3);
  EXPECT_TRUE(log.contains("[Ludex] Error redeeming gift on server, token deleted"));
  const auto gifts = service.state()["gifts"];
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(gifts[0]["redeemed"], true);
}

// The link's last part, without the trailing '#', becomes the magic data. The signature is the MD5
// of that data, the device key and the app key joined in this order, so the device must have its
// key before the link is opened.
TEST_F(ServiceEndToEndTest, DeepLinkOpensTheMagicLogin) {
  auto screens = std::make_shared<testkit::RecordingScreens>();
  LudexScreens::install(screens);
  Ludex* ludex = startAndInitialize();
  LudexDevice::activate("pondaro://lx-magiclogin/m4g1c#");
  ASSERT_EQ(screens->magicLogins.size(), 1u);
  EXPECT_EQ(screens->magicLogins[0].magicData, "m4g1c");
  EXPECT_EQ(screens->magicLogins[0].signature,
            engine::crypto::md5Hex("m4g1c" + ludex->device().deviceKey + testkit::kAppKey));
  ASSERT_TRUE(sdk.runUntilDrained());
  size_t opened = 0;
  // Events named lx-system can carry other types, so only those for the opened link are counted.
  for (const auto& e : service.events("lx-system")) {
    opened += e["data"].value("type", "") == "applicationOpen" ? 1 : 0;
  }
  EXPECT_EQ(opened, 1u);
}

// Walks through the paths that sign or repeat requests, including a counter correction and a key
// renewal, and then quits, so that their log lines are all searched for the secret.
TEST_F(ServiceEndToEndTest, NoLogLineShowsTheSecret) {
  Ludex* ludex = startAndInitialize();
  LudexCache::SetState(1);  // a correction
  Session::Start();
  ASSERT_TRUE(sdk.runUntilDrained());
  sdk.play(3);
  Session::Checkpoint();
  sdk.play(3);
  Session::Stop();
  ASSERT_TRUE(sdk.runUntilDrained());
  service.admin("/admin/reset");  // a renewal
  Event::Log("plain");
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; }));
  sdk.quit();
  // Guards against an empty pass: with few or no lines captured, the search below would prove
  // nothing.
  ASSERT_GT(log.lines().size(), 20u);
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kAppSecret), std::string::npos);
}

}  // namespace
}  // namespace ludex
