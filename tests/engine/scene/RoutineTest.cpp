/*
 * Checks routines, which are coroutines that a component starts and the world resumes frame by
 * frame. Host holds one routine for each kind of wait and leaves traces in its public members; the
 * tests start one, step time and compare the traces. A routine runs up to its first wait inside
 * startRoutine itself, which is why many counts are one higher than the number of frames. The
 * later tests cover what stops a routine and what does not.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

using engine::Routine;

namespace {

// Owner of the routines under test; each step appends to `trace`.
class Host : public engine::Component {
 public:
  std::vector<std::string> trace;
  bool flag = false;
  int counter = 0;

  Routine sequence() {
    trace.push_back("begin");
    co_await engine::wait::nextFrame();
    trace.push_back("frame " + std::to_string(engine::Time::frameCount()));
    co_await engine::wait::seconds(0.5f);
    trace.push_back("half");
    co_await engine::wait::until([this] { return flag; });
    trace.push_back("flag");
    // The awaited routine runs in place; this one goes on only when the child has finished.
    co_await child();
    trace.push_back("after child");
  }
  Routine child() {
    trace.push_back("child");
    co_await engine::wait::frames(2);
    trace.push_back("child done");
  }
  Routine counting() {
    // Has no end of its own, so it counts resumed frames until something stops it.
    for (;;) {
      ++counter;
      co_await engine::wait::nextFrame();
    }
  }
  Routine phases() {
    co_await engine::wait::fixedStep();
    trace.push_back(engine::Time::inFixedTimeStep() ? "fixed (in step)" : "fixed");
    co_await engine::wait::endOfFrame();
    trace.push_back("end of frame");
    co_await engine::wait::whileTrue([this] { return !flag; });
    trace.push_back("while ended");
  }
  // A condition that owns heap memory, named before the wait as the compiler needs.
  Routine ownedCondition() {
    // The pointer is shared by this local and the lambda, and both stay in the coroutine's frame
    // while it waits, so the value is there at every test of the condition.
    auto target = std::make_shared<int>(3);
    auto reached = [target, this] { return counter >= *target; };
    co_await engine::wait::until(reached);
    trace.push_back("owned condition met");
  }
  Routine stopsItself() {
    trace.push_back("before");
    // This stops the routine that is just running as well. It still gets as far as the wait below
    // but is never resumed from there.
    stopAllRoutines();
    co_await engine::wait::nextFrame();
    trace.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  testing_support::TestWorld tw;
  // Uses tw, and host below uses go, so the order of these members matters.
  engine::GameObject* go = tw.world().createObject("Host");
  Host* host = go->addComponent<Host>();
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenThroughEachWait) {
  tw.step();  // frame 1
  host->startRoutine(host->sequence());
  EXPECT_EQ(host->trace, (std::vector<std::string>{"begin"}));
  tw.step();
  EXPECT_EQ(host->trace.back(), "frame 2");
  tw.run(0.45f);
  EXPECT_EQ(host->trace.back(), "frame 2");
  tw.run(0.1f);
  EXPECT_EQ(host->trace.back(), "half");
  tw.step(5);
  EXPECT_EQ(host->trace.back(), "half");
  host->flag = true;
  tw.step();
  EXPECT_EQ(host->trace.back(), "child") << "an awaited routine starts at once";
  // The child waits two frames, and its caller goes on in the same frame in which the child ends.
  tw.step(2);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"begin", "frame 2", "half", "flag", "child",
                                                   "child done", "after child"}));
}

TEST_F(RoutineTest, PhysicsStepEndOfFrameAndWhile) {
  host->startRoutine(host->phases());
  tw.step(1, 0.01f);
  EXPECT_TRUE(host->trace.empty()) << "no physics step in 0.01 s";
  // 0.01 s and 0.015 s add up to 0.025 s, enough for one physics step. The end of that same frame
  // then brings the second entry.
  tw.step(1, 0.015f);
  ASSERT_EQ(host->trace.size(), 2u);
  EXPECT_EQ(host->trace[0], "fixed");
  EXPECT_EQ(host->trace[1], "end of frame");
  tw.step(3);
  EXPECT_EQ(host->trace.size(), 2u);
  host->flag = true;
  tw.step();
  EXPECT_EQ(host->trace.back(), "while ended");
}

TEST_F(RoutineTest, StopsWithDeactivationDestructionAndByHandle) {
  auto h = host->startRoutine(host->counting());
  tw.step(3);
  // One count comes from the start itself and three from the frames.
  EXPECT_EQ(host->counter, 4);
  EXPECT_TRUE(h.running());
  go->setActive(false);
  EXPECT_FALSE(h.running());
  go->setActive(true);
  tw.step(3);
  EXPECT_EQ(host->counter, 4) << "deactivation stops routines for good";

  h = host->startRoutine(host->counting());
  host->stopRoutine(h);
  tw.step(2);
  // Starting took the count from 4 to 5; stopped before a frame passed, the routine adds no more.
  EXPECT_EQ(host->counter, 5);

  host->setEnabled(false);
  // The object is still active, so a disabled component may start a routine: one count at once and
  // two from the frames take 5 to 8.
  h = host->startRoutine(host->counting());
  tw.step(2);
  EXPECT_EQ(host->counter, 8) << "disabling the component does not stop its routines";
  tw.world().destroy(go);
  tw.step(3);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, ConditionsThatOwnMemorySurviveTheWait) {
  host->startRoutine(host->ownedCondition());
  tw.step(2);
  EXPECT_TRUE(host->trace.empty());
  host->counter = 3;
  tw.step();
  EXPECT_EQ(host->trace, (std::vector<std::string>{"owned condition met"}));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedAndSelfStopIsSafe) {
  go->setActive(false);
  auto h = host->startRoutine(host->counting());
  EXPECT_FALSE(h.running());
  EXPECT_EQ(host->counter, 0);
  go->setActive(true);
  h = host->startRoutine(host->stopsItself());
  tw.step(2);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"before"}));
  EXPECT_FALSE(h.running());
}

}  // namespace
