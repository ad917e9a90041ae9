/*
 * Pins down the text the JSON writer produces, what the parser accepts and how it reports faults,
 * and the tolerant member lookups. One sample document feeds the layout and round-trip tests: it
 * is compared with exact text, with the library's own dump, and with itself after being written
 * and parsed again. Float values get separate tables because their text depends on the value's
 * precision. The tests keep no state between them, and the table loops print a label or the input
 * so that a failure names its row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/json/Json.h"

namespace engine {
namespace {

struct DumpCase {
  const char* label;
  Json value;
  JsonStyle style;
  std::string expected;
};

// Holds scalars, a mixed array, nested containers, and both an empty object and an empty array, so
// the indented form also covers containers that stay on one line. The keys are not in alphabetical
// order, so a writer or parser that sorted them would be noticed.
Json sampleDocument() {
  Json doc = Json::object();
  doc["name"] = "pond";
  doc["size"] = 3;
  doc["tags"] = {true, nullptr, "x"};
  // The outer braces hold one pair that starts with a string, so the library builds an object from
  // them. The list assigned to tags has no such pairs and becomes an array.
  doc["nested"] = {{"deep", Json::array({1, Json::object()})}};
  doc["empty"] = Json::array();
  return doc;
}

TEST(DumpJson, WritesByteExactText) {
  Json ordered = Json::object();
  ordered["z"] = 1;
  ordered["a"] = 2;
  const DumpCase cases[] = {
      {"compact",
       sampleDocument(),
       {},
       R"({"name":"pond","size":3,"tags":[true,null,"x"],"nested":{"deep":[1,{}]},"empty":[]})"},
      {"indented",
       sampleDocument(),
       {.indent = 2},
       "{\n"
       "  \"name\": \"pond\",\n"
       "  \"size\": 3,\n"
       "  \"tags\": [\n"
       "    true,\n"
       "    null,\n"
       "    \"x\"\n"
       "  ],\n"
       "  \"nested\": {\n"
       "    \"deep\": [\n"
       "      1,\n"
       "      {}\n"
       "    ]\n"
       "  },\n"
       "  \"empty\": []\n"
       "}"},
      {"insertion order", ordered, {}, R"({"z":1,"a":2})"},
      {"empty object", Json::object(), {.indent = 2}, "{}"},
      {"slash kept", "http://a/b", {}, R"("http://a/b")"},
      {"slash escaped", "http://a/b", {.escapeSlash = true}, R"("http:\/\/a\/b")"},
      {"slash in key", Json{{"a/b", "//"}}, {.escapeSlash = true}, R"({"a\/b":"\/\/"})"},
      {"escapes", "q\"b\\n\nt\t\x01", {}, R"("q\"b\\n\nt\t\u0001")"},
      {"utf-8 kept", "gr\xC3\xBCn", {}, "\"gr\xC3\xBCn\""},
      {"invalid utf-8 replaced", "a\xFF!", {}, "\"a\xEF\xBF\xBD!\""},
      {"integers",
       Json::array({0, -5, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::uint64_t>::max()}),
       {},
       "[0,-5,-9223372036854775808,18446744073709551615]"},
  };
  for (const DumpCase& c : cases) {
    EXPECT_EQ(dumpJson(c.value, c.style), c.expected) << c.label;
  }
}

// Holds only because the sample has no floats: the library's dump writes 3.0 where dumpJson writes
// 3.
TEST(DumpJson, MatchesNlohmannLayoutWithoutFloats) {
  const Json doc = sampleDocument();
  EXPECT_EQ(dumpJson(doc), doc.dump());
  EXPECT_EQ(dumpJson(doc, {.indent = 2}), doc.dump(2));
  EXPECT_EQ(dumpJson(doc, {.indent = 4}), doc.dump(4));
}

// A value that is exactly a float gets the shortest float text, others the shortest double text:
// 1.0f / 3.0f gives 0.33333334, but 1.0 / 3.0 gives sixteen digits. NaN and the infinities have no
// JSON number form and become null.
TEST(DumpJson, WritesFloatsAsShortestFloatText) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1f, "0.1"},
      {2.5f, "2.5"},
      {3.0f, "3"},
      {-0.25f, "-0.25"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {123456.5f, "123456.5"},
      {1e20f, "1E+20"},
      {1e-7f, "1E-07"},
      {0.0f, "0"},
      {1.0 / 3.0, "0.3333333333333333"},  // not a float: shortest double text
      {0.1, "0.1"},
      {1e300, "1E+300"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dumpJson(Json(c.value)), c.expected) << c.expected;
  }
}

// The tables reach the smallest subnormals, 1e-45f and 5e-324, and the largest finite float.
// Floats are compared after narrowing, since 0.1f is written as 0.1 and parsed as the double 0.1,
// which differs from the widened float but narrows back to it.
TEST(DumpJson, FloatTextReadsBackToTheSameValue) {
  const float floats[] = {0.1f,   1.0f / 3.0f, 1e20f,   3.4028235e38f, 1.17549435e-38f,
                          1e-45f, -7.125f,     65504.0f};
  for (float f : floats) {
    const auto back = parseJson(dumpJson(Json(f)));
    ASSERT_TRUE(back) << f;
    EXPECT_EQ(back->get<float>(), f) << dumpJson(Json(f));
  }
  const double doubles[] = {1.0 / 3.0, 0.1, 1e300, 5e-324, 123456789.123456789};
  for (double d : doubles) {
    const auto back = parseJson(dumpJson(Json(d)));
    ASSERT_TRUE(back) << d;
    EXPECT_EQ(back->get<double>(), d) << dumpJson(Json(d));
  }
}

TEST(ParseJson, ReadsDocumentsAndEscapedSlashes) {
  const auto doc = parseJson(R"({"url":"http:\/\/x\/y","n":[1,2.5,-3]})");
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["url"], "http://x/y");
  EXPECT_EQ((*doc)["n"][1].get<double>(), 2.5);
  // The member n sorts before url, so finding url first shows that parsing keeps the order of the
  // text.
  EXPECT_EQ(doc->begin().key(), "url");

  const Json original = sampleDocument();
  const auto back = parseJson(dumpJson(original, {.indent = 2, .escapeSlash = true}));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, original);
}

TEST(ParseJson, ReportsFaultsWithTheirBytePosition) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // Positions count from 1. A wrong byte is reported where it stands, so the closing brace of
  // {"a":} gives 6. Text that stops too early is reported one past its end, so the four bytes of
  // [1,2 give 5 and empty text gives 1.
  const Case cases[] = {
      {"", "at byte 1: "},           {R"({"a":})", "at byte 6: "},    {"[1,2", "at byte 5: "},
      {"tru", "at byte 4: "},        {R"({"a":1} x)", "at byte 9: "}, {"\"\xFF\"", "at byte 2: "},
      {R"({"a" 1})", "at byte 6: "},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseJson(c.text, &error)) << c.text;
    // Searching backwards from index 0 can match only at index 0, which makes this a prefix test;
    // the wording after the position stays free.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " -> " << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
  EXPECT_FALSE(parseJson("{"));  // no error text asked for
}

TEST(ParseJson, RefusesNestingBeyondTheLimit) {
  const auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
  };
  // The limit is inclusive: exactly kMaxJsonDepth levels still parse.
  EXPECT_TRUE(parseJson(nested(kMaxJsonDepth)));

  // The text opens with nothing but brackets, so the first one over the limit stands at byte
  // kMaxJsonDepth + 1.
  std::string error;
  EXPECT_FALSE(parseJson(nested(100000), &error));
  EXPECT_EQ(error, "at byte " + std::to_string(kMaxJsonDepth + 1) + ": nesting deeper than " +
                       std::to_string(kMaxJsonDepth) + " levels");

  // Brackets inside strings, escaped quotes included, are text.
  const std::string inString = "[\"\\\"" + std::string(1000, '[') + "\"]";
  // A depth count that took the escaped quote for the end of the string would add the 1000
  // brackets after it as nesting.
  EXPECT_TRUE(parseJson(inString));
}

TEST(JsonHelpers, ReadMembersOrFallBack) {
  const Json doc = *parseJson(
      R"({"i":7,"whole":4.0,"half":2.5,"big":3000000000,"neg":-2,"f":0.5,"s":"t","b":true,"n":null})");
  struct IntCase {
    const char* key;
    int expected;
  };
  // The fallback -1 differs from each stored value. 4.0 is accepted because it is whole, while 2.5
  // and 3000000000, which is beyond a 32-bit int, are refused rather than truncated.
  for (const IntCase& c :
       {IntCase{"i", 7}, IntCase{"whole", 4}, IntCase{"neg", -2}, IntCase{"half", -1},
        IntCase{"big", -1}, IntCase{"s", -1}, IntCase{"n", -1}, IntCase{"missing", -1}}) {
    EXPECT_EQ(jsonInt(doc, c.key, -1), c.expected) << c.key;
  }
  EXPECT_EQ(jsonFloat(doc, "f", 9.0f), 0.5f);
  EXPECT_EQ(jsonFloat(doc, "i", 9.0f), 7.0f);
  EXPECT_EQ(jsonFloat(doc, "s", 9.0f), 9.0f);
  // 1e300 is a valid JSON number but beyond the range of float, so the fallback is returned
  // instead of infinity.
  EXPECT_EQ(jsonFloat(*parseJson(R"({"x":1e300})"), "x", 9.0f), 9.0f);
  EXPECT_EQ(jsonString(doc, "s", "fb"), "t");
  EXPECT_EQ(jsonString(doc, "i", "fb"), "fb");
  EXPECT_TRUE(jsonBool(doc, "b", false));
  EXPECT_TRUE(jsonBool(doc, "i", true));
  EXPECT_FALSE(jsonBool(doc, "missing", false));

  // Not an object at all.
  EXPECT_EQ(jsonInt(Json::array({1}), "i", 5), 5);
  EXPECT_EQ(jsonString(Json(), "s", "fb"), "fb");
}

}  // namespace
}  // namespace engine
