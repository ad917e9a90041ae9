/*
 * Steps a TransitionManager by hand through a full wipe and an interrupted one, and reads its
 * progress from the material it drives. The fixture puts the wipe on a canvas object next to a
 * CutoffImage whose material it also holds, so Cutoff() and Smoothing() see what the wipe last
 * wrote. Physics time moves when a test calls PhysicsSteps(), 0.02 seconds a step, so the phases
 * are checked by counting steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/CutoffMesh.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoffImage.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/TransitionManager.h"
#include "support/TestWorld.h"

namespace screens_test {
namespace {

using pondaro::TransitionManager;

class TransitionManagerTest : public ::testing::Test {
 protected:
  TransitionManagerTest() {
    auto* canvas = tw.world().createObject("Canvas")->addComponent<engine::Canvas>();
    engine::GameObject* go = tw.world().createObject("Wipe", &canvas->transform());
    go->addComponent<engine::RectTransform>();
    image = go->addComponent<engine::CutoffImage>();
    material = std::make_shared<engine::Material>();
    image->material = engine::AssetRef<engine::Material>(material, "Wipe");
    wipe = go->addComponent<TransitionManager>();
    wipe->speed = 0.05f;
    tw.step();
  }
  // current is static and outlives the fixture, so it is cleared here, while tw and its world
  // still exist.
  ~TransitionManagerTest() override { TransitionManager::current = nullptr; }

  float Cutoff() const { return material->getFloat(engine::CutoffMesh::kCutoff); }
  float Smoothing() const { return material->getFloat(engine::CutoffMesh::kSmoothing); }
  void PhysicsSteps(int n) {
    for (int i = 0; i < n; ++i) tw.step(1, 0.02f);
  }

  testing_support::TestWorld tw;
  engine::CutoffImage* image = nullptr;
  std::shared_ptr<engine::Material> material;
  TransitionManager* wipe = nullptr;
};

TEST_F(TransitionManagerTest, RestsUncoveredAndLetsThePointerThrough) {
  EXPECT_EQ(TransitionManager::current.get(), wipe);
  EXPECT_FLOAT_EQ(Cutoff(), 2);
  EXPECT_FLOAT_EQ(Smoothing(), 0.2f);
  EXPECT_FLOAT_EQ(wipe->delayTime, 0.1f);
  EXPECT_FALSE(image->raycastTarget);
}

// At 0.05 a step the cover phase takes 40 physics steps; a call-back set right after Wipe() runs
// only once the screen is covered and the delay has passed, and the wipe comes back to rest.
TEST_F(TransitionManagerTest, CoversHoldsRunsTheCallBackAndUncovers) {
  int calls = 0;
  float cutoffAtCall = 0;
  wipe->Wipe();
  wipe->CallBack = [&] {
    ++calls;
    cutoffAtCall = Cutoff();
  };
  EXPECT_TRUE(image->raycastTarget) << "covering blocks the pointer";
  EXPECT_FLOAT_EQ(Smoothing(), -0.2f);
  EXPECT_NEAR(Cutoff(), 0.05f, 1e-6f) << "the first step comes at once";
  // With the step made inside Wipe() this is 39 steps, 39 * 0.05 = 1.95, one short of the 2 that
  // ends the cover phase.
  PhysicsSteps(38);
  EXPECT_LT(Cutoff(), 2);
  EXPECT_FLOAT_EQ(Smoothing(), -0.2f);
  PhysicsSteps(1);
  EXPECT_FLOAT_EQ(Cutoff(), -1) << "covered after 40 steps";
  EXPECT_FLOAT_EQ(Smoothing(), 0.2f);
  // The delay of 0.1 seconds is five physics steps of 0.02, so four steps are too few and six are
  // enough.
  PhysicsSteps(4);
  EXPECT_EQ(calls, 0) << "the screen stays covered for delayTime first";
  PhysicsSteps(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(cutoffAtCall, -1);
  // Uncovering climbs from -1 to 2: 60 steps.
  PhysicsSteps(50);
  EXPECT_TRUE(wipe->Wiping());
  PhysicsSteps(15);
  EXPECT_FALSE(wipe->Wiping());
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(Cutoff(), 2);
  EXPECT_FLOAT_EQ(Smoothing(), 0.2f);
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_FALSE(wipe->CallBack);
}

TEST_F(TransitionManagerTest, ADisabledImageStopsTheWipeWhereItIs) {
  bool called = false;
  wipe->WipeConfig([&] { called = true; }, 0.1f);
  wipe->Wipe();
  PhysicsSteps(10);
  image->setEnabled(false);
  PhysicsSteps(60);
  EXPECT_FALSE(called);
  EXPECT_FALSE(wipe->Wiping());
  // One step inside Wipe() and ten after it give 11 * 0.05 = 0.55; the tolerance allows for one
  // step more or less.
  EXPECT_NEAR(wipe->wipevalue, 0.55f, 0.06f);
  wipe->WipeClose();
  EXPECT_FLOAT_EQ(Cutoff(), 2);
  EXPECT_FALSE(wipe->CallBack);
}

}  // namespace
}  // namespace screens_test
