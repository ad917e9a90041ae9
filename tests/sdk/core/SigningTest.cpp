/*
 * Checks how request bodies are signed and how the service can correct the request counter.
 * Signing parses the body, writes the next counter into it as state, and signs the indented text
 * under a key text joined from the app key, the device key, the app secret and that counter. A
 * correction is checked against the state and key text of the request that was sent, so both have
 * to be kept until the answer arrives.
 */
#include <gtest/gtest.h>

#include <climits>

#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

class SigningTest : public ::testing::Test {
 protected:
  // These two values form the beginning and the middle of the key texts expected below.
  void SetUp() override { LudexNetwork::Initialize(nullptr, "app", "sec"); }
  testkit::LudexWorld sdk;  // a fresh cache and queue in a temporary folder
};

TEST_F(SigningTest, SignsTheIndentedBodyWithItsStateUnderTheDeviceKeyText) {
  const auto signedJson =
      LudexNetwork::SignJson(R"({"device_key":"dk1","event_name":"tap","data":null})");
  ASSERT_TRUE(signedJson);
  // The first request after a fresh install uses counter 1.
  EXPECT_EQ(signedJson->state, 1);
  EXPECT_EQ(signedJson->secret, "appdk1sec1");
  EXPECT_EQ(signedJson->json,
            "{\n  \"device_key\": \"dk1\",\n  \"event_name\": \"tap\",\n  \"data\": null,\n"
            "  \"state\": 1\n}");
  EXPECT_EQ(signedJson->signature, "ibMWy7hoUPGq0wHUrzrfMPRkxrBYNLaXPb1KBnvbPUA=");
  EXPECT_EQ(LudexCache::GetState(), 1);
}

// A state already in the body is overwritten where it stands, here 7 by 1, and not added again at
// the end.
TEST_F(SigningTest, BodyWithoutDeviceKeyIsSignedWithoutOneAndKeepsItsStatePlace) {
  const auto signedJson = LudexNetwork::SignJson(R"({"app_key":"app","state":7,"model":"M"})");
  ASSERT_TRUE(signedJson);
  EXPECT_EQ(signedJson->secret, "appsec1");
  EXPECT_EQ(signedJson->json, "{\n  \"app_key\": \"app\",\n  \"state\": 1,\n  \"model\": \"M\"\n}");
  EXPECT_EQ(signedJson->signature, "XgTeQXSZDTeVQkNp2Yx30pOpG1Z7tNqqx2kXy3BlkoM=");
}

// A null device key adds nothing to the key text. The same body signed twice gets counters 1 and 2
// and so two signatures. A body that is not a JSON object yields no result.
TEST_F(SigningTest, NullDeviceKeyCountsAsEmptyAndEveryAttemptUsesANewCounter) {
  const auto first = LudexNetwork::SignJson(R"({"device_key":null})");
  const auto second = LudexNetwork::SignJson(R"({"device_key":null})");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->secret, "appsec1");
  EXPECT_EQ(second->secret, "appsec2");
  EXPECT_NE(first->signature, second->signature);
  EXPECT_FALSE(LudexNetwork::SignJson("[1,2]"));
  EXPECT_FALSE(LudexNetwork::SignJson("not json"));
}

// A lower-case letter is a 0 bit and an upper-case one a 1 bit, highest first, read as two's
// complement: "aBBB" is 0111, or 7, and "ABa" is 110, or -2. More than 64 letters would not fit
// the 64-bit result.
TEST(StateCorrectionTest, DecodesLettersAsBitsExtendedByTheFirst) {
  const std::pair<std::string, std::optional<int64_t>> table[] = {
      {"ab12cd", 0},  // all lower case
      {"12A3", -1},   // one upper-case letter
      {"aB", 1},
      {"Ba", -2},
      {"a9B8c", 2},  // digits are skipped
      {"aBBB", 7},
      {"ABa", -2},
      {"A" + std::string(63, 'a'), INT64_MIN},
      {"a" + std::string(63, 'A'), INT64_MAX},
      {"0123456789", std::nullopt},          // no letter
      {std::string(65, 'a'), std::nullopt},  // more than 64 letters
      {"", std::nullopt},
  };
  for (const auto& [hash, delta] : table) {
    EXPECT_EQ(LudexNetwork::DecodeStateCorrection(hash), delta) << hash;
  }
}

// The letter case carries the delta, so the digest itself is compared without regard to case. The
// delta is subtracted from the state that was sent: 10 - (-3) gives 13.
TEST_F(SigningTest, ValidCorrectionMovesTheCounterAndAForgedOneDoesNot) {
  SignedJson sent;
  sent.state = 10;
  sent.secret = "appdk1sec1";
  engine::LogCapture log;
  // The hex HMAC of "-3" under the key text, its letters spelling -3.
  EXPECT_TRUE(LudexNetwork::VerifyStateCorrection(
      "AD7D3438BDD41E0D4113EDB3094B58591D4489E6F2F07C67A779DB4ACE5Af6F3", sent));
  EXPECT_EQ(LudexCache::GetState(), 13);
  EXPECT_TRUE(log.contains("[LudexNetwork] Corrected state"));

  // The same letters spelling another delta do not match the HMAC of that delta.
  EXPECT_FALSE(LudexNetwork::VerifyStateCorrection(
      "AD7D3438BDD41E0D4113EDB3094B58591D4489E6F2F07C67A779DB4ACE5AF6F3", sent));
  EXPECT_FALSE(LudexNetwork::VerifyStateCorrection("0123456789", sent));
  EXPECT_FALSE(LudexNetwork::VerifyStateCorrection("", sent));
  EXPECT_EQ(LudexCache::GetState(), 13);
  // One warning for each refusal; the accepted correction logs none.
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(log.contains("[LudexNetwork] Invalid correction hash"));

  EXPECT_TRUE(LudexNetwork::VerifyStateCorrection(
      "111ebf34dfbcf3579d83867e52d48dfdaa55957cae26ece571ae4e5e59c0E6bC", sent));
  // The letters end in E, b, C, or 101, so the delta is 5. The result is 10 - 5, counted from the
  // sent state and not from the 13 now in the cache.
  EXPECT_EQ(LudexCache::GetState(), 5);
}

TEST(SigningHelpersTest, HmacIsLowerCaseHexadecimal) {
  EXPECT_EQ(LudexNetwork::ComputeHmacSha256("-3", "appdk1sec1"),
            "ad7d3438bdd41e0d4113edb3094b58591d4489e6f2f07c67a779db4ace5af6f3");
}

}  // namespace
}  // namespace ludex
