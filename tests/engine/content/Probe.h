/*
 * Declares the components and definitions that the content tests load from JSON. Each type lists
 * its fields once, in a template method that hands a visitor every key together with a reference
 * to the member, so the same list can serve different visitors. Probe also logs its life cycle
 * hooks, and Keeper survives scene reloads, which lets tests follow the order of events and the
 * state that outlives a scene.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Definition.h"
#include "engine/content/EnumNames.h"
#include "engine/content/TextAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace content_test {

enum class Mood { Calm, Busy, Angry };
enum class Code : std::int8_t { Low = -2, High = 100 };  // no names: numbers only

class ProbeDef : public engine::Definition<ProbeDef> {
 public:
  int value = 0;
  std::string label;
  // Refers to the definition's own class, so definitions can be chained.
  engine::AssetRef<ProbeDef> next;
  engine::Ref<engine::GameObject> object;

  template <class V>
  void fields(V& v) {
    v("value", value);
    v("label", label);
    v("next", next);
    v("object", object);
  }
};

class OtherDef : public engine::Definition<OtherDef> {
 public:
  int n = 0;
  template <class V>
  void fields(V& v) {
    v("n", n);
  }
};

// A plain struct, neither component nor definition. Its own field list lets Probe hold it both as
// a single value and in a vector.
struct Entry {
  std::string name;
  int count = 0;
  engine::Ref<engine::GameObject> where;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("count", count);
    v("where", where);
  }
};

// A component with a field of every kind content can set.
class Probe : public engine::Component {
 public:
  int i = 0;
  std::int8_t small = 0;
  std::uint16_t u16 = 0;
  std::int64_t big = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string s;
  Mood mood = Mood::Calm;
  Code code = Code::Low;
  engine::Vec2 v2;
  engine::Vec3 v3;
  engine::Color color;
  std::vector<int> ints;
  std::vector<bool> flags;
  // The braces set both floats to 0; without them they would start out indeterminate.
  std::array<float, 2> pair{};
  std::optional<int> maybe;
  std::vector<std::vector<std::string>> nested;
  Entry single;
  std::vector<Entry> entries;
  engine::AssetRef<ProbeDef> asset;
  std::shared_ptr<ProbeDef> shared;
  std::vector<engine::AssetRef<ProbeDef>> assets;
  engine::AssetRef<engine::TextAsset> note;
  engine::Ref<engine::GameObject> object;
  engine::Ref<Probe> probe;
  std::array<engine::Ref<engine::GameObject>, 2> twoRefs;
  engine::CallList calls;

  // A member can be set from content only if it is passed here. A key that is not in this list,
  // such as "colour", is reported as an unknown field, so a new member needs a line here as well.
  template <class V>
  void fields(V& v) {
    v("i", i);
    v("small", small);
    v("u16", u16);
    v("big", big);
    v("f", f);
    v("d", d);
    v("b", b);
    v("s", s);
    v("mood", mood);
    v("code", code);
    v("v2", v2);
    v("v3", v3);
    v("color", color);
    v("ints", ints);
    v("flags", flags);
    v("pair", pair);
    v("maybe", maybe);
    v("nested", nested);
    v("single", single);
    v("entries", entries);
    v("asset", asset);
    v("shared", shared);
    v("assets", assets);
    v("note", note);
    v("object", object);
    v("probe", probe);
    v("twoRefs", twoRefs);
    v("calls", calls);
  }

  // Adds to i rather than replacing it, so repeated calls can be told apart: from 3, two calls
  // with 2 give 7.
  void bump(int by) { i += by; }
  void rename(const std::string& text) { s = text; }
  void point(engine::GameObject* go) { object = go; }

  // What the life cycle hooks saw, in order, across every probe.
  static std::vector<std::string>& events();

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
};

// Marks its object persistent when created; counts creations in a static that reloads keep.
class Keeper : public engine::Component {
 public:
  // Shared by all keepers and never reset by the class itself, so a test has to zero it before
  // counting.
  static int created;
  int tag = 0;
  template <class V>
  void fields(V& v) {
    v("tag", tag);
  }
  // Asks the world for a scene reload from inside a frame.
  void reload();

 protected:
  void awake() override;
};

}  // namespace content_test

// Stands outside the namespace, hence the qualified type name. The names follow the order of the
// enumerators.
ENGINE_ENUM_NAMES(content_test::Mood, "Calm", "Busy", "Angry");
