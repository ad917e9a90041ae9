/*
 * Tests the mapping between C++ records and JSON. A record lists its members once, in a fields
 * method that hands each key and member to a visitor, and the same list serves writing and
 * reading. The record types come first and cover scalars, enums, containers, optionals, nested
 * records and a type with its own conversion functions. The tests then write them, read them back
 * and feed in faulty input, where reading goes on past a fault and gathers messages with their
 * paths.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace records {

// A type that opts in through free functions, as math types do.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// Sits in the namespace of Point so that argument-dependent lookup finds it from the engine's
// templates. A point is written as an array, {5, -6} as [5,-6].
engine::Json toJsonValue(const Point& p) { return engine::Json::array({p.x, p.y}); }

bool fromJsonValue(const engine::Json& json, Point& p) {
  // The array check comes first because the size and element checks make sense only for an array.
  // Nothing is assigned until all of them pass, so a refused value leaves p as it was.
  if (!json.is_array() || json.size() != 2 || !json[0].is_number_integer() ||
      !json[1].is_number_integer()) {
    return false;
  }
  p = {json[0].get<int>(), json[1].get<int>()};
  return true;
}

// Travels as its number, so Crop is written as 7, and a name such as "Tool" is refused when
// reading.
enum class Kind { Seed = 0, Tool = 1, Crop = 7 };

// The order of the calls in fields is the order of keys in the output, so moving a line changes
// the written text.
struct Item {
  int count = 0;
  std::string name;
  Kind kind = Kind::Seed;
  bool operator==(const Item&) const = default;
  template <class V>
  void fields(V& v) {
    v("count", count);
    v("name", name);
    v("kind", kind);
  }
};

struct StoreData {
  std::vector<int> i;
  std::vector<float> f;
  std::vector<std::string> s;
  template <class V>
  void fields(V& v) {
    v("i", i);
    v("f", f);
    v("s", s);
  }
};

// Holds one member of each supported shape. A new member must also be added to fields, or it is
// neither written nor read.
struct Save {
  bool on = false;
  std::int8_t small = 0;
  std::uint32_t big = 0;
  std::int64_t huge = 0;
  float ratio = 0;
  double precise = 0;
  std::string title;
  std::vector<Item> items;
  std::array<int, 3> triple{};
  std::optional<int> maybe;
  std::optional<Item> extra;
  std::vector<std::vector<int>> grid;
  std::vector<bool> flags;
  Point at;
  engine::Json raw;
  bool operator==(const Save&) const = default;
  template <class V>
  void fields(V& v) {
    v("on", on);
    v("small", small);
    v("big", big);
    v("huge", huge);
    v("ratio", ratio);
    v("precise", precise);
    v("title", title);
    v("items", items);
    v("triple", triple);
    v("maybe", maybe);
    v("extra", extra);
    v("grid", grid);
    v("flags", flags);
    v("at", at);
    v("raw", raw);
  }
};

// The starting values differ from those in the accepted case of the range test, so a member that
// was not read would be noticed.
struct Ints {
  std::uint8_t u8 = 1;
  std::int16_t i16 = 1;
  std::uint64_t u64 = 1;
  int i = 1;
  Kind kind = Kind::Seed;
  template <class V>
  void fields(V& v) {
    v("u8", u8);
    v("i16", i16);
    v("u64", u64);
    v("i", i);
    v("kind", kind);
  }
};

// No member keeps its default, so one that gets lost on the way makes the comparison fail. The
// numbers are chosen to be awkward: big does not fit a signed 32-bit integer, huge is close to the
// 64-bit limit, and 0.1f and 1/3 have no exact binary form.
Save fullSave() {
  Save s;
  s.on = true;
  s.small = -128;
  s.big = 4000000000u;
  s.huge = -9000000000000000000;
  s.ratio = 0.1f;
  s.precise = 1.0 / 3.0;
  s.title = "Duck \"Pond\" / 2";
  s.items = {{3, "Carrot", Kind::Crop}, {1, "Hoe", Kind::Tool}};
  s.triple = {1, -2, 3};
  s.maybe = 42;
  s.extra = Item{9, "Egg", Kind::Seed};
  s.grid = {{1, 2}, {}, {3}};
  s.flags = {true, false, true};
  s.at = {5, -6};
  s.raw = {{"free", "form"}};
  return s;
}

}  // namespace records

namespace engine {
namespace {

using records::fullSave;
using records::Ints;
using records::Item;
using records::Kind;
using records::Save;

TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
  records::StoreData data;
  data.i = {1, -2};
  data.f = {2.5f, 0.1f, 3.0f};
  data.s = {"a/b"};
  // A float is written in its short form: 0.1f becomes 0.1 rather than the digits of the widened
  // double, and 3.0f becomes 3.
  EXPECT_EQ(dumpJson(toJson(data)), R"({"i":[1,-2],"f":[2.5,0.1,3],"s":["a/b"]})");
  EXPECT_EQ(dumpRecord(Item{2, "Hoe", Kind::Crop}), R"({"count":2,"name":"Hoe","kind":7})");

  // Empty optionals still get their key, with null as the value.
  Save empty;
  EXPECT_EQ(dumpRecord(empty),
            R"({"on":false,"small":0,"big":0,"huge":0,"ratio":0,"precise":0,"title":"",)"
            R"("items":[],"triple":[0,0,0],"maybe":null,"extra":null,"grid":[],"flags":[],)"
            R"("at":[0,0],"raw":null})");
}

TEST(JsonRecord, RoundTripsThroughText) {
  const Save original = fullSave();
  // The title contains quotes and a slash, so with escapeSlash on, the parser has to undo both
  // kinds of escape.
  const auto parsed = parseJson(dumpJson(toJson(original), {.indent = 2, .escapeSlash = true}));
  ASSERT_TRUE(parsed);
  Save back;
  std::string error;
  EXPECT_TRUE(fromJson(*parsed, back, &error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(back, original);
}

TEST(JsonRecord, MissingKeysKeepDefaultsAndNullEmptiesAnOptional) {
  // Starts from a filled record, since with a default one a kept value could not be told from a
  // reset one.
  Save save = fullSave();
  const Save before = save;
  ASSERT_TRUE(fromJson(*parseJson(R"({"title":"new","maybe":null,"unknown":1})"), save));
  EXPECT_EQ(save.title, "new");
  EXPECT_FALSE(save.maybe);
  // Puts back the two members the input was meant to change, so that one comparison covers all the
  // others.
  save.title = before.title;
  save.maybe = before.maybe;
  EXPECT_EQ(save, before);
}

TEST(JsonRecord, ReportsWrongKindsWithTheirPathAndReadsOn) {
  const auto json = parseJson(R"({
    "on": 1,
    "small": 300,
    "big": -1,
    "ratio": "fast",
    "title": "kept",
    "items": [{"count": 1}, {"count": true}, {"count": 3, "name": 5}, {"count": 2.5}, "x"],
    "triple": [7, 8],
    "maybe": "no",
    "extra": {"count": 4.0, "kind": "Tool"},
    "grid": [[1, "a", 3]],
    "at": [1],
    "huge": 4.0
  })");
  ASSERT_TRUE(json);
  Save save;
  // Set beforehand to values other than the defaults, which shows that a faulty entry leaves the
  // member alone instead of clearing it.
  save.on = true;
  save.maybe = 5;
  std::string error;
  EXPECT_FALSE(fromJson(*json, save, &error));

  const char* faults[] = {
      "$.on: expected true or false, found number",
      "$.small: 300 is out of range",
      "$.big: -1 is out of range",
      "$.ratio: expected a number, found string",
      "$.items[1].count: expected a whole number, found boolean",
      "$.items[2].name: expected a text, found number",
      "$.items[3].count: expected a whole number, found number 2.5",
      "$.items[4]: expected an object, found string",
      "$.triple: expected 3 elements, found 2",
      "$.maybe: expected a whole number, found string",
      "$.extra.kind: expected a whole number, found string",
      "$.grid[0][1]: expected a whole number, found string",
      "$.at: unexpected array [1]",
  };
  for (const char* fault : faults) EXPECT_NE(error.find(fault), std::string::npos) << fault;

  // Faulty values are skipped, everything else is read.
  EXPECT_TRUE(save.on);
  EXPECT_EQ(save.small, 0);
  EXPECT_EQ(save.title, "kept");
  // 4.0 counts as a whole number because nothing is lost; 2.5 above is refused.
  EXPECT_EQ(save.huge, 4);
  // Faulty elements keep their place, so later ones do not move up: the text "x" leaves a default
  // Item at index 4.
  ASSERT_EQ(save.items.size(), 5u);
  EXPECT_EQ(save.items[0].count, 1);
  EXPECT_EQ(save.items[1].count, 0);
  EXPECT_EQ(save.items[2].count, 3);
  EXPECT_EQ(save.items[2].name, "");
  EXPECT_EQ(save.items[4], Item{});
  // A wrong length is reported, yet the two numbers present are still read and the third keeps its
  // default.
  EXPECT_EQ(save.triple, (std::array<int, 3>{7, 8, 0}));
  EXPECT_EQ(save.maybe, 5);
  ASSERT_TRUE(save.extra);
  EXPECT_EQ(save.extra->count, 4);
  // The text in the middle leaves a 0, which keeps the 3 at its index.
  EXPECT_EQ(save.grid, (std::vector<std::vector<int>>{{1, 0, 3}}));
  EXPECT_EQ(save.at, records::Point{});
}

TEST(JsonRecord, ChecksTheRangeOfEveryIntegerType) {
  struct Case {
    const char* json;
    bool ok;
  };
  // The first case sits on the limits. Most of the others are one step outside, such as 256 for an
  // 8-bit type; 1e30 is a number no integer member can hold.
  const Case cases[] = {
      {R"({"u8":255,"i16":-32768,"u64":18446744073709551615,"i":-2147483648,"kind":1})", true},
      {R"({"u8":256})", false},
      {R"({"u8":-1})", false},
      {R"({"i16":32768})", false},
      {R"({"u64":-1})", false},
      {R"({"i":2147483648})", false},
      {R"({"i":1e30})", false},
      {R"({"kind":2147483648})", false},
  };
  for (const Case& c : cases) {
    Ints ints;
    std::string error;
    EXPECT_EQ(fromJson(*parseJson(c.json), ints, &error), c.ok) << c.json << " " << error;
  }
  Ints edge;
  ASSERT_TRUE(fromJson(*parseJson(cases[0].json), edge));
  EXPECT_EQ(edge.u8, 255);
  EXPECT_EQ(edge.i16, -32768);
  EXPECT_EQ(edge.u64, 18446744073709551615u);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not give
  // an int constant.
  EXPECT_EQ(edge.i, -2147483647 - 1);
  EXPECT_EQ(edge.kind, Kind::Tool);
}

TEST(JsonRecord, ReportsATopLevelValueOfTheWrongKind) {
  Item item{1, "kept", Kind::Tool};
  std::string error;
  EXPECT_FALSE(fromJson(Json::array(), item, &error));
  EXPECT_EQ(error, "$: expected an object, found array");
  EXPECT_EQ(item, (Item{1, "kept", Kind::Tool}));

  std::vector<int> numbers;
  // The top level need not be a record; a plain vector can be read directly.
  EXPECT_TRUE(fromJson(*parseJson("[1,2]"), numbers));
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
}

TEST(JsonRecord, KeepsTheErrorTextShortForManyFaults) {
  std::vector<int> numbers;
  std::string error;
  // There are 23 faulty elements. Messages stop after 20, at index 19, and the remaining three are
  // only counted.
  EXPECT_FALSE(fromJson(Json::array({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
                                     "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w"}),
                        numbers, &error));
  EXPECT_NE(error.find("$[19]: expected"), std::string::npos) << error;
  EXPECT_EQ(error.find("$[20]"), std::string::npos) << error;
  EXPECT_NE(error.find("; and 3 more"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
