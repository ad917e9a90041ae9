#include "engine/content/FieldCodec.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {
constexpr const char* kExtension = "fields";
}

void setFieldCodec(ComponentType& type, const ComponentCodec* codec) {
  // The codec is a static of the registering code; the handle does not own it.
  type.extensions[kExtension] =
      std::shared_ptr<void>(const_cast<ComponentCodec*>(codec), [](void*) {});
}

const ComponentCodec* fieldCodecOf(const ComponentType& type) {
  auto it = type.extensions.find(kExtension);
  return it == type.extensions.end() ? nullptr
                                     : static_cast<const ComponentCodec*>(it->second.get());
}

}  // namespace engine
