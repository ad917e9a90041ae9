/*
 * Renders sound definitions written as JSON and measures the resulting samples. definition()
 * parses a text that must be free of faults, SoundSynth::render turns it into an AudioBuffer, and
 * the helpers read pitch from zero crossings and loudness from peaks. Faulty definitions go
 * through their own AssetReader, so that its messages can be examined. The last test loads the
 * sample sounds by resource path instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AssetReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/util/LogCapture.h"

namespace engine {
namespace {

SoundDefinition definition(const std::string& json) {
  AssetReader reader("test.json");
  // The parse result is dereferenced unchecked, so the text must be well-formed JSON. Faults in
  // its content fail the test here but still return a definition.
  SoundDefinition d = SoundDefinition::fromJson(*parseJson(json), reader);
  EXPECT_TRUE(reader.context().ok()) << reader.context().errors();
  return d;
}

// Sign changes from below to above zero in [from, to) seconds.
int upwardCrossings(const AudioBuffer& b, float from, float to) {
  const size_t first = static_cast<size_t>(from * b.sampleRate);
  const size_t last = std::min(b.frames(), static_cast<size_t>(to * b.sampleRate));
  int n = 0;
  // Starts one sample late because each sample is compared with the one before it, which must lie
  // in the window too.
  for (size_t i = first + 1; i < last; ++i) {
    if (b.at(i - 1) < 0 && b.at(i) >= 0) ++n;
  }
  return n;
}

float peak(const AudioBuffer& b, float from, float to) {
  // Stays 0 when the window lies beyond the end of the buffer.
  float p = 0;
  const size_t last = std::min(b.frames(), static_cast<size_t>(to * b.sampleRate));
  for (size_t i = static_cast<size_t>(from * b.sampleRate); i < last; ++i) {
    p = std::max(p, std::abs(b.at(i)));
  }
  return p;
}

TEST(SoundSynthTest, LengthFollowsTheDefinitionAndItsLongestVoice) {
  struct Case {
    const char* json;
    float length;
  };
  // The second voice list ends at 0.2 + 0.3 = 0.5 s and outlasts the stated 0.2 s. In the third, a
  // voice starting at 0.05 s without a duration does not lengthen the 0.1 s sound.
  const std::vector<Case> cases = {
      {R"({"sampleRate": 22050, "duration": 0.3, "voices": [{}]})", 0.3f},
      {R"({"duration": 0.2, "voices": [{"start": 0.2, "duration": 0.3}]})", 0.5f},
      {R"({"duration": 0.1, "voices": [{"duration": 0.05}, {"start": 0.05}]})", 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const SoundDefinition d = definition(c.json);
    const AudioBuffer b = SoundSynth::render(d);
    EXPECT_EQ(b.channels, 1);
    // The comparison is exact, so render must cut the product of length and rate to whole frames
    // in the same way.
    EXPECT_EQ(b.frames(), static_cast<size_t>(c.length * static_cast<float>(d.sampleRate)));
    EXPECT_NEAR(b.length(), c.length, 1e-3f);
  }
}

TEST(SoundSynthTest, PitchSweepsShowInTheZeroCrossings) {
  struct Case {
    const char* wave;
    float from, to;
  };
  const std::vector<Case> cases = {{"Sine", 200, 800},
                                   {"Sine", 800, 200},
                                   {"Square", 300, 1200},
                                   {"Triangle", 1000, 250},
                                   {"Saw", 220, 220}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wave) + " " + std::to_string(c.from) + " -> " +
                 std::to_string(c.to));
    // Without attack and release the voice is at full strength in both measured windows.
    const AudioBuffer b = SoundSynth::render(
        definition(std::string(R"({"duration": 1, "voices": [{"wave": ")") + c.wave +
                   R"(", "frequency": )" + std::to_string(c.from) + R"(, "frequencyEnd": )" +
                   std::to_string(c.to) + R"(, "envelope": {"attack": 0, "release": 0}}]})"));
    // The frequency over the first and the last tenth of a second, from the crossings.
    const float early = static_cast<float>(upwardCrossings(b, 0.0f, 0.1f)) * 10;
    const float late = static_cast<float>(upwardCrossings(b, 0.9f, 1.0f)) * 10;
    // The sweep is exponential, and each window is judged by its middle, at 5% and 95% of the
    // second. From 200 to 800 that gives 200 * 4^0.05, about 214, and 200 * 4^0.95, about 746.
    const float expectEarly = c.from * std::pow(c.to / c.from, 0.05f);
    const float expectLate = c.from * std::pow(c.to / c.from, 0.95f);
    // One crossing more or less in a tenth of a second changes the result by 10 Hz, hence the
    // fixed part of the tolerance.
    EXPECT_NEAR(early, expectEarly, expectEarly * 0.08f + 10);
    EXPECT_NEAR(late, expectLate, expectLate * 0.08f + 10);
  }
}

TEST(SoundSynthTest, EnvelopeShapesTheLoudness) {
  // A square wave stays at its full height on either side of zero, so the peak of a short window
  // reads the envelope directly. The attack ends at 0.2 s, the decay at 0.4 s, and the release
  // runs from 0.8 s to the end.
  const AudioBuffer b = SoundSynth::render(definition(R"({"duration": 1, "volume": 0.8,
      "voices": [{"wave": "Square", "frequency": 100,
                  "envelope": {"attack": 0.2, "decay": 0.2, "sustain": 0.5, "release": 0.2}}]})"));
  EXPECT_LT(peak(b, 0.0f, 0.02f), 0.1f * 0.8f);            // rising from silence
  EXPECT_NEAR(peak(b, 0.18f, 0.22f), 0.8f, 0.02f);         // full at the end of the attack
  EXPECT_NEAR(peak(b, 0.45f, 0.75f), 0.5f * 0.8f, 0.02f);  // sustain level
  EXPECT_LT(peak(b, 0.99f, 1.0f), 0.05f);                  // released to silence
  EXPECT_GT(peak(b, 0.85f, 0.9f), peak(b, 0.95f, 1.0f));   // falling during the release
}

TEST(SoundSynthTest, NoiseIsTheSameForTheSameSeedAndBounded) {
  // Volume 3 drives the noise far beyond the range, so the bound checked below depends on the
  // limiting.
  const char* a = R"({"seed": 3, "voices": [{"wave": "Noise", "volume": 3}]})";
  const AudioBuffer one = SoundSynth::render(definition(a));
  const AudioBuffer two = SoundSynth::render(definition(a));
  const AudioBuffer other =
      SoundSynth::render(definition(R"({"seed": 4, "voices": [{"wave": "Noise", "volume": 3}]})"));
  EXPECT_EQ(one.samples, two.samples);
  EXPECT_NE(one.samples, other.samples);
  for (float s : one.samples) ASSERT_LE(std::abs(s), 1.0f);  // loud voices are limited, not wrapped
}

TEST(SoundSynthTest, DefinitionsWithFaultsStillMakeASound) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // The first definition has several faults at once. Only the listed message is looked for, so
  // others may stand beside it.
  const std::vector<Case> cases = {
      {R"({"duration": -1, "sampleRate": 5, "voices": [{"wave": "Harp", "frequency": 1e9}]})",
       "$.voices[0].wave: unknown name \"Harp\""},
      {R"({"wave": "Sine", "frequncy": 300})", "$.frequncy: unknown key"},
      {R"({"voices": [{"envelope": {"attack": "slow"}}]})", "$.voices[0].envelope.attack"},
      {R"({"voices": {"wave": "Sine"}})", "$.voices: expected an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AssetReader reader("bad.json");
    const SoundDefinition d = SoundDefinition::fromJson(*parseJson(c.json), reader);
    EXPECT_NE(reader.context().errors().find(c.fault), std::string::npos)
        << reader.context().errors();
    const AudioBuffer b = SoundSynth::render(d);  // whatever was read still renders
    // The first case asks for a rate of 5, which must have been raised to a usable one.
    EXPECT_GE(b.sampleRate, 8000);
  }
  AssetReader reader("bad.json");
  const AudioBuffer silent = SoundSynth::render(
      SoundDefinition::fromJson(*parseJson(R"({"duration": -1, "voices": []})"), reader));
  // With no voices and a negative duration the length comes out as zero, not as a huge frame
  // count.
  EXPECT_EQ(silent.frames(), 0u);
}

TEST(SoundSynthTest, SampleSoundsLoad) {
  for (const char* name :
       {"Bounce", "Coins", "Pop", "Swosh", "Tap_Good", "Tap_Wrong", "Thump", "Birds"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    auto clip = AudioClip::loadAsset(std::string("Showcase/Sounds/") + name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.02f);
    // A file that loads but holds only silence would pass the length check and fail here.
    EXPECT_GT(peak(*clip->buffer(), 0, clip->length()), 0.1f);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
  }
}

}  // namespace
}  // namespace engine
