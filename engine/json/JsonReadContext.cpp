#include "engine/json/JsonReadContext.h"

namespace engine {

void JsonReadContext::fail(std::string_view what) {
  ++faults_;
  // A huge malformed list must not turn into a huge message.
  if (messages_.size() < kKeptFaults) messages_.push_back(path() + ": " + std::string(what));
}

std::string JsonReadContext::errors() const {
  std::string text;
  for (const std::string& message : messages_) {
    if (!text.empty()) text += "; ";
    text += message;
  }
  if (faults_ > messages_.size()) {
    text += "; and " + std::to_string(faults_ - messages_.size()) + " more";
  }
  return text;
}

}  // namespace engine
