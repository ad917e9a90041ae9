/*
 * Carries the outcome of initialisation and lists its members for the JSON reader and writer.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ludex {

// How initialisation ended, as the settings' listener is told.
struct InitializeEvent {
  std::optional<int32_t> code;
  bool error = false;
  std::optional<std::string> message;
  bool success = false;

  // Leaves code unset; a caller with a code must add it. Error and success are stored as given,
  // not checked against each other.
  static InitializeEvent make(bool error, bool success, std::string message) {
    InitializeEvent e;
    e.error = error;
    e.success = success;
    e.message = std::move(message);
    return e;
  }

  template <class V>
  void fields(V& v) {
    v("code", code);
    v("error", error);
    v("message", message);
    v("success", success);
  }
};

}  // namespace ludex
