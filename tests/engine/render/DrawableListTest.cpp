/*
 * Checks the order in which a world's drawables submit to a render queue, and how that order
 * changes when drawables leave, rejoin or are destroyed between passes or during one. A probe
 * submits its id as the sprite order, so the ids read back from the queue give the submission
 * order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Submits a quad whose order is its id, and runs `during` while it does.
class Probe : public Drawable {
 public:
  Probe(World& world, int id) : world_(world), id_(id) { join(); }
  void join() { registerDrawable(world_); }
  void leave() { unregisterDrawable(world_); }
  void collect(RenderQueue& queue) override {
    queue.submitSprite({.order = id_});
    if (during) during();
  }
  std::function<void()> during;

 private:
  World& world_;
  int id_;
};

std::vector<int> collected(const World& world) {
  // Left unsorted on purpose: sorting by order would hide the sequence of submission.
  RenderQueue queue;
  Drawable::collectAll(world, queue);
  std::vector<int> ids;
  for (const auto& item : queue.items()) ids.push_back(item.order);
  return ids;
}

TEST(DrawableListTest, DrawablesSubmitInRegistrationOrderWhateverLeavesAndComesBack) {
  World world;
  std::vector<std::unique_ptr<Probe>> probes;
  for (int id = 0; id < 8; ++id) probes.push_back(std::make_unique<Probe>(world, id));
  // Leaving keeps the others in sequence (0, 2, 3, 7); 4 rejoins at the end, and destroying 2
  // removes it without a leave() call.
  probes[1]->leave();
  probes[4]->leave();
  probes[5]->leave();
  probes[6]->leave();
  probes[4]->join();
  probes[2].reset();
  EXPECT_EQ(collected(world), (std::vector<int>{0, 3, 7, 4}));
  EXPECT_EQ(Drawable::count(world), 4u);
  probes[1]->join();
  EXPECT_EQ(collected(world), (std::vector<int>{0, 3, 7, 4, 1}));
}

// While they submit, one that leaves is skipped and one that joins waits for the next frame.
TEST(DrawableListTest, ChangesWhileSubmittingApplyFromTheNextFrameOrAtOnceForLeaving) {
  World world;
  std::vector<std::unique_ptr<Probe>> probes;
  for (int id = 0; id < 4; ++id) probes.push_back(std::make_unique<Probe>(world, id));
  std::unique_ptr<Probe> late;
  probes[0]->during = [&] {
    // Runs again in the second pass, when 1 has already left, so a repeated leave must change
    // nothing.
    probes[1]->leave();
    probes[2].reset();
    if (!late) late = std::make_unique<Probe>(world, 9);
  };
  EXPECT_EQ(collected(world), (std::vector<int>{0, 3}));
  EXPECT_EQ(collected(world), (std::vector<int>{0, 3, 9}));
}

}  // namespace
}  // namespace engine
