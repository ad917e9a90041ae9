/*
 * Checks how an event calls its listeners: in order of subscription, with duplicates, with changes
 * made in the middle of a raise, and after a listener's object is gone. The fixture gives each
 * Listener an id and hands them all the same log and event. Handlers write id * 100 + v, so one
 * number shows both who was called and with what value.
 */
#include <gtest/gtest.h>

#include "engine/scene/Event.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

namespace {

class Listener : public engine::Component {
 public:
  std::vector<int>* log = nullptr;
  int id = 0;
  engine::Event<int>* event = nullptr;
  void onValue(int v) { log->push_back(id * 100 + v); }
  void unsubscribeWhenCalled(int v) {
    log->push_back(id * 100 + v);
    event->remove(this, &Listener::unsubscribeWhenCalled);
  }
  // The minus sign tells this handler from onValue: id 1 with value 5 gives -105.
  void other(int v) { log->push_back(-(id * 100 + v)); }
};

class EventTest : public ::testing::Test {
 protected:
  Listener* make(int id) {
    auto* l = tw.world().createObject("L" + std::to_string(id))->addComponent<Listener>();
    l->log = &log;
    l->id = id;
    l->event = &event;
    return l;
  }
  testing_support::TestWorld tw;
  engine::Event<int> event;
  std::vector<int> log;
};

TEST_F(EventTest, RaiseWithoutListenersDoesNothing) {
  event.raise(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, OrderDuplicatesAndMostRecentRemoval) {
  Listener* a = make(1);
  Listener* b = make(2);
  event.add(a, &Listener::onValue);
  event.add(b, &Listener::onValue);
  event.add(a, &Listener::other);
  event.add(a, &Listener::onValue);  // twice: called twice
  event.raise(5);
  EXPECT_EQ(log, (std::vector<int>{105, 205, -105, 105}));
  log.clear();
  event.remove(a, &Listener::onValue);  // the later of the two goes
  event.remove(b, &Listener::other);    // not subscribed: nothing happens
  event.raise(6);
  EXPECT_EQ(log, (std::vector<int>{106, 206, -106}));
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
  Listener* a = make(1);
  Listener* b = make(2);
  event.add(a, &Listener::unsubscribeWhenCalled);
  event.add(b, &Listener::onValue);
  event.raise(1);
  // a removes itself during this raise, yet b after it is still reached; the next raise finds only
  // b.
  EXPECT_EQ(log, (std::vector<int>{101, 201}));
  log.clear();
  event.raise(2);
  EXPECT_EQ(log, (std::vector<int>{202}));
}

TEST_F(EventTest, ListenersWhoseOwnerIsGoneAreSkipped) {
  Listener* a = make(1);
  Listener* b = make(2);
  event.add(a, &Listener::onValue);
  event.add(b, &Listener::onValue);
  tw.world().destroy(&a->gameObject());
  // Destruction waits for the end of a frame, so the object is gone only after this step.
  tw.step();
  event.raise(3);
  EXPECT_EQ(log, (std::vector<int>{203}));
}

TEST_F(EventTest, CallablesWithAnIdentity) {
  int calls = 0;
  int key = 0;
  engine::Event<> e;
  // The address of key serves as the identity by which remove finds the lambda again.
  e.add(nullptr, &key, [&] { ++calls; });
  e.raise();
  e.remove(&key);
  e.raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
