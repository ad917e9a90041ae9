/*
 * Writes the kinds that need more than a plain JSON scalar: vectors, colours, enumerators, object
 * references and call lists. The output mirrors what the readers in FieldRead.cpp accept.
 */
#include "engine/content/FieldWrite.h"

#include "engine/json/Json.h"
#include "engine/scene/CallList.h"

namespace engine::fields {

void writeVec2(Json& out, Vec2 v) { out = Json::array({v.x, v.y}); }

void writeVec3(Json& out, Vec3 v) { out = Json::array({v.x, v.y, v.z}); }

void writeColor(Json& out, Color c) { out = Json::array({c.r, c.g, c.b, c.a}); }

// A value without a name is written as a number: with three names, 1 gives the second name and 5
// gives 5.
void writeEnum(Json& out, std::span<const std::string_view> names, std::int64_t value) {
  if (value >= 0 && static_cast<size_t>(value) < names.size()) {
    out = std::string(names[static_cast<size_t>(value)]);
  } else {
    out = value;
  }
}

// A component is written as the path of its object; readObjectRef() finds the component again from
// the type of the field. A null target fails both casts and becomes null.
void writeObjectRef(Json& out, const Object* target, const DumpContext& ctx) {
  const auto* go = dynamic_cast<const GameObject*>(target);
  if (go == nullptr) {
    if (const auto* c = dynamic_cast<const Component*>(target)) go = &c->gameObject();
  }
  if (go == nullptr) {
    out = nullptr;
  } else {
    out = ctx.pathOf(*go);
  }
}

namespace {

void writeArgument(Json& out, const CallArg& arg, const DumpContext& ctx) {
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>) {
          out = nullptr;
        } else if constexpr (std::is_same_v<A, Ref<Object>>) {
          out = Json::object();
          writeObjectRef(out["object"], a.get(), ctx);
        } else {
          out = a;
        }
      },
      arg);
}

}  // namespace

void writeCalls(Json& out, const CallList& calls, const DumpContext& ctx) {
  out = Json::array();
  for (const CallTarget& call : calls.calls) {
    Json c = Json::object();
    writeObjectRef(c["target"], call.target.get(), ctx);
    c["component"] = call.component;
    c["operation"] = call.operation;
    // An empty argument is omitted, which readCall() accepts because the member is optional.
    if (!std::holds_alternative<std::monostate>(call.argument)) {
      writeArgument(c["argument"], call.argument, ctx);
    }
    out.push_back(std::move(c));
  }
}

}  // namespace engine::fields
