#include <gtest/gtest.h>

#include "ludex/Session.h"
#include "sdk/DiskImage.h"
#include "sdk/InProcessService.h"
#include "sdk/LudexTestKit.h"

// Last: the resolver headers of the proxy's HTTP library define DELETE.
#include "sdk/FaultProxy.h"
#undef DELETE

namespace ludex {
namespace {

using Fault = testkit::FaultProxy::Fault;

// Records that still have to go out for sessions (starts, stops, checkpoints).
size_t sessionRecords() {
  size_t n = 0;
  for (const auto& r : LudexNetwork::queue()) {
    if (r->status != ID_STATUS::DELETE && r->tag.rfind("session_", 0) == 0) ++n;
  }
  return n;
}

// A week of play without the service, as the game plays it: each launch gains focus, plays a few
// focus cycles (the game starts the session on focus and stops it when focus goes) and ends with
// a quit or a kill. Every focus cycle adds at most one session record, the files hold only what
// is still to be sent, and once the service is back everything reaches it once.
TEST(OfflineTest, AWeekWithoutTheServiceLeavesOnlyWhatIsPendingAndAllOfItArrivesOnce) {
  struct Case {
    const char* name;
    bool keyFirst;  // the device key was obtained before the week
  };
  const Case cases[] = {{"installed online", true}, {"a fresh install", false}};
  constexpr int kDays = 7;
  constexpr int kCyclesPerDay = 4;
  for (const Case& c : cases) {
    testkit::InProcessService service;
    ASSERT_TRUE(service.running());
    testkit::FaultProxy proxy(service.url(), Fault::Down, 0);
    testkit::LudexWorld sdk(c.keyFirst ? service.url() : proxy.url());
    service.follow(&sdk.clock());
    if (c.keyFirst) {
      Ludex* ludex = sdk.start();
      ASSERT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; })) << c.name;
      ASSERT_TRUE(sdk.runUntilDrained()) << c.name;
      sdk.setHost(proxy.url());
    }
    const size_t eventsBefore = service.state()["events"].size();
    int cycles = 0;
    for (int day = 0; day < kDays; ++day) {
      sdk.restart();
      Ludex* ludex = sdk.start();
      for (int cycle = 0; cycle < kCyclesPerDay; ++cycle, ++cycles) {
        const size_t before = sessionRecords();
        const size_t open = ludex->sessionTracker().sessions->size();
        Session::Start();
        sdk.play(30);
        sdk.world().queueFocus(false);
        sdk.frame();
        Session::Stop();
        sdk.play(1);
        EXPECT_LE(sessionRecords(), before + 1) << c.name << ", day " << day << ", cycle " << cycle;
        EXPECT_EQ(ludex->sessionTracker().sessions->size(), open + 1) << c.name;
        sdk.clock().advance(engine::TimeSpan::fromSeconds(2 * 3600));  // away
        sdk.world().queueFocus(true);
        sdk.frame();
      }
      if (day % 2 == 0) sdk.quit();  // else killed
    }

    // The next launch finds the queue as the week left it: one record per session, and the
    // files fold in the journal and keep nothing but the records still to be sent.
    sdk.restart();
    Ludex* ludex = sdk.start();
    LudexNetwork::WaitForWrites();
    EXPECT_EQ(ludex->sessionTracker().sessions->size(), static_cast<size_t>(cycles)) << c.name;
    EXPECT_EQ(sessionRecords(), static_cast<size_t>(cycles)) << c.name;
    const auto onDisk = testkit::DiskImage::of(sdk.dataDir()).queue();
    EXPECT_EQ(onDisk.queue.size(), LudexNetwork::PendingRequests()) << c.name;
    for (const auto& r : onDisk.queue) EXPECT_NE(r->status, ID_STATUS::DELETE) << c.name;
    const size_t pendingEvents = LudexNetwork::PendingRequests() - sessionRecords();
    engine::LogCapture log;  // for the events logged from now on

    proxy.up();
    LudexNetwork::SetBackoff(0.01, 0.05);
    ASSERT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; }, 60)) << c.name;
    ASSERT_TRUE(sdk.runUntil(
        [&] { return sdk.drained() && ludex->sessionTracker().sessions->empty(); }, 120))
        << c.name;
    const engine::Json state = service.state();
    EXPECT_EQ(state["devices"].size(), 1u) << c.name;
    ASSERT_EQ(state["sessions"].size(), static_cast<size_t>(cycles)) << c.name << ": each once";
    for (const auto& s : state["sessions"]) EXPECT_EQ(s["completed"], true) << c.name;
    // Each event once: those the week left, and those logged since.
    size_t loggedSince = 0;
    for (const auto& line : log.lines()) {
      loggedSince += line.text.rfind("[Ludex] Log ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(state["events"].size(), eventsBefore + pendingEvents + loggedSince) << c.name;
  }
}

}  // namespace
}  // namespace ludex
