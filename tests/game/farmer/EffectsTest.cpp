/*
 * Checks sound playback and particle effects on a few small JSON assets written by the fixture.
 * The constructor installs a recording audio output, writes the clips and effects, then builds and
 * activates one object carrying both managers, so their content is in place when they start. Sound
 * tests call the fixture's player and read the outcome from the recorder or from the audio source
 * behind a clip name. Particle tests reach their manager through its static main pointer and look
 * at the transforms and particle systems it handles.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "game/core/AudioPlayer.h"
#include "game/core/ParticleManager.h"
#include "game/support/GameContent.h"

namespace {

using engine::Vec3;
using pondaro::AudioPlayer;
using pondaro::ParticleManager;

class EffectsTest : public game_test::GameTest {
 protected:
  // The recorder becomes the current output before any component exists, so whatever the player
  // starts is recorded.
  EffectsTest() : audio(std::make_shared<engine::RecordingAudioOutput>()) {
    engine::AudioOutput::setCurrent(audio);
    content.write("SFX/Coins.json", R"({"duration": 0.5, "voices": [{"wave": "Sine"}]})");
    content.write("SFX/Thump.json", R"({"duration": 0.2, "voices": [{"wave": "Sine"}]})");
    content.write("Loops/Birds.json", R"({"duration": 2, "voices": [{"wave": "Noise"}]})");
    // With playOnAwake off and a fixed lifetime of 5 seconds, a playing system or a particle count
    // seen later comes from the call under test.
    for (const char* effect : {"DirtPuff", "Hearts"}) {
      content.write(std::string("Particles/") + effect + ".json",
                    std::string(R"({"kind": "Template", "root": {"name": ")") + effect +
                        R"(", "components": [{"type": "ParticleSystem", "fields": {"settings":
                        {"playOnAwake": false, "maxParticles": 50, "lifetime": [5, 5]}}}]}})");
    }
    // The object is created inactive so that the volume range is already set when the player wakes
    // up on activation.
    engine::GameObject* managers = world().createObject("Managers", nullptr, false);
    player = managers->addComponent<AudioPlayer>();
    player->minVolume = 0.2f;
    player->maxVolume = 0.8f;
    managers->addComponent<ParticleManager>();
    managers->setActive(true);
    tw.step();
  }
  // The current output is global state; clearing it keeps this recorder out of the next test.
  ~EffectsTest() override { engine::AudioOutput::setCurrent(nullptr); }

  std::shared_ptr<engine::RecordingAudioOutput> audio;
  AudioPlayer* player = nullptr;
};

// Two clips come from SFX and one from Loops, which makes three players. Each starts at the upper
// volume bound, 0.8, and the one from Loops is the one that repeats.
TEST_F(EffectsTest, EveryClipOfBothFoldersGetsItsOwnPlayerAtAVolumeInRange) {
  ASSERT_EQ(player->players.size(), 3u);
  for (const char* name : {"Coins", "Thump", "Birds"}) {
    engine::AudioSource* source = player->Player(name);
    ASSERT_NE(source, nullptr) << name;
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
  }
  EXPECT_TRUE(player->Player("Birds")->loop);
  EXPECT_FALSE(player->Player("Coins")->loop);
}

TEST_F(EffectsTest, NamesWithoutAClipAreIgnoredQuietly) {
  engine::LogCapture log;
  player->Play("Moo");
  player->Loop("Moo");
  player->PlayShift("Moo", 1, 2);
  player->PlayerVolume("Moo", 1, 1);
  tw.step();
  EXPECT_TRUE(audio->played().empty());
  EXPECT_EQ(log.count(engine::LogLevel::Error) + log.count(engine::LogLevel::Warning), 0u);
}

// Thump lasts 0.2 s, so it still sounds after one step and is over after a further 0.3 s. Equal
// pitch bounds leave a single possible pitch, which makes the result predictable.
TEST_F(EffectsTest, PlayLayersOneShotsAndAShiftedPlayWaitsForSilence) {
  player->Play("Coins");
  player->Play("Coins");
  EXPECT_EQ(audio->playCount("Coins"), 2);
  player->PlayShift("Thump", 1.5f, 1.5f);
  tw.step();
  EXPECT_FLOAT_EQ(player->Player("Thump")->pitch, 1.5f);
  player->PlayShift("Thump", 0.5f, 0.5f);  // still sounding: not restarted
  EXPECT_EQ(audio->playCount("Thump"), 1);
  EXPECT_FLOAT_EQ(player->Player("Thump")->pitch, 1.5f);
  tw.run(0.3f);
  player->PlayShift("Thump", 0.5f, 0.5f);
  EXPECT_EQ(audio->playCount("Thump"), 2);
}

// With the range 0.2 to 0.8, asking for 1.5 gives 0.8, 0.5 passes unchanged and 0 gives 0.2. The
// pitch is taken as given.
TEST_F(EffectsTest, PlayerVolumeStaysInsideTheRange) {
  struct Case {
    float asked, volume;
  };
  for (const Case& c : {Case{1.5f, 0.8f}, Case{0.5f, 0.5f}, Case{0.0f, 0.2f}}) {
    player->PlayerVolume("Coins", c.asked, 1.25f);
    EXPECT_FLOAT_EQ(player->Player("Coins")->volume, c.volume) << c.asked;
    EXPECT_FLOAT_EQ(player->Player("Coins")->pitch, 1.25f);
  }
}

// Depth depends on the call: ParticleAtPos, and Position followed by Play, turn a z of 0 into 1,
// while Emit keeps it at 0.
TEST_F(EffectsTest, OneInstancePerEffectIsMovedToWhereItIsAskedFor) {
  ParticleManager& effects = *ParticleManager::main;
  engine::ParticleSystem* puff = effects.Effect("DirtPuff");
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->gameObject().name(), "DirtPuff");
  EXPECT_EQ(puff->transform().parent(), &effects.transform());
  effects.ParticleAtPos("DirtPuff", {1, 2, 0});
  effects.ParticleAtPos("DirtPuff", {3, 4, 0});
  EXPECT_EQ(puff->transform().position(), Vec3(3, 4, 1));
  EXPECT_TRUE(puff->isPlaying());
  effects.Position({-2, 5, 0});
  effects.Play("DirtPuff");
  EXPECT_EQ(puff->transform().position(), Vec3(-2, 5, 1));
  effects.PlayParticle("DirtPuff", {0, 0, 0}, {1, 0, 0});  // up along +x: turned a quarter right
  EXPECT_EQ(puff->transform().up(), Vec3(1, 0, 0));
  // No step runs in this test, so the count is exactly what Emit added.
  effects.Emit("DirtPuff", {7, 7, 0}, 6);
  EXPECT_EQ(puff->transform().position(), Vec3(7, 7, 0));
  EXPECT_EQ(puff->particleCount(), 6);
  effects.ParticleAtPos("Glitter", {1, 1, 0});  // unknown: nothing
  EXPECT_EQ(effects.Effect("Glitter"), nullptr);
}

// The copy hangs one unit above the duck, so moving the duck to (8, 5) must carry it to (8, 6).
TEST_F(EffectsTest, ASpawnedEffectIsASeparateCopyThatStaysWithItsParent) {
  engine::GameObject* duck = world().createObject("Duck");
  duck->transform().setPosition({5, 5, 0});
  ParticleManager& effects = *ParticleManager::main;
  effects.SpawnParticle("Hearts", {0, 1, 0}, &duck->transform());
  engine::GameObject* copy = effects.newP.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &effects.Effect("Hearts")->gameObject());
  EXPECT_EQ(copy->name(), "Hearts");
  EXPECT_EQ(copy->transform().parent(), &duck->transform());
  EXPECT_EQ(copy->transform().localPosition(), Vec3(0, 1, 0));
  duck->transform().setPosition({8, 5, 0});
  EXPECT_EQ(copy->transform().position(), Vec3(8, 6, 0));
  EXPECT_TRUE(copy->getComponent<engine::ParticleSystem>()->isPlaying());
}

}  // namespace
