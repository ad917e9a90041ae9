/*
 * Locates presentation assets in the default resource store and parses their text, logging each
 * failure before returning an empty result. It also wraps a reader function as a content check, so
 * that assets are checked by the code that loads them. No state is kept here; each lookup makes
 * its own ResourceStore.
 */
#include "engine/anim/AssetFiles.h"

#include "engine/anim/AssetReader.h"
#include "engine/content/AssetValidator.h"
#include "engine/util/Log.h"

namespace engine {

std::optional<std::filesystem::path> AssetFiles::find(std::string_view path, ResourceKind kind) {
  return ResourceStore(ResourceStore::defaultRoot()).find(path, kind);
}

std::string AssetFiles::displayName(const std::filesystem::path& file) {
  return ResourceStore(ResourceStore::defaultRoot()).displayName(file);
}

std::optional<Json> AssetFiles::parseFile(const std::filesystem::path& file) {
  const auto text = ResourceStore::readFile(file);
  if (!text) {
    log::error(displayName(file) + ": cannot be read");
    return std::nullopt;
  }
  std::string error;
  auto json = parseJson(*text, &error);
  if (!json) log::error(displayName(file) + ": " + error);
  return json;
}

bool AssetFiles::addCheck(std::string kind, Reader read) {
  // Each document gets a fresh AssetReader, so the returned count covers that document alone. The
  // reader function is moved into the lambda because it must outlive this call.
  addContentCheck(std::move(kind),
                  [read = std::move(read)](const ResourceStore&, const std::string& path,
                                           const Json& document) -> size_t {
                    AssetReader reader(path + ".json");
                    read(document, path, reader);
                    reader.finish();
                    return reader.context().faultCount();
                  });
  return true;
}

std::optional<Json> AssetFiles::loadJson(std::string_view path, std::string_view kind) {
  const auto file = find(path, ResourceKind::Definition);
  if (!file) {
    log::error(std::string(kind) + " \"" + std::string(path) + "\" not found");
    return std::nullopt;
  }
  // parseFile() logs its own failures, so callers need not report an empty result again.
  return parseFile(*file);
}

}  // namespace engine
