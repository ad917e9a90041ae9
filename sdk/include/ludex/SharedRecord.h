#pragma once

#include <memory>

#include "engine/json/JsonRecord.h"

namespace ludex {

// Records that several owners share in memory (a session held by the cache and by a queued
// request) are written as plain JSON values; none is null.
template <class T>
engine::Json toJsonValue(const std::shared_ptr<T>& pointer) {
  return pointer ? engine::toJson(*pointer) : engine::Json(nullptr);
}

template <class T>
bool fromJsonValue(const engine::Json& json, std::shared_ptr<T>& pointer) {
  if (json.is_null()) {
    pointer.reset();
    return true;
  }
  if (!json.is_object()) return false;
  auto fresh = std::make_shared<T>();
  engine::fromJson(json, *fresh);
  pointer = std::move(fresh);
  return true;
}

}  // namespace ludex
