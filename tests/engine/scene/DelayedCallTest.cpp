/*
 * Checks the delayed calls that a component schedules on itself by name: single and repeating
 * calls, cancelling, order inside one frame, and what brings them to an end. A test schedules
 * calls on the fixture's Recorder, moves game time on with run or step, then counts "A.Ping"
 * entries or looks at what its own callbacks changed. The journal outlives a test, so SetUp
 * empties it before making the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

using engine::GameObject;
using scene_test::Recorder;

namespace {

class DelayedCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::journal().clear();
    go = tw.world().createObject("A");
    rec = go->addComponent<Recorder>();
  }
  // A comparison yields 0 or 1, so the sum is the number of matches. The text must begin with the
  // name SetUp gives the object.
  int pings() const {
    int n = 0;
    for (const auto& s : Recorder::journal()) n += s == "A.Ping";
    return n;
  }
  testing_support::TestWorld tw;
  GameObject* go = nullptr;
  Recorder* rec = nullptr;
};

TEST_F(DelayedCallTest, OnceByNameAfterItsDelay) {
  rec->invoke("Ping", 0.5f);
  EXPECT_TRUE(rec->isInvoking("Ping"));
  tw.run(0.45f);
  EXPECT_EQ(pings(), 0);
  // 0.45 s and 0.1 s make 0.55 s, just past the 0.5 s delay.
  tw.run(0.1f);
  EXPECT_EQ(pings(), 1);
  EXPECT_FALSE(rec->isInvoking("Ping"));
  tw.run(1);
  EXPECT_EQ(pings(), 1);
}

TEST_F(DelayedCallTest, RepeatingUntilCancelled) {
  rec->invokeRepeating("Ping", 0.1f, 0.25f);
  tw.run(1.0f);  // at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(pings(), 4);
  rec->cancelInvoke("Ping");
  tw.run(1.0f);
  EXPECT_EQ(pings(), 4);
}

TEST_F(DelayedCallTest, CancelOneNameOrAll) {
  int other = 0;
  rec->invoke("Ping", 0.1f);
  rec->invoke("Other", 0.1f, [&] { ++other; });
  rec->cancelInvoke("Ping");
  EXPECT_TRUE(rec->isInvoking());
  tw.run(0.2f);
  EXPECT_EQ(pings(), 0);
  EXPECT_EQ(other, 1);
  rec->invoke("Ping", 0.1f);
  rec->invoke("Other", 0.1f, [&] { ++other; });
  rec->cancelInvoke();
  EXPECT_FALSE(rec->isInvoking());
  tw.run(0.2f);
  EXPECT_EQ(pings(), 0);
  EXPECT_EQ(other, 1);
}

TEST_F(DelayedCallTest, KeepsRunningWhileInactiveAndEndsWithTheComponent) {
  rec->invoke("Ping", 0.1f);
  go->setActive(false);
  tw.run(0.2f);
  EXPECT_EQ(pings(), 1) << "a switched-off object still gets its delayed call";
  rec->invokeRepeating("Ping", 0.1f, 0.1f);
  tw.world().destroy(go);
  // The next call was due 0.1 s after scheduling, but the destroyed object takes it along, so the
  // count stays at the one from before.
  tw.run(0.5f);
  EXPECT_EQ(pings(), 1);
}

TEST_F(DelayedCallTest, UnknownOperationDoesNothingButWarn) {
  rec->invoke("NoSuchThing", 0);
  EXPECT_FALSE(rec->isInvoking("NoSuchThing"));
  EXPECT_TRUE(tw.log().contains("NoSuchThing"));
}

TEST_F(DelayedCallTest, SameFrameCallsRunByDueTimeTiesInSchedulingOrder) {
  std::vector<std::string> order;
  // All fall due inside one long frame; scheduled in an order unlike their due times.
  rec->invoke("late", 0.3f, [&] { order.push_back("late"); });
  rec->invoke("early", 0.1f, [&] { order.push_back("early"); });
  rec->invoke("tieA", 0.2f, [&] { order.push_back("tieA"); });
  rec->invoke("tieB", 0.2f, [&] { order.push_back("tieB"); });
  // Due at 0.15 s, between "early" and the ties; the 10 s interval keeps a second call out of the
  // 0.5 s frame.
  rec->invokeRepeating("rep", 0.15f, 10.0f, [&] { order.push_back("rep"); });
  tw.step(1, 0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "rep", "tieA", "tieB", "late"}));
}

}  // namespace
