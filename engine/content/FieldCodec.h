#pragma once

// Field loading and dumping for component types that declare fields(). The component registry
// attaches a codec to each such type when it is registered, so one declaration in the component
// serves loading, copying (re-targeting references) and the debug dump.

#include "engine/content/FieldRead.h"
#include "engine/content/FieldWrite.h"

namespace engine {

class Component;
struct ComponentType;

struct ComponentCodec {
  // Sets the fields present in `fields` (a JSON object); the others keep their values.
  void (*load)(Component& c, const Json& fields, LoadContext& ctx) = nullptr;
  void (*dump)(const Component& c, Json& out, const DumpContext& ctx) = nullptr;
};

void setFieldCodec(ComponentType& type, const ComponentCodec* codec);
// Null for a type without fields().
const ComponentCodec* fieldCodecOf(const ComponentType& type);

template <class T>
void attachFieldCodec(ComponentType& type) {
  static constexpr ComponentCodec kCodec{[](Component& c, const Json& json, LoadContext& ctx) {
                                           fields::readRecord(json, static_cast<T&>(c), ctx);
                                         },
                                         [](const Component& c, Json& out, const DumpContext& ctx) {
                                           fields::writeRecord(out, static_cast<const T&>(c), ctx);
                                         }};
  setFieldCodec(type, &kCodec);
}

}  // namespace engine
