/*
 * Converts JSON values into vectors, colours, call lists, enumerators, asset paths and object
 * references for the templates in FieldRead.h. The vector and colour readers fill a local copy and
 * assign the output only once the whole value is accepted, so a faulty value leaves the field
 * alone; readCalls() instead drops the faulty calls and keeps the rest. Faults go to the
 * LoadContext, and nested values are read inside atKey() or atIndex() so that each fault carries
 * the JSON path of the value that caused it. Object references also need the context's scope, and
 * definition assets its library.
 */
#include "engine/content/FieldRead.h"

#include <cmath>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ObjectScope.h"
#include "engine/json/Json.h"
#include "engine/scene/CallList.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine::fields {
namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Takes an array of minCount to maxCount numbers; maxCount may be at most 4, the size of the local
// buffer. Only the first v.size() entries of out are written, so [3, 4] read over {0, 0, 1} gives
// {3, 4, 1}.
bool readFloats(const Json& v, size_t minCount, size_t maxCount, float* out,
                std::string_view expected, LoadContext& ctx) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
    wrongKind(v, expected, ctx);
    return false;
  }
  float values[4] = {};
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    double d = 0;
    // readNumber() stands before ok in the condition so that later elements are still read, and
    // their faults reported, after one has failed. 3.4e38 is just under the largest finite float,
    // about 3.4028e38, so a double within it casts without overflow.
    ctx.atIndex(i, [&] { ok = readNumber(v[i], 3.4e38, d, ctx) && ok; });
    values[i] = static_cast<float>(d);
  }
  if (!ok) return false;
  for (size_t i = 0; i < v.size(); ++i) out[i] = values[i];
  return true;
}

// {"x": 1, "y": 2}: the named members present, each a number.
bool readMembers(const Json& v, std::initializer_list<std::string_view> names, size_t required,
                 float* out, LoadContext& ctx) {
  std::vector<std::string_view> declared(names);
  // Callers may pass at most four names.
  float values[4];
  bool ok = true;
  size_t i = 0;
  for (std::string_view name : names) {
    // Starting from the caller's value lets an absent optional member keep it.
    values[i] = out[i];
    const Json* m = node::find(v, name);
    if (m == nullptr) {
      // The first `required` names are mandatory and the rest optional, so the order of names
      // matters: {"r", "g", "b", "a"} with 3 makes only "a" optional.
      if (i < required) {
        ctx.fail("missing member " + inQuotes(name));
        ok = false;
      }
    } else {
      double d = 0;
      ctx.atKey(name, [&] { ok = readNumber(*m, 3.4e38, d, ctx) && ok; });
      values[i] = static_cast<float>(d);
    }
    ++i;
  }
  // An unknown key is reported but does not reject the value: {"x": 1, "y": 2, "w": 3} still
  // yields 1 and 2.
  reportUnknownKeys(v, declared, ctx);
  if (!ok) return false;
  for (size_t k = 0; k < names.size(); ++k) out[k] = values[k];
  return true;
}

// The JSON type alone picks the alternative stored: 3 becomes an int, 3.0 a float, and null the
// empty monostate.
bool readArgument(const Json& v, CallArg& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = std::monostate{};
  } else if (v.is_boolean()) {
    out = v.get<bool>();
  } else if (v.is_number_integer() || v.is_number_unsigned()) {
    std::int64_t i = 0;
    if (!readSigned(v, INT32_MIN, INT32_MAX, i, ctx)) return false;
    out = static_cast<int>(i);
  } else if (v.is_number_float()) {
    double d = 0;
    if (!readNumber(v, 3.4e38, d, ctx)) return false;
    out = static_cast<float>(d);
  } else if (v.is_string()) {
    out = v.get<std::string>();
  } else if (const Json* object = node::find(v, "object")) {
    reportUnknownKeys(v, {"object"}, ctx);
    bool none = false;
    GameObject* go = nullptr;
    ctx.atKey("object", [&] { go = referencedObject(*object, none, ctx); });
    // A null object without `none` is a fault that referencedObject() has already reported; with
    // `none` it is an authored null and is stored as an empty reference.
    if (go == nullptr && !none) return false;
    out = Ref<Object>(go);
  } else {
    wrongKind(v, "a boolean, number, text or {\"object\": path}", ctx);
    return false;
  }
  return true;
}

// The returned pointer refers into `call`, so it is valid only while that JSON lives. An absent
// member is reported at the path of the call, an empty or non-text one at the path of the member.
const std::string* requiredText(const Json& call, std::string_view key, LoadContext& ctx) {
  const Json* m = node::find(call, key);
  if (m == nullptr) {
    ctx.fail("missing member " + inQuotes(key));
    return nullptr;
  }
  const std::string* s = node::text(*m);
  if (s == nullptr || s->empty()) ctx.atKey(key, [&] { wrongKind(*m, "a name", ctx); });
  return s == nullptr || s->empty() ? nullptr : s;
}

// Destroyed components can still be in the list and do not count.
bool hasComponentOfType(const GameObject& go, const ComponentType* type) {
  for (const auto& c : go.components()) {
    if (!c->isDestroyed() && ComponentRegistry::instance().typeOf(*c) == type) return true;
  }
  return false;
}

// Checks as many members as it can before giving up, so that one load reports several faults of a
// call. A null type or target marks a failed check, and `out` is written only after all of them
// have passed.
bool readCall(const Json& v, CallTarget& out, LoadContext& ctx) {
  if (!expectObject(v, ctx)) return false;
  reportUnknownKeys(v, {"target", "component", "operation", "argument"}, ctx);
  const std::string* component = requiredText(v, "component", ctx);
  const std::string* operation = requiredText(v, "operation", ctx);
  GameObject* target = nullptr;
  if (const Json* t = node::find(v, "target")) {
    bool none = false;
    ctx.atKey("target", [&] {
      target = referencedObject(*t, none, ctx);
      // referencedObject() accepts null and "" without a fault, so a call has to reject them
      // itself.
      if (none) ctx.fail("a call needs a target object");
    });
  } else {
    ctx.fail("missing member \"target\"");
  }
  ComponentType* type = nullptr;
  if (component != nullptr) {
    type = ComponentRegistry::instance().find(*component);
    if (type == nullptr)
      ctx.atKey("component", [&] { ctx.fail("unknown component type " + inQuotes(*component)); });
  }
  if (type != nullptr && operation != nullptr && type->operation(*operation) == nullptr) {
    ctx.atKey("operation",
              [&] { ctx.fail(*component + " has no operation " + inQuotes(*operation)); });
    // Clearing the type fails the call and also skips the component check below.
    type = nullptr;
  }
  if (type != nullptr && target != nullptr && !hasComponentOfType(*target, type)) {
    ctx.atKey("target",
              [&] { ctx.fail(inQuotes(target->name()) + " has no " + *component + " component"); });
    target = nullptr;
  }
  CallArg argument;
  bool argumentOk = true;
  if (const Json* a = node::find(v, "argument")) {
    ctx.atKey("argument", [&] { argumentOk = readArgument(*a, argument, ctx); });
  }
  // A non-null type implies a non-null component name, which is why `component` is not tested here
  // before it is dereferenced.
  if (type == nullptr || target == nullptr || operation == nullptr || !argumentOk) return false;
  out.target = target;
  out.component = *component;
  out.operation = *operation;
  out.argument = std::move(argument);
  return true;
}

}  // namespace

bool readVec2(const Json& v, Vec2& out, LoadContext& ctx) {
  float xy[2] = {out.x, out.y};
  const bool ok = v.is_object() ? readMembers(v, {"x", "y"}, 2, xy, ctx)
                                : readFloats(v, 2, 2, xy, "[x, y]", ctx);
  if (ok) out = {xy[0], xy[1]};
  return ok;
}

bool readVec3(const Json& v, Vec3& out, LoadContext& ctx) {
  // Two numbers keep z, so that [x, y] leaves a scale's z at 1.
  float xyz[3] = {out.x, out.y, out.z};
  // In the object form too only x and y are required, and a missing z keeps its value.
  const bool ok = v.is_object() ? readMembers(v, {"x", "y", "z"}, 2, xyz, ctx)
                                : readFloats(v, 2, 3, xyz, "[x, y] or [x, y, z]", ctx);
  if (ok) out = {xyz[0], xyz[1], xyz[2]};
  return ok;
}

bool readColor(const Json& v, Color& out, LoadContext& ctx) {
  // Alpha starts at 1 and not at the field's current value, unlike z in readVec3(): [0.2, 0.4,
  // 0.6] read over a half-transparent colour gives an opaque one.
  float rgba[4] = {out.r, out.g, out.b, 1};
  if (v.is_string()) {
    std::optional<Color> c = Color::fromHex(v.get_ref<const std::string&>());
    if (!c) {
      ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + dumpJson(v));
      return false;
    }
    out = *c;
    return true;
  }
  const bool ok = v.is_object()
                      ? readMembers(v, {"r", "g", "b", "a"}, 3, rgba, ctx)
                      : readFloats(v, 3, 4, rgba, "a colour \"#RRGGBB\" or [r, g, b, a]", ctx);
  if (ok) out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return ok;
}

// A faulty call is left out while the others keep their order, so three calls with a bad second
// one give a list of two and still return true. The old list is replaced as a whole, and stays
// only when the value is not an array.
bool readCalls(const Json& v, CallList& out, LoadContext& ctx) {
  if (!expectArray(v, ctx)) return false;
  CallList result;
  for (size_t i = 0; i < v.size(); ++i) {
    CallTarget call;
    bool ok = false;
    ctx.atIndex(i, [&] { ok = readCall(v[i], call, ctx); });
    if (ok) result.calls.push_back(std::move(call));
  }
  out = std::move(result);
  return true;
}

// A name stands for its index in `names`, so with {"Low", "High"} the text "High" gives 1. The
// comparison is exact, including case.
bool readEnum(const Json& v, std::span<const std::string_view> names, std::int64_t lo,
              std::int64_t hi, std::int64_t& out, LoadContext& ctx) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) {
        out = static_cast<std::int64_t>(i);
        return true;
      }
    }
    std::string known;
    for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    ctx.fail("unknown name " + inQuotes(s) + (known.empty() ? "" : " (one of " + known + ")"));
    return false;
  }
  // Numbers must fit both the underlying type and the name table: three names on an 8-bit unsigned
  // enumeration narrow 0..255 to 0..2. Without names the range of the type applies unchanged.
  if (!names.empty()) hi = std::min<std::int64_t>(hi, static_cast<std::int64_t>(names.size()) - 1);
  if (!names.empty()) lo = std::max<std::int64_t>(lo, 0);
  return readSigned(v, lo, hi, out, ctx);
}

// False covers both "no asset", which is not reported, and a wrong kind, which is. readAssetRef()
// looks at the value again to tell them apart and clears the field only for the former.
bool assetPath(const Json& v, std::string& path, LoadContext& ctx) {
  if (v.is_null()) return false;
  if (!v.is_string()) {
    wrongKind(v, "a resource path", ctx);
    return false;
  }
  path = v.get<std::string>();
  return !path.empty();
}

// Without a library the result is null and no fault is reported. When loading fails, the store is
// asked whether it knows the path, to tell a broken asset from a missing one.
std::shared_ptr<DefinitionAsset> referencedDefinition(const std::string& path, LoadContext& ctx) {
  AssetLibrary* library = ctx.library();
  if (library == nullptr) return nullptr;
  std::shared_ptr<DefinitionAsset> found = library->definition(path);
  if (!found) {
    if (library->store().find(path, ResourceKind::Definition)) {
      ctx.fail("asset " + inQuotes(path) + " could not be loaded");
    } else {
      reportMissingAsset(path, ctx);
    }
  }
  return found;
}

void reportMissingAsset(const std::string& path, LoadContext& ctx) {
  ctx.fail("no asset " + inQuotes(path));
}

void reportWrongDefinition(const DefinitionAsset& found, const std::string& path,
                           LoadContext& ctx) {
  ctx.fail(inQuotes(path) + " is a " + (found.kind().empty() ? "different kind" : found.kind()) +
           ", not the kind this field holds");
}

// Null and "" set `none` and return before the scope is looked at, so an empty reference is
// accepted even where no objects can be resolved. Every other null result has been reported, so
// callers need `none` to interpret a null.
GameObject* referencedObject(const Json& v, bool& none, LoadContext& ctx) {
  none = false;
  if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) {
    none = true;
    return nullptr;
  }
  if (!v.is_string()) {
    wrongKind(v, "an object path", ctx);
    return nullptr;
  }
  const auto& path = v.get_ref<const std::string&>();
  if (ctx.scope() == nullptr) {
    ctx.fail("object references are possible only inside a scene or template (" + inQuotes(path) +
             ")");
    return nullptr;
  }
  GameObject* go = ctx.scope()->resolve(path);
  if (go == nullptr) ctx.fail("no object " + inQuotes(path));
  return go;
}

void reportMissingComponent(const Json& v, const std::type_info& type, LoadContext& ctx) {
  const ComponentType* t = ComponentRegistry::instance().find(type);
  // The type may not be registered, in which case the message falls back to a general word.
  const std::string name = t != nullptr ? t->name : "referenced";
  ctx.fail(dumpJson(v) + " has no " + name + " component");
}

}  // namespace engine::fields
