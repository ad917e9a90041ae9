#pragma once

#include <optional>
#include <string_view>

namespace ludex_service {

// The five client endpoints under "/api/sdk/1/".
enum class Endpoint { Initialize, Sync, Session, Events, Gifts };

inline constexpr std::string_view kApiPrefix = "/api/sdk/1/";

inline std::optional<Endpoint> endpointFromName(std::string_view name) {
  if (name == "initialize") return Endpoint::Initialize;
  if (name == "sync") return Endpoint::Sync;
  if (name == "session") return Endpoint::Session;
  if (name == "events") return Endpoint::Events;
  if (name == "gifts") return Endpoint::Gifts;
  return std::nullopt;
}

// Bodies of these endpoints name the application; the others are tied to it by their device.
inline bool carriesAppKey(Endpoint endpoint) {
  return endpoint == Endpoint::Initialize || endpoint == Endpoint::Sync ||
         endpoint == Endpoint::Session;
}

}  // namespace ludex_service
