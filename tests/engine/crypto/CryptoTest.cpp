/*
 * Compares the hashing, encoding and random helpers with published test vectors and with edge
 * cases of their own. Digests and MACs come back as raw bytes in a std::string, so the tests turn
 * them into hex with toHex, or turn the expected hex into bytes with fromHex. Because such strings
 * may hold zero bytes, several inputs are built with an explicit length.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Crypto.h"

namespace engine::crypto {
namespace {

// Reads two digits at a time, so "4a65" becomes the bytes 0x4a 0x65. An odd last digit is dropped,
// and std::stoi throws when a pair does not start with a hex digit.
std::string fromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// expectedHex may be shorter than a full MAC; then only that many leading digits are compared.
struct HmacCase {
  std::string key;
  std::string data;
  std::string expectedHex;
};

// RFC 4231 section 4, test cases 1-7 (case 5 compares the first 128 bits only).
TEST(CryptoTest, HmacSha256MatchesRfc4231) {
  // Longer than the 64-byte block of SHA-256, which makes HMAC hash the key before using it.
  const std::string key131(131, '\xaa');
  const std::vector<HmacCase> cases = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
      {key131, "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {key131,
       "This is a test using a larger than block-size key and a larger than block-size data. "
       "The key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    const std::string mac = toHex(hmacSha256(c.key, c.data));
    // The prefix comparison alone would accept a MAC of the wrong length, so the full 32 bytes, 64
    // digits, are required first.
    ASSERT_EQ(mac.size(), 64u);
    EXPECT_EQ(mac.substr(0, c.expectedHex.size()), c.expectedHex) << c.data;
  }
}

TEST(CryptoTest, HmacOfEmptyKeyAndDataIsWellDefined) {
  EXPECT_EQ(toHex(hmacSha256("", "")),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

// RFC 1321 appendix A.5.
TEST(CryptoTest, Md5MatchesRfc1321) {
  // Lengths matter here: 62 characters leave no room for MD5's padding and length in the first
  // 64-byte block, and 80 characters already need a second block for the data.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(md5Hex(input), expected) << input;
    // md5 gives the 16 raw bytes and md5Hex their text, so both forms are held against the same
    // vector.
    EXPECT_EQ(md5(input), fromHex(expected)) << input;
  }
}

TEST(CryptoTest, Sha256MatchesFips180Examples) {
  EXPECT_EQ(toHex(sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(toHex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(CryptoTest, ToHexWritesEveryByteAsTwoLowerCaseDigits) {
  // The length is passed because the literal starts with a zero byte and would otherwise end
  // there. Bytes from 0x80 up would print wrongly if a signed char were widened with its sign.
  EXPECT_EQ(toHex(std::string("\x00\x01\x7f\x80\xab\xff", 6)), "00017f80abff");
  EXPECT_EQ(toHex(""), "");
}

// RFC 4648 section 10.
TEST(CryptoTest, Base64MatchesRfc4648BothWays) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  // The inputs run through each remainder of length by three: one byte left over gives two padding
  // signs, two give one, none gives none.
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(plain), encoded);
    EXPECT_EQ(base64Decode(encoded), plain) << encoded;
  }
}

TEST(CryptoTest, Base64RoundTripsEveryByteValueWithoutLineBreaks) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  bytes += bytes;  // long enough that a line-wrapping encoder would wrap
  const std::string encoded = base64Encode(bytes);
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  // Each started group of three bytes takes four characters: 512 bytes make 171 groups, so 684
  // characters.
  EXPECT_EQ(encoded.size(), 4 * ((bytes.size() + 2) / 3));
  EXPECT_EQ(base64Decode(encoded), bytes);
}

TEST(CryptoTest, Base64RejectsInvalidText) {
  // The unused-bits cases keep the encoding unique. "f" is "Zg=="; "Zh==" differs only in bits
  // that no byte uses, so accepting it would give two texts for one value.
  const std::vector<std::string> invalid = {
      "Zg",        // missing padding
      "Zg=",       // length not a multiple of 4
      "Z===",      // too much padding
      "Zm9v\n",    // line break
      "Zm 9v",     // space
      "Zm9-",      // URL-safe alphabet is not the standard one
      "Zm9_",      //
      "Zg==Zg==",  // padding in the middle
      "=Zm9",      // padding first
      "Zh==",      // non-zero unused bits
      "Zm9=",      // non-zero unused bits
      std::string("Zm\0v", 4),
      "\xc3\xa9\xc3\xa9",
  };
  for (const auto& text : invalid) {
    // Failure is nullopt, which stays distinct from an empty result that decoded correctly.
    EXPECT_EQ(base64Decode(text), std::nullopt) << text;
  }
}

TEST(CryptoTest, RandomBytesHaveTheAskedLengthAndVary) {
  EXPECT_TRUE(randomBytes(0).empty());
  const std::string a = randomBytes(32);
  const std::string b = randomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  // Two equal draws of 32 random bytes are practically impossible, so a match means a constant or
  // repeated source.
  EXPECT_NE(a, b);
}

TEST(CryptoTest, ConstantTimeEqualsComparesWholeContent) {
  EXPECT_TRUE(constantTimeEquals("", ""));
  EXPECT_TRUE(constantTimeEquals("abc", "abc"));
  EXPECT_FALSE(constantTimeEquals("abc", "abd"));
  EXPECT_FALSE(constantTimeEquals("abc", "ab"));
  // The difference lies behind a zero byte, where a comparison of C strings would already have
  // stopped.
  EXPECT_FALSE(constantTimeEquals(std::string("a\0b", 3), std::string("a\0c", 3)));
}

}  // namespace
}  // namespace engine::crypto
