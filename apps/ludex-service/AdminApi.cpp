/*
 * Carries out the admin operations on a LudexService and shapes the results as JSON. A gift body
 * is checked member by member before the service is called, while a configuration change is only
 * parsed here and judged by the service. Listings start from one snapshot of the service's
 * records, which a converter per record type turns into JSON. Nothing is kept between calls apart
 * from the reference to the service.
 */
#include "apps/ludex-service/AdminApi.h"

#include "apps/ludex-service/BodyMembers.h"
#include "engine/text/Regex.h"

namespace ludex_service {
namespace {

ServiceAnswer adminError(int status, const std::string& message) {
  return ServiceAnswer{status, {{"error", message}}};
}

// The pattern is compiled once, on the first call, and if that fails no token is accepted. The
// length limit is part of the expression, so an empty text and one of 129 characters are both
// refused.
bool isTokenText(const std::string& token) {
  // Pages hand tokens over inside address anchors, so they stay plain ASCII word characters.
  static const auto pattern = engine::Regex::compile("^[A-Za-z0-9_]{1,128}$");
  return pattern && pattern->isMatch(token);
}

// An absent value is written as an explicit null, so a listed record has the same members whether
// or not the device reported them.
engine::Json orNull(const std::optional<std::string>& text) {
  return text ? engine::Json(*text) : engine::Json(nullptr);
}

engine::Json orNull(const std::optional<double>& number) {
  return number ? engine::Json(*number) : engine::Json(nullptr);
}

engine::Json deviceJson(const ServiceStore::Device& d) {
  return {{"device_key", d.deviceKey},
          {"app_key", d.appKey},
          {"model", orNull(d.model)},
          {"os", orNull(d.os)},
          {"app_name", orNull(d.appName)},
          {"app_version", orNull(d.appVersion)},
          {"language", orNull(d.language)},
          {"country", orNull(d.country)},
          {"setup_age", orNull(d.setupAge)},
          {"setup_country", orNull(d.setupCountry)},
          {"setup_language", orNull(d.setupLanguage)},
          {"state", d.stateHigh},
          {"coins", d.coins}};
}

engine::Json sessionJson(const ServiceStore::Session& s) {
  return {{"session_id", s.id},
          {"device_key", s.deviceKey},
          {"name", orNull(s.name)},
          {"expected_duration", orNull(s.expectedDuration)},
          {"start_timestamp", orNull(s.startTimestamp)},
          {"stop_timestamp", orNull(s.stopTimestamp)},
          {"checkpoints", s.checkpoints},
          {"completed", s.completed()},
          {"duration", orNull(s.duration)},
          {"coins", s.coins}};
}

engine::Json eventJson(const ServiceStore::Event& e) {
  // Event data is stored as serialised text. Parsing it again nests it as JSON instead of a quoted
  // string, and text that does not parse is listed as null, just like an event without data.
  engine::Json data = nullptr;
  if (e.data) data = engine::parseJson(*e.data).value_or(engine::Json(nullptr));
  return {{"id", e.id},
          {"device_key", orNull(e.deviceKey)},
          {"event_name", e.name},
          {"data", std::move(data)}};
}

engine::Json giftJson(const ServiceStore::Gift& g) {
  return {{"gift_token", g.token},
          {"device_key", g.deviceKey},
          {"gift_name", g.name},
          {"redeem_index", g.redeemIndex},
          {"redeemed", g.redeemed}};
}

template <typename Record, typename Convert>
engine::Json listOf(const std::vector<Record>& records, Convert convert) {
  // Starting from an explicit array makes an empty table come out as [] and not as null.
  engine::Json list = engine::Json::array();
  for (const auto& record : records) list.push_back(convert(record));
  return list;
}

// Stops at the first problem and describes it in error. A redeem_index that is left out keeps the
// record's default, and a gift_token that is left out stays empty, which makes grantGift generate
// one.
std::optional<ServiceStore::Gift> readGift(const engine::Json& body, std::string& error) {
  ServiceStore::Gift gift;
  const auto device = BodyMembers::word(body, "device_key");
  const auto name = BodyMembers::word(body, "gift_name");
  if (!device || !name) {
    error = "device_key and gift_name are required texts";
    return std::nullopt;
  }
  gift.deviceKey = *device;
  gift.name = *name;
  // BodyMembers reads a missing member and one of the wrong type alike, so contains() is needed to
  // tell them apart: without redeem_index the default holds, but "redeem_index": "2" or null is an
  // error.
  if (body.contains("redeem_index")) {
    const auto index = BodyMembers::integer(body, "redeem_index");
    if (!index) {
      error = "redeem_index must be an integer";
      return std::nullopt;
    }
    gift.redeemIndex = *index;
  }
  if (body.contains("gift_token")) {
    const auto token = BodyMembers::text(body, "gift_token");
    if (!token || !isTokenText(*token)) {
      error = "gift_token must be 1 to 128 letters, digits or underscores";
      return std::nullopt;
    }
    gift.token = *token;
  }
  return gift;
}

}  // namespace

ServiceAnswer AdminApi::reset() {
  service_.reset();
  return ServiceAnswer{200, {{"reset", true}}};
}

ServiceAnswer AdminApi::gift(const std::string& body) {
  const auto json = engine::parseJson(body);
  if (!json || !json->is_object()) return adminError(400, "body must be a JSON object");
  std::string error;
  auto gift = readGift(*json, error);
  if (!gift) return adminError(400, error);
  // The service takes the gift by reference and may fill in its token, so the answer has to be
  // built from the same object after this call. Otherwise the caller would not learn a generated
  // token.
  switch (service_.grantGift(*gift)) {
    case LudexService::GiftGrant::UnknownDevice:
      return adminError(404, "unknown device");
    case LudexService::GiftGrant::TokenTaken:
      return adminError(409, "gift_token already exists");
    case LudexService::GiftGrant::Granted:
      break;
  }
  return ServiceAnswer{200, giftJson(*gift)};
}

ServiceAnswer AdminApi::config(const std::string& body) {
  const auto json = engine::parseJson(body);
  // Only text that is not JSON is caught here. Any parsed value goes on to configure, whose own
  // message comes back with status 400.
  if (!json) return adminError(400, "body must be a JSON object");
  std::string error;
  if (!service_.configure(*json, error)) return adminError(400, error);
  return ServiceAnswer{200, service_.config().toJson()};
}

ServiceAnswer AdminApi::state() {
  // A single call collects everything under the service's lock, so the configuration and the lists
  // belong to the same moment. Separate calls could let a client request change the store in
  // between.
  const auto records = service_.records();
  return ServiceAnswer{200,
                       {{"config", records.config.toJson()},
                        {"devices", listOf(records.devices, deviceJson)},
                        {"sessions", listOf(records.sessions, sessionJson)},
                        {"events", listOf(records.events, eventJson)},
                        {"gifts", listOf(records.gifts, giftJson)}}};
}

}  // namespace ludex_service
