/*
 * Places reward effects over plots in a small farm world and checks which plots they treat, what
 * is played and when the effect is gone. Effect fixes speed, radius and interval, so the cases
 * differ in treatment, place and lifetime. The plots are made before the effect, so they are
 * already there when it starts to treat.
 */
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "engine/scene/World.h"
#include "game/farm/CropControl.h"
#include "game/services/AdRewardEffect.h"

namespace {

using farm_test::FarmTest;
using pondaro::AdRewardEffect;
using pondaro::CropControl;
using states = CropControl::states;

class AdRewardEffectTest : public FarmTest {
 protected:
  AdRewardEffectTest() : FarmTest(false) {}
  AdRewardEffect* Effect(AdRewardEffect::Treatment treatment, engine::Vec2 at, float lifetime) {
    // Created inactive, so that the fields are set before the component first runs.
    engine::GameObject* object = world().createObject("Effect", nullptr, false);
    object->transform().setPosition(at);
    auto* effect = object->addComponent<AdRewardEffect>();
    effect->treatment = treatment;
    effect->speed = 0;
    effect->radius = 1.2f;
    effect->interval = 0.25f;
    effect->lifetime = lifetime;
    object->setActive(true);
    return effect;
  }
};

TEST_F(AdRewardEffectTest, ACloudWatersThePlantedPlotsBelowItOnceAndGoesAway) {
  Start();
  CropControl* planted = Plot({2, 2}, states::crop, 1, 0);
  CropControl* grass = Plot({3, 2}, states::grass);
  CropControl* far = Plot({8, 2}, states::crop, 1, 0);
  // The grass plot is within the 1.2 radius too, so it is spared for its state and not for its
  // distance.
  AdRewardEffect* cloud = Effect(AdRewardEffect::Treatment::Water, {2.4f, 2.4f}, 1.0f);
  tw.run(0.1f);
  EXPECT_NE(planted->state, states::crop) << "watered (in the tutorial: ripe and harvested)";
  EXPECT_EQ(Played("WaterCan"), 1) << "one plot watered";
  EXPECT_EQ(grass->state, states::grass) << "only what the can would water";
  EXPECT_EQ(far->state, states::crop) << "out of reach";
  EXPECT_EQ(cloud->TreatPlots(), 0) << "each plot once";
  // With the 0.1 already run, this passes the lifetime of 1.0.
  tw.run(1.0f);
  EXPECT_EQ(world().find("Effect"), nullptr);
}

TEST_F(AdRewardEffectTest, DroppingsFertilizeTheWateredPlotsBelowThem) {
  Start();
  CropControl* watered = Plot({2, 2}, states::damp, 1, 1);
  CropControl* planted = Plot({3, 2}, states::crop, 1, 0);
  // Between the two plots, with both in reach.
  Effect(AdRewardEffect::Treatment::Fertilize, {2.9f, 2.4f}, 0.5f);
  tw.run(0.1f);
  EXPECT_NE(watered->state, states::damp) << "harvested at once";
  EXPECT_EQ(planted->state, states::crop) << "a dry plot is left alone";
  EXPECT_GE(Played("Fart"), 1);
}

}  // namespace
