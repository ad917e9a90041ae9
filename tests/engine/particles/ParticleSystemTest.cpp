/*
 * Drives the particle component through a small test world. Settings are assigned to an inactive
 * object, which is then switched on; play(), playOnAwake or emit() fills the particle buffer, and
 * world steps or simulate() move and age what is in it. The tests then compare counts, positions,
 * sizes, colours and queued sprites with values worked out by hand. The effect tests need no world
 * of their own: they load authored effects or parse a faulty one and look at the resulting
 * settings and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/util/LogCapture.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The object is created inactive and switched on only after the settings are in place. With
  // playOnAwake set, activation starts playback, so settings assigned any later would miss that
  // start.
  ParticleSystem* system(const ParticleSettings& s, bool active = true) {
    GameObject* go = t.world().createObject("Effect", nullptr, false);
    auto* ps = go->addComponent<ParticleSystem>();
    ps->settings = s;
    if (active) go->setActive(true);
    return ps;
  }
  // The 10 s lifetime outlasts every run that keeps it, so counts change only through emission
  // unless a test shortens it. The fixed seed makes runs repeatable, and with playOnAwake off each
  // test chooses when to start.
  static ParticleSettings quiet() {
    ParticleSettings s;
    s.playOnAwake = false;
    s.randomSeed = 7;
    s.lifetime = {10, 10};
    return s;
  }
  testing_support::TestWorld t;
};

TEST_F(ParticleSystemTest, BurstsComeAtTheirTimesOncePerCycle) {
  ParticleSettings s = quiet();
  s.duration = 1;
  s.bursts = {{0, 12}, {0.5f, 5}};
  // Longer than the 1 s cycle, so particles outlive the emission. The first burst dies near 1.5 s
  // and the second near 2 s, which the checks below straddle at roughly 0.4, 0.6, 1.1, 1.6 and 2.2
  // s.
  s.lifetime = {1.5f, 1.5f};
  ParticleSystem* ps = system(s);
  ps->play();
  EXPECT_EQ(ps->particleCount(), 0);  // bursts come with the next step
  t.step();
  EXPECT_EQ(ps->particleCount(), 12);
  t.run(0.4f);
  EXPECT_EQ(ps->particleCount(), 12);
  t.run(0.2f);
  EXPECT_EQ(ps->particleCount(), 17);
  t.run(0.5f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // its particles still live
  EXPECT_EQ(ps->particleCount(), 17);
  t.run(0.5f);
  EXPECT_EQ(ps->particleCount(), 5);  // the first burst's lifetime ran out
  t.run(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isAlive());
}

// With the 10 s lifetime nothing expires, so the count equals what was emitted: 20 per second
// gives 10 in 0.5 s and 50 in 2.5 s, while a single cycle stops at 20 and the limit holds the last
// case at 30.
TEST_F(ParticleSystemTest, LoopingRateAndTheParticleLimit) {
  struct Case {
    bool looping;
    float rate, seconds;
    int maxParticles, expected;
  };
  const std::vector<Case> cases = {
      {true, 20, 0.5f, 100, 10},
      {true, 20, 2.5f, 100, 50},   // keeps emitting cycle after cycle
      {false, 20, 2.5f, 100, 20},  // one cycle of 1 s
      {true, 20, 2.5f, 30, 30},    // never more than the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.looping) + " " + std::to_string(c.seconds));
    ParticleSettings s = quiet();
    s.looping = c.looping;
    s.rateOverTime = c.rate;
    s.maxParticles = c.maxParticles;
    // Systems from earlier cases stay in the shared world and go on running, but each count is
    // read from its own system only.
    ParticleSystem* ps = system(s);
    ps->play();
    t.run(c.seconds);
    // One particle of slack covers an emission that falls right at the edge of the run.
    EXPECT_NEAR(ps->particleCount(), c.expected, 1);
  }
}

TEST_F(ParticleSystemTest, EmitAtOnceAndLifetimeExpiry) {
  ParticleSettings s = quiet();
  s.lifetime = {0.5f, 0.5f};
  ParticleSystem* ps = system(s);
  // emit() fills the buffer without a step and without starting playback, which is why isPlaying()
  // stays false while isAlive() is true.
  ps->emit(7);
  EXPECT_EQ(ps->particleCount(), 7);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  t.run(0.4f);
  EXPECT_EQ(ps->particleCount(), 7);
  // 0.4 s of a 0.5 s lifetime is a normalized age of 0.8.
  for (const Particle& p : ps->particles()) EXPECT_NEAR(p.normalizedAge(), 0.8f, 0.05f);
  t.run(0.15f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheBufferCanBeReadAndWritten) {
  ParticleSettings s = quiet();
  s.maxParticles = 4;
  ParticleSystem* ps = system(s);
  ps->emit(2);
  // Writes through particles() change the live buffer, so the next simulate() starts from them: at
  // velocity 2, half a second takes x from 1 to 2.
  for (Particle& p : ps->particles()) {
    p.position = {1, 1, 0};
    p.velocity = {2, 0, 0};
  }
  ps->simulate(0.5f);
  for (const Particle& p : ps->particles()) EXPECT_EQ(p.position, Vec3(2, 1, 0));

  // Six particles against a limit of four: indices 0 to 3 are kept. Index 1 has only 0.01 s left
  // and dies in the 0.1 s step.
  std::vector<Particle> mine(6);
  for (size_t i = 0; i < mine.size(); ++i) {
    mine[i].position = {static_cast<float>(i), 0, 0};
    mine[i].startLifetime = 1;
    mine[i].remainingLifetime = i == 1 ? 0.01f : 1.0f;
  }
  ps->setParticles(mine);
  ASSERT_EQ(ps->particleCount(), 4);  // the limit holds for written buffers too
  ps->simulate(0.1f);
  ASSERT_EQ(ps->particleCount(), 3);  // the one about to die is gone
  // Survivors keep their order. Filling the gap with the last particle would give x values 0, 3, 2
  // instead of 0, 2, 3.
  EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 0);
  EXPECT_FLOAT_EQ(ps->particles()[1].position.x, 2);
  EXPECT_FLOAT_EQ(ps->particles()[2].position.x, 3);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverLife) {
  ParticleSettings s = quiet();
  s.lifetime = {2, 2};
  s.size = {0.4f, 0.4f};
  s.startColor = Color(1, 0.5f, 0, 1);
  s.sizeOverLife = {{0, 1}, {1, 0}};
  s.colorOverLife = {{0, Color::white()}, {1, Color(0, 1, 1, 0)}};
  ParticleSystem* ps = system(s);
  ps->emit(1);
  // One second of a two-second life puts both curves at their midpoint. Size is 0.4 * 0.5 = 0.2;
  // the colour curve gives (0.5, 1, 1, 0.5), which times the start colour (1, 0.5, 0, 1) is (0.5,
  // 0.5, 0, 0.5).
  ps->simulate(1.0f);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(ps->currentSize(p), 0.2f, 1e-4f);
  const Color c = ps->currentColor(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheParentOfACopy) {
  ParticleSettings s = quiet();
  s.bursts = {{0, 3}};
  s.speed = {0, 0};
  s.playOnAwake = true;
  // The template stays inactive, so its playOnAwake never fires; only the activated copies burst,
  // as the last check confirms.
  GameObject* templ = t.world().createObject("Hearts", nullptr, false);
  templ->addComponent<ParticleSystem>()->settings = s;
  for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    templ->getComponent<ParticleSystem>()->settings.simulationSpace = space;
    GameObject* duck = t.world().createObject("Duck");
    GameObject* copy = t.world().instantiate(*templ, &duck->transform());
    copy->setActive(true);
    // Set after activation but before the step that emits, so the burst must use this position and
    // not the one at activation.
    copy->transform().setLocalPosition({0, 1, 0});
    auto* ps = copy->getComponent<ParticleSystem>();
    t.step();
    ASSERT_EQ(ps->particleCount(), 3);
    // Moving the parent after emission separates the two spaces: local particles shift with it to
    // (5, 1, 0), world ones stay at (0, 1, 0). Zero speed keeps them at the emitter.
    duck->transform().setPosition({5, 0, 0});
    const Vec3 expected = space == SimulationSpace::Local ? Vec3(5, 1, 0) : Vec3(0, 1, 0);
    for (const Particle& p : ps->particles()) EXPECT_EQ(ps->worldPosition(p), expected);
  }
  EXPECT_EQ(templ->getComponent<ParticleSystem>()->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayingTwiceInAFrameBurstsOnceWhereItWasLastPut) {
  ParticleSettings s = quiet();
  s.bursts = {{0, 4}};
  s.speed = {0, 0};
  s.simulationSpace = SimulationSpace::World;
  ParticleSystem* ps = system(s);
  ps->transform().setPosition({1, 0, 1});
  ps->play();
  ps->transform().setPosition({3, 2, 1});
  // The first play() has not burst yet, so this one must not add a second burst. The position is
  // taken when the step emits, hence four particles at (3, 2, 1) and none at (1, 0, 1).
  ps->play();
  t.step();
  ASSERT_EQ(ps->particleCount(), 4);
  for (const Particle& p : ps->particles()) EXPECT_EQ(p.position, Vec3(3, 2, 1));
  ps->play();  // a later play bursts again and keeps what lives
  t.step();
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleSystemTest, SwitchingOffClearsAndPlayOnAwakeRestarts) {
  ParticleSettings s = quiet();
  s.playOnAwake = true;
  s.bursts = {{0, 5}};
  ParticleSystem* ps = system(s);
  t.step();
  EXPECT_EQ(ps->particleCount(), 5);
  // Deactivating empties the buffer at once, with no step needed. Reactivating starts the cycle
  // from zero, so the burst at time 0 comes again and gives 5, not 10.
  ps->gameObject().setActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject().setActive(true);
  t.step();
  EXPECT_EQ(ps->particleCount(), 5);
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);  // stopping lets particles live out
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnAsSpritesWithTheirColour) {
  ParticleSettings s = quiet();
  s.startColor = Color(0, 1, 0, 1);
  s.size = {0.5f, 0.5f};
  s.speed = {0, 0};
  s.sortingLayer = "Effects";
  s.order = 3;
  ParticleSystem* ps = system(s);
  ps->transform().setPosition({2, 3, 0});
  ps->emit(3);
  RenderQueue queue;
  ps->collect(queue);
  ASSERT_EQ(queue.size(), 3u);
  for (const auto& item : queue.items()) {
    EXPECT_EQ(item.sortingLayer, sortingLayerId("Effects"));
    EXPECT_EQ(item.order, 3);
    EXPECT_EQ(item.color, Color(0, 1, 0, 1));
    // Corners 0 and 2 are opposite, so their midpoint is the sprite's centre however it is turned;
    // corners 0 and 1 share an edge, whose length is the particle size.
    const Vec2 centre = (item.corners[0] + item.corners[2]) * 0.5f;
    EXPECT_EQ(centre, Vec2(2, 3));
    EXPECT_NEAR(Vec2::distance(item.corners[0], item.corners[1]), 0.5f, 1e-4f);
  }
}

TEST(ParticleEffectTest, SampleEffectsLoadWithoutFaults) {
  for (const char* name : {"Sparkle", "Puff", "Hearts", "CoinSplash"}) {
    SCOPED_TRACE(name);
    // A new capture for each effect keeps one effect's errors out of the next one's count.
    LogCapture log;
    auto effect = ParticleEffect::loadAsset(std::string("Showcase/Particles/") + name);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), name);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    // An effect with neither bursts nor a rate would load cleanly yet show nothing when played.
    EXPECT_TRUE(!effect->settings().bursts.empty() || effect->settings().rateOverTime > 0);
  }
}

TEST(ParticleEffectTest, FaultsNameTheirPlace) {
  std::string error;
  // Faults do not stop the load: an effect still comes back, and the error text gathers all of
  // them, each with its path in the JSON. A field that fails to read keeps its default, as the
  // duration check shows.
  auto effect = ParticleEffect::fromJson(
      *parseJson(
          R"({"duration": "long", "shape": "Star", "bursts": [{"count": 1.5}], "speed": [1]})"),
      "Bad", &error);
  ASSERT_NE(effect, nullptr);
  for (const char* part :
       {"$.duration", "$.shape: unknown name \"Star\"", "$.bursts[0].count", "$.speed"}) {
    EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  EXPECT_EQ(effect->settings().duration, ParticleSettings{}.duration);
}

TEST_F(ParticleSystemTest, AnAuthoredEffectProvidesTheSettings) {
  GameObject* go = t.world().createObject("Fx", nullptr, false);
  auto* ps = go->addComponent<ParticleSystem>();
  // Assigned before activation, since switching the object on is what brings the effect's settings
  // into the component. Comparing with the effect itself keeps the test valid when the asset is
  // retuned.
  ps->effect = AssetRef<ParticleEffect>("Showcase/Particles/Puff");
  go->setActive(true);
  ASSERT_NE(ps->effect.get(), nullptr);
  EXPECT_EQ(ps->settings.bursts.size(), ps->effect->settings().bursts.size());
  EXPECT_EQ(ps->settings.duration, ps->effect->settings().duration);
}

}  // namespace
}  // namespace engine
