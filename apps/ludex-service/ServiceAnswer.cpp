/*
 * Builds the JSON answers: a success merges the given members into the body, a failure carries a
 * code and a message, and internalError is a failure with HTTP status 500 where the others keep
 * 200.
 */
#include "apps/ludex-service/ServiceAnswer.h"

namespace ludex_service {

ServiceAnswer ServiceAnswer::success(engine::Json members) {
  ServiceAnswer answer;
  answer.body["error"] = false;
  for (auto& [key, value] : members.items()) answer.body[key] = std::move(value);
  return answer;
}

ServiceAnswer ServiceAnswer::failure(ErrorCode code, const std::string& message) {
  ServiceAnswer answer;
  answer.body["error"] = true;
  answer.body["code"] = static_cast<int>(code);
  answer.body["message"] = message;
  return answer;
}

ServiceAnswer ServiceAnswer::internalError() {
  ServiceAnswer answer = failure(ErrorCode::Default, "Internal error");
  answer.status = 500;
  return answer;
}

// A missing or non-boolean "error" member counts as no error.
bool ServiceAnswer::isError() const {
  auto it = body.find("error");
  return it != body.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace ludex_service
