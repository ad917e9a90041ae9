#include "sdk/core/SigningTemplate.h"

#include "engine/json/Json.h"

namespace ludex {
namespace {

// Stands in for the counter while the body is written; no request body holds it.
constexpr const char* kMark = "\x01ludex-state\x01";

}  // namespace

std::optional<SigningTemplate> SigningTemplate::of(const std::string& json,
                                                   const std::string& appKey,
                                                   const std::string& appSecret) {
  auto body = engine::parseJson(json);
  if (!body || !body->is_object()) return std::nullopt;
  SigningTemplate form;
  auto deviceKey = body->find("device_key");
  if (deviceKey != body->end()) {
    const std::string key = deviceKey->is_string() ? deviceKey->get<std::string>() : "";
    form.keyBefore = appKey + key + appSecret;
  } else {
    form.keyBefore = appKey + appSecret;
  }
  // Replaced in place when present, added as the last member otherwise.
  (*body)["state"] = kMark;
  const std::string text = engine::dumpJson(*body, {.indent = 2});
  const std::string written = engine::dumpJson(engine::Json(kMark));
  const size_t at = text.rfind(written);
  if (at == std::string::npos) return std::nullopt;
  form.before = text.substr(0, at);
  form.after = text.substr(at + written.size());
  return form;
}

}  // namespace ludex
