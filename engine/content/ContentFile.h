#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/LoadContext.h"
#include "engine/json/Json.h"

namespace engine {

// A content file's JSON document: an object whose "kind" says what it holds ("Template",
// "Scene", or a definition kind such as "ItemObj").
class ContentFile {
 public:
  static constexpr std::string_view kTemplate = "Template";
  static constexpr std::string_view kScene = "Scene";

  // Reads and parses the file; a missing, unreadable or malformed file is one fault.
  static std::optional<Json> read(const std::filesystem::path& file, LoadContext& ctx);
  static std::optional<Json> parse(std::string_view text, LoadContext& ctx);
  // The "kind" member, or empty when there is none.
  static std::string kindOf(const Json& document);
  // Reports a document whose kind is not the expected one; returns whether it is.
  static bool expectKind(const Json& document, std::string_view kind, LoadContext& ctx);
};

}  // namespace engine
