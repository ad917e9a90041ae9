/*
 * Checks how the event hub calls its listeners: in the order they were added, once per
 * registration, with the arguments of the raise, and even when a listener removes itself during
 * it. The listeners write into a vector owned by the test, so one comparison covers order and
 * content. A scene reload replaces the hub behind EventManager::main together with its listener
 * lists.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/ItemObj.h"
#include "support/TestWorld.h"

namespace {

using pondaro::EventManager;
using pondaro::ItemObj;

// A listener of the level and inventory events that records what reached it.
class Listener : public engine::Component {
 public:
  // Borrowed from the test. It must be set before the first event, as the handlers use it without
  // a check.
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void Level(int amount) { out->push_back(tag + " level " + std::to_string(amount)); }
  void Added(ItemObj* item, int amount) {
    out->push_back(tag + " added " + (item ? item->name() : "none") + " " + std::to_string(amount));
  }
  void Reloaded() {
    out->push_back(tag + " reload");
    // Removing itself here means that a second raise no longer finds this listener.
    EventManager::main->onReloadData.remove(this, &Listener::Reloaded);
  }
};

TEST(EventManagerTest, EventsReachEveryListenerInOrderWithTheirArguments) {
  testing_support::TestWorld tw;
  EventManager* hub = tw.world().createObject("Hub")->addComponent<EventManager>();
  EXPECT_EQ(EventManager::main.get(), hub);
  hub->ReloadData();  // nobody listens yet: nothing happens
  std::vector<std::string> calls;
  auto* a = tw.world().createObject("A")->addComponent<Listener>();
  auto* b = tw.world().createObject("B")->addComponent<Listener>();
  a->out = b->out = &calls;
  a->tag = "a";
  b->tag = "b";
  hub->OnLevelUp.add(a, &Listener::Level);
  hub->OnLevelUp.add(b, &Listener::Level);
  hub->onAddToInventory.add(b, &Listener::Added);
  hub->onAddToInventory.add(b, &Listener::Added);  // twice: called twice
  hub->onReloadData.add(a, &Listener::Reloaded);
  hub->onReloadData.add(b, &Listener::Reloaded);
  hub->LevelUp(-3);
  hub->AddToInventory(nullptr, 0);
  hub->ReloadData();  // each listener leaves during the raise and is still called in it
  // Both listeners left during the first raise, so this one adds nothing to calls.
  hub->ReloadData();
  EXPECT_EQ(calls, (std::vector<std::string>{"a level -3", "b level -3", "b added none 0",
                                             "b added none 0", "a reload", "b reload"}));
}

TEST(EventManagerTest, AReloadedSceneHasAFreshHubWithoutTheOldListeners) {
  testing_support::TestWorld tw;
  std::vector<std::string> calls;
  // Runs for the first load and again for the reload, so each scene gets a hub of its own.
  tw.world().setSceneSource([&](engine::World& w, const std::string&) {
    w.createObject("Hub")->addComponent<EventManager>();
    return true;
  });
  tw.world().loadScene("Farm");
  EventManager* first = EventManager::main.get();
  auto* old = tw.world().createObject("Old")->addComponent<Listener>();
  old->out = &calls;
  first->onReloadData.add(old, &Listener::Reloaded);
  tw.world().reloadScene();
  ASSERT_NE(EventManager::main.get(), nullptr);
  // The old pointer is used only for comparison once the scene has been reloaded.
  EXPECT_NE(EventManager::main.get(), first);
  EXPECT_TRUE(EventManager::main->onReloadData.empty());
  EventManager::main->ReloadData();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
