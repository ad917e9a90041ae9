/*
 * Checks that particles are drawn towards a target object as their life runs out, and that arrival
 * plays a sound. The fixture puts the particle system at x = 2 and the target at x = 10, and
 * records audio instead of playing it. Each case replaces the system's particles with a single one
 * of a chosen age, steps one frame and reads its world position.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/core/AudioPlayer.h"
#include "game/screens/ParticleToTarget.h"
#include "game/support/GameContent.h"

namespace screens_test {
namespace {

using pondaro::ParticleToTarget;

class ParticleToTargetTest : public game_test::GameTest {
 protected:
  ParticleToTargetTest() : audio(std::make_shared<engine::RecordingAudioOutput>()) {
    // Set before the AudioPlayer is created, so its sounds go to the recorder. The destructor
    // clears this static setting again.
    engine::AudioOutput::setCurrent(audio);
    content.write("SFX/Coins.json", R"({"duration": 0.05, "voices": [{"wave": "Sine"}]})");
    world().createObject("Sound")->addComponent<pondaro::AudioPlayer>();
    target = world().createObject("CoinLabel");
    target->transform().setPosition({10, 0, 0});
    engine::GameObject* go = world().createObject("Coins");
    go->transform().setPosition({2, 0, 0});
    system = go->addComponent<engine::ParticleSystem>();
    system->settings.playOnAwake = false;
    // Particles are stored relative to the system, so At has to convert them before they can be
    // compared with the target.
    system->settings.simulationSpace = engine::SimulationSpace::Local;
    fly = go->addComponent<ParticleToTarget>();
    fly->audioName = "Coins";
  }
  ~ParticleToTargetTest() override { engine::AudioOutput::setCurrent(nullptr); }

  // One still particle at the system's origin with that share of its life left.
  void Particle(float left) {
    engine::Particle p;
    // With a whole life of 1 second, the remaining seconds are also the share of life left.
    p.startLifetime = 1;
    p.remainingLifetime = left;
    system->setParticles(std::span<const engine::Particle>(&p, 1));
  }
  engine::Vec3 At() { return system->worldPosition(system->particles()[0]); }

  std::shared_ptr<engine::RecordingAudioOutput> audio;
  engine::GameObject* target = nullptr;
  engine::ParticleSystem* system = nullptr;
  ParticleToTarget* fly = nullptr;
};

TEST_F(ParticleToTargetTest, AParticleIsPulledToItsShareOfLifeOfTheDistanceToTheTarget) {
  fly->targetRoute = "CoinLabel";
  tw.step();
  ASSERT_EQ(fly->target.get(), target);
  struct Case {
    float left;
    float x;  // where it is after the frame's pull (the frame's own motion is none)
  };
  // 40 % left: 40 % of the distance from 2 to 10 remains. The first quarter of life moves freely.
  const Case cases[] = {{0.4f, 10 - 8 * 0.4f}, {0.8f, 2}, {0.74f, 10 - 8 * 0.74f}};
  // 0.4 left gives 10 - 3.2 = 6.8 and 0.74 left gives 10 - 5.92 = 4.08, while at 0.8 left the
  // particle is still in its free first quarter and stays at 2.
  for (const Case& c : cases) {
    Particle(c.left + tw.kFrameTime);  // the frame's simulation ages it first
    tw.step();
    ASSERT_EQ(system->particleCount(), 1);
    // The tolerance of 0.08 over a distance of 8 allows an error of 0.01 in the share of life.
    EXPECT_NEAR(At().x, c.x, 0.08f) << c.left;
  }
  EXPECT_EQ(audio->playCount("Coins"), 0);
  Particle(0.04f + tw.kFrameTime);
  tw.step();
  EXPECT_EQ(audio->playCount("Coins"), 1) << "arrival sounds";
}

TEST_F(ParticleToTargetTest, WithoutATargetParticlesAreNotPulled) {
  fly->targetRoute = "NoSuchObject";
  tw.step();
  // With a target, this particle would be drawn to 6.8; here it has to stay at 2.
  Particle(0.4f);
  tw.step();
  EXPECT_NEAR(At().x, 2, 1e-4f);
}

TEST_F(ParticleToTargetTest, WithoutAParticleSystemItSwitchesItselfOff) {
  auto* lone = world().createObject("Lone")->addComponent<ParticleToTarget>();
  tw.step();
  EXPECT_FALSE(lone->enabled());
}

}  // namespace
}  // namespace screens_test
