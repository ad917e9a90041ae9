/*
 * Checks sound playback from the mixer up to the component, and the readers for sound files.
 * VoiceMixer is tested on rendered samples, while AudioSource plays into a RecordingAudioOutput
 * that notes each play and ends voices as the test world's time passes. WAV and Ogg inputs are
 * built byte by byte in memory. The default content root and the current audio output are
 * process-wide, so the tests that set them also clear them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/content/ResourceStore.h"
#include "engine/util/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// A mono clip holding the same value in every frame.
std::shared_ptr<AudioClip> constant(float value, int frames, int rate = 1000) {
  // At the default rate of 1000 a frame lasts one millisecond, so 500 frames are half a second.
  // With one value throughout, an output sample shows the gain directly, and 0 frames give an
  // empty clip.
  AudioBuffer b;
  b.sampleRate = rate;
  b.samples.assign(static_cast<size_t>(frames), value);
  return AudioClip::fromBuffer(std::move(b), "Const");
}

TEST(VoiceMixerTest, VolumeGroupsAndPitchShapeTheMix) {
  auto master = std::make_shared<AudioMixerGroup>("Master", 0.5f);
  auto sfx = std::make_shared<AudioMixerGroup>("SFX", 0.5f, master);
  struct Case {
    const char* name;
    VoiceSettings settings;
    float level;
    int soundingFrames;
  };
  // Every case plays 100 frames of 0.5. The level is that value times the voice volume and each
  // group on the way up: through SFX and Master it is 0.5 * 0.5 * 0.5 = 0.125. Pitch 2 uses two
  // clip frames per output frame, so the sound lasts 50 frames.
  const std::vector<Case> cases = {
      {"plain", {1, 1, false, nullptr}, 0.5f, 100},
      {"half volume", {0.5f, 1, false, nullptr}, 0.25f, 100},
      {"through two groups", {1, 1, false, sfx}, 0.125f, 100},
      {"double pitch ends in half the time", {1, 2, false, nullptr}, 0.5f, 50},
      {"looping goes on", {1, 1, true, nullptr}, 0.5f, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VoiceMixer mixer;
    const int voice = mixer.start(constant(0.5f, 100), c.settings);
    // Room for 300 frames of two interleaved channels. Output and clip share the rate of 1000, so
    // at pitch 1 one output frame uses one clip frame.
    std::vector<float> out(300 * 2);
    mixer.render(out.data(), 300, 2, 1000);
    int sounding = 0;
    for (int f = 0; f < 300; ++f) {
      EXPECT_FLOAT_EQ(out[f * 2], out[f * 2 + 1]);  // mono reaches both sides
      if (out[f * 2] != 0) {
        ++sounding;
        EXPECT_NEAR(out[f * 2], c.level, 1e-6f);
      }
    }
    EXPECT_EQ(sounding, c.soundingFrames);
    // Rendering went past the end of the clip, so only the looping voice may still be playing.
    EXPECT_EQ(mixer.playing(voice), c.settings.loop);
  }
}

TEST(VoiceMixerTest, ChangesReachAPlayingVoiceAndTheMixIsLimited) {
  VoiceMixer mixer;
  auto group = std::make_shared<AudioMixerGroup>("Music");
  const int a = mixer.start(constant(0.8f, 1000), {1, 1, false, group});
  mixer.start(constant(0.8f, 1000), {1, 1, false, nullptr});
  std::vector<float> out(10);
  mixer.render(out.data(), 10, 1, 1000);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.6 is limited
  // Voice a now gives 0.8 * 0.25 * 0.5 = 0.1, so the sum is 0.9. That lies below the limit, where
  // a wrong gain would show.
  mixer.setVolume(a, 0.25f);
  group->setVolume(0.5f);
  mixer.render(out.data(), 10, 1, 1000);
  EXPECT_NEAR(out[0], 0.8f + 0.8f * 0.25f * 0.5f, 1e-6f);
  // Only voice a belongs to the group, so the other voice's 0.8 remains.
  group->setMuted(true);
  mixer.render(out.data(), 10, 1, 1000);
  EXPECT_NEAR(out[0], 0.8f, 1e-6f);
  const double before = mixer.position(a);
  mixer.setPitch(a, 3);
  // Moves the voices on without rendering: 0.1 s at pitch 3 covers 0.3 s of the clip.
  mixer.advance(0.1);
  EXPECT_NEAR(mixer.position(a) - before, 0.3, 1e-9);
  mixer.stop(a);
  EXPECT_FALSE(mixer.playing(a));
  // The second voice has used only 0.13 s of its one second, so it is the one left.
  EXPECT_EQ(mixer.count(), 1);
}

// The recorder is made the current output before a test creates its source, and is taken away
// again afterwards so that no later test plays into it.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioOutput::setCurrent(recording); }
  void TearDown() override { AudioOutput::setCurrent(nullptr); }
  AudioSource* source(std::shared_ptr<AudioClip> clip) {
    auto* s = t.world().createObject("Player")->addComponent<AudioSource>();
    // The clip is handed over directly, and the path is only a label for the reference.
    s->clip = AssetRef<AudioClip>(std::move(clip), "Tests/Clip");
    return s;
  }
  testing_support::TestWorld t;
  std::shared_ptr<RecordingAudioOutput> recording = std::make_shared<RecordingAudioOutput>();
};

TEST_F(AudioSourceTest, PlaysAreRecordedAndEndWithTheirClip) {
  auto clip = constant(0.1f, 500);  // half a second
  AudioSource* s = source(clip);
  s->outputGroup = AssetRef<AudioMixerGroup>(std::make_shared<AudioMixerGroup>("SFX"), "Tests/SFX");
  s->volume = 0.7f;
  s->pitch = 1.5f;
  s->play();
  ASSERT_EQ(recording->played().size(), 1u);
  const PlayedSound& p = recording->played()[0];
  EXPECT_EQ(p.clip, "Const");
  EXPECT_FLOAT_EQ(p.volume, 0.7f);
  EXPECT_FLOAT_EQ(p.pitch, 1.5f);
  EXPECT_FALSE(p.loop);
  EXPECT_EQ(p.group, "SFX");
  EXPECT_TRUE(s->isPlaying());
  // 0.3 s at pitch 1.5 covers 0.45 s, just short of the clip's 0.5 s.
  t.run(0.3f);
  EXPECT_TRUE(s->isPlaying());
  t.run(0.1f);  // 0.4 s at pitch 1.5 is past the clip's half second
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopsOneShotsAndStopping) {
  AudioSource* s = source(constant(0.1f, 100));
  s->loop = true;
  s->play();
  t.run(1.0f);
  EXPECT_TRUE(s->isPlaying());
  s->play();  // restarting replaces the voice
  EXPECT_EQ(recording->voiceCount(), 1);
  // One-shots add voices of their own beside the looping one, so two of them bring the count to 3.
  s->playOneShot(constant(0.1f, 200), 0.5f);
  s->playOneShot(constant(0.1f, 200), 0.5f);
  EXPECT_EQ(recording->voiceCount(), 3);
  EXPECT_FLOAT_EQ(recording->played().back().volume, 0.5f);
  // Stopping ends the one-shots together with the looping voice.
  s->stop();
  EXPECT_EQ(recording->voiceCount(), 0);
  EXPECT_FALSE(s->isPlaying());

  s->loop = false;
  s->playOneShot(constant(0.1f, 200));
  EXPECT_TRUE(s->isPlaying());  // a one-shot alone keeps the player busy
  t.run(0.25f);
  EXPECT_FALSE(s->isPlaying());
  // Two calls of play and three one-shots. They count together because constant() gives every clip
  // the same name.
  EXPECT_EQ(recording->playCount("Const"), 5);
}

TEST_F(AudioSourceTest, PitchChangesReachAPlayingSound) {
  AudioSource* s = source(constant(0.1f, 1000));  // one second
  s->play();
  s->setPitch(2);
  // 0.45 s at pitch 2 covers 0.9 s of the one-second clip, and the further 0.1 s brings it to 1.1
  // s.
  t.run(0.45f);
  EXPECT_TRUE(s->isPlaying());
  t.run(0.1f);
  EXPECT_FALSE(s->isPlaying());

  s->play();
  s->pitch = 4;  // an authored change reaches the voice with the next frame
  // 0.3 s at pitch 4 covers 1.2 s, which leaves room for a first frame at the old pitch. At pitch
  // 2 the sound would have reached only 0.6 s and still be playing.
  t.run(0.3f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndPlayOnAwakeStartsAgain) {
  AudioSource* s = source(constant(0.1f, 1000));
  s->playOnAwake = true;
  s->play();
  s->playOneShot(constant(0.1f, 1000));
  s->gameObject().setActive(false);
  EXPECT_EQ(recording->voiceCount(), 0);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().setActive(true);
  EXPECT_TRUE(s->isPlaying());
  // Only the source's own clip starts again. The one-shot cut off by the switch does not come
  // back, or the count would be 2.
  EXPECT_EQ(recording->voiceCount(), 1);
  t.world().destroy(&s->gameObject());
  t.step();
  EXPECT_EQ(recording->voiceCount(), 0);
}

TEST(AudioClipTest, NullOrEmptyClipsPlayNothing) {
  // The clock stands still at 0, so a voice can't have ended through the passing of time. It must
  // count as finished from the start.
  RecordingAudioOutput out([] { return 0.0; });
  const int voice = out.play(nullptr, {});
  // Even a null clip yields a non-zero voice number, which can be asked about like any other.
  EXPECT_NE(voice, 0);
  EXPECT_FALSE(out.isPlaying(voice));
  EXPECT_FALSE(out.isPlaying(out.play(constant(0, 0), {})));
}

std::string wav(int channels, int rate, const std::vector<int16_t>& samples) {
  // The bytes are copied as they lie in memory, and WAV fields are little-endian, so this helper
  // needs a little-endian machine.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples. The format is plain 16-bit PCM.
  std::string s = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) +
                  u16(static_cast<uint16_t>(channels)) + u32(static_cast<uint32_t>(rate)) +
                  u32(static_cast<uint32_t>(rate * channels * 2)) +
                  u16(static_cast<uint16_t>(channels * 2)) + u16(16) + "data" + u32(data);
  s.append(reinterpret_cast<const char*>(samples.data()), data);
  return s;
}

TEST(AudioClipTest, WaveFilesLoadByResourcePath) {
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "Sounds");
  std::ofstream(folder.path() / "Sounds/Beep.wav", std::ios::binary)
      << wav(2, 8000, {16384, -16384, 0, 32767, -32768, 8192});
  // The outer tags are right but no format or data chunk follows, so the file is recognised and
  // then refused.
  std::ofstream(folder.path() / "Sounds/Broken.wav", std::ios::binary) << "RIFF1234WAVEjunk";
  ResourceStore::setDefaultRoot(folder.path());
  LogCapture log;
  auto clip = AudioClip::loadAsset("Sounds/Beep");
  auto broken = AudioClip::loadAsset("Sounds/Broken");
  auto missing = AudioClip::loadAsset("Sounds/Nothing");
  // Cleared before the first ASSERT, which would leave the test early and keep the root set for
  // later tests.
  ResourceStore::setDefaultRoot(std::nullopt);

  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Beep");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000);
  const auto b = clip->buffer();
  // Six samples over two channels make three frames. Samples are scaled by about 32768: 16384
  // becomes 0.5, and 32767 comes so close to 1 that the tolerance covers it.
  ASSERT_EQ(b->frames(), 3u);
  EXPECT_NEAR(b->at(0, 0), 0.5f, 1e-4f);
  EXPECT_NEAR(b->at(0, 1), -0.5f, 1e-4f);
  EXPECT_NEAR(b->at(1, 1), 1.0f, 1e-4f);
  EXPECT_NEAR(b->at(2, 0), -1.0f, 1e-4f);
  EXPECT_EQ(broken, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(log.contains("Sounds/Broken.wav"));
  EXPECT_TRUE(log.contains("\"Sounds/Nothing\" not found"));
}

// An Ogg page: header, one segment table entry per 255 bytes, then the data.
std::string oggPage(uint64_t granule, uint32_t serial, const std::string& data) {
  // The segment table below has a single entry of one byte, so data must stay shorter than 255
  // bytes. All pages built here do.
  std::string p = "OggS";
  p += '\0';
  p += '\0';
  // The granule position and the serial number are written lowest byte first, as Ogg stores them.
  for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xFF);
  for (int i = 0; i < 4; ++i) p += static_cast<char>((serial >> (8 * i)) & 0xFF);
  p.append(8, '\0');  // sequence and checksum
  p += static_cast<char>(1);
  p += static_cast<char>(data.size());
  return p + data;
}

TEST(OggVorbisInfoTest, LengthFromTheLastPage) {
  // The escape ends after 01 because "v" is not a hexadecimal digit.
  std::string id = "\x01vorbis";
  id.append(4, '\0');
  id += static_cast<char>(2);
  const uint32_t rate = 22050;
  id.append(reinterpret_cast<const char*>(&rate), 4);
  id.append(13, '\0');
  const std::string stream = oggPage(0, 9, id) + oggPage(11025, 9, std::string(40, 'x')) +
                             oggPage(44100, 9, std::string(40, 'y')) +
                             oggPage(999999, 5, std::string(10, 'z'));  // another stream
  const auto info = OggVorbisInfo::read(stream);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->sampleRate, 22050);
  // The last page of stream 9 ends at sample 44100, and 44100 / 22050 = 2 s. Taking the page of
  // stream 5 instead would give about 45 s.
  EXPECT_DOUBLE_EQ(info->length, 2.0);
  auto clip = AudioClip::fromOgg(stream, "Music");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_EQ(clip->buffer(), nullptr);  // decoded only by a device backend

  // The page header takes 28 bytes, so a cut at 30 leaves only two bytes of the identification
  // packet.
  for (const std::string& bad :
       {std::string(), std::string("OggS"), stream.substr(0, 30), std::string("RIFF....WAVE")}) {
    EXPECT_FALSE(OggVorbisInfo::read(bad).has_value());
  }
}

TEST(SdlAudioOutputTest, PlaysOnTheDummyDevice) {
  // The driver must be chosen before the device is opened. The dummy driver needs no sound
  // hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto out = SdlAudioOutput::open();
  if (!out) GTEST_SKIP() << "no SDL audio driver";
  // The voice loops, so it can't run out by itself between the checks and only stop() ends it.
  const int voice = out->play(constant(0.2f, 44100, 44100), {0.5f, 1, true, nullptr});
  EXPECT_TRUE(out->isPlaying(voice));
  EXPECT_EQ(out->voiceCount(), 1);
  out->stop(voice);
  EXPECT_FALSE(out->isPlaying(voice));
  EXPECT_EQ(out->name(), "sdl-mixer");
}

}  // namespace
}  // namespace engine
