/*
 * Plays the same short session through a proxy that fails in a different way for each case, then
 * compares the service's books with the SDK's wallet. Requests run from the SDK through the proxy
 * to an in-process service, which follows the SDK's clock. Every case logs three events around one
 * checkpoint and one stop, so that a lost, repeated or reordered request shows in the final state.
 */
#include <gtest/gtest.h>

#include "ludex/Event.h"
#include "ludex/Session.h"
#include "sdk/FaultProxy.h"
#include "sdk/InProcessService.h"
#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

using Fault = testkit::FaultProxy::Fault;

std::vector<std::string> namesOf(const engine::Json& events, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& e : events) {
    const std::string name = e.value("event_name", "");
    // rfind with position 0 can match only at the very start, so this is a prefix test: "tap1"
    // passes for "tap", "xtap" doesn't.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// Each way the network fails, against the service on loopback: every request is delivered
// once, in queue order, and nothing is lost or paid twice.
TEST(FaultInjectionTest, EveryRequestIsDeliveredOnceInOrderWhateverTheNetworkDoes) {
  struct Case {
    const char* name;
    Fault fault;
  };
  const Case cases[] = {
      {"down at start", Fault::Down},
      {"500", Fault::Status500},
      {"garbage", Fault::Garbage},
      {"hang", Fault::Hang},
      {"reset mid-answer", Fault::ResetMidAnswer},
  };
  for (const Case& c : cases) {
    testkit::InProcessService service;
    ASSERT_TRUE(service.running());
    testkit::FaultProxy proxy(service.url(), c.fault, 12);
    testkit::LudexWorld sdk(proxy.url());
    service.follow(&sdk.clock());
    // Short limits keep the case quick: a hanging request is given up soon and the retries follow
    // closely.
    LudexNetwork::SetRequestTimeout(0.5);
    LudexNetwork::SetBackoff(0.02, 0.1);
    engine::LogCapture log;
    Ludex* ludex = sdk.start();
    // With the network down, initialization has to fail first, so the session and tap1 are queued
    // before a device key exists. Only then does the proxy come up. The other cases initialize
    // through the faults and start the session afterwards.
    if (c.fault == Fault::Down) {
      ASSERT_TRUE(sdk.runUntil([&] { return log.contains("Initialization failed"); })) << c.name;
      Session::Start();
      Event::Log("tap1");
      sdk.play(3);
      proxy.up();
    }
    ASSERT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; }, 30)) << c.name;
    if (c.fault != Fault::Down) {
      Session::Start();
      Event::Log("tap1");
    }
    sdk.play(20);
    Session::Checkpoint();
    Event::Log("tap2");
    sdk.play(20);
    Event::Log("tap3");
    Session::Stop();
    ASSERT_TRUE(sdk.runUntilDrained(60)) << c.name;
    // Without this count a case could pass simply because the proxy never struck.
    if (c.fault != Fault::Down) {
      EXPECT_GT(proxy.faultsInjected(), 3) << c.name;
    }

    const engine::Json state = service.state();
    EXPECT_EQ(state["devices"].size(), 1u) << c.name << state["devices"].dump();
    EXPECT_EQ(namesOf(state["events"], "tap"), (std::vector<std::string>{"tap1", "tap2", "tap3"}))
        << c.name << ": once each, in order";
    ASSERT_EQ(state["sessions"].size(), 1u) << c.name << ": " << state["sessions"].dump();
    const auto& session = state["sessions"][0];
    EXPECT_EQ(session["completed"], true) << c.name;
    EXPECT_EQ(session["checkpoints"], 1) << c.name << ": the checkpoint came before the stop";
    const double paid = session["coins"].get<double>();
    EXPECT_GT(paid, 0) << c.name;
    EXPECT_DOUBLE_EQ(state["devices"][0]["coins"].get<double>(), paid) << c.name << ": paid once";
    EXPECT_FLOAT_EQ(ludex->wallet().coins, static_cast<float>(paid)) << c.name;
    EXPECT_TRUE(ludex->sessionTracker().sessions->empty()) << c.name;
    // sdk is declared after service and so destroyed first; the service must let go of its clock
    // before that.
    service.follow(nullptr);
  }
}

}  // namespace
}  // namespace ludex
