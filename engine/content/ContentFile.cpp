/*
 * Turns a file's text into a JSON object and reads its kind. read() hands the text to parse(), and
 * either one reports a failure as a single fault and returns an empty optional, so callers need
 * only test the result.
 */
#include "engine/content/ContentFile.h"

#include "engine/content/ResourceStore.h"

namespace engine {

std::optional<Json> ContentFile::read(const std::filesystem::path& file, LoadContext& ctx) {
  const auto text = ResourceStore::readFile(file);
  if (!text) {
    ctx.fail("cannot be read");
    return std::nullopt;
  }
  return parse(*text, ctx);
}

std::optional<Json> ContentFile::parse(std::string_view text, LoadContext& ctx) {
  std::string error;
  std::optional<Json> doc = parseJson(text, &error);
  if (!doc) {
    ctx.fail("malformed JSON " + error);
    return std::nullopt;
  }
  // An array or a number is valid JSON too, but has no members for kindOf() to look up.
  if (!doc->is_object()) {
    ctx.fail(std::string("expected an object, found ") + doc->type_name());
    return std::nullopt;
  }
  return doc;
}

std::string ContentFile::kindOf(const Json& document) {
  auto it = document.find("kind");
  // A kind that is not a string, such as 5, counts as none, which keeps get() from throwing.
  if (it == document.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

bool ContentFile::expectKind(const Json& document, std::string_view kind, LoadContext& ctx) {
  const std::string found = kindOf(document);
  if (found == kind) return true;
  ctx.atKey("kind", [&] {
    ctx.fail("expected kind \"" + std::string(kind) + "\", found " +
             (found.empty() ? std::string("none") : "\"" + found + "\""));
  });
  return false;
}

}  // namespace engine
