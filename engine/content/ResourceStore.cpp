/*
 * Finds content files below one root folder and reads them. Resource paths come in without an
 * extension; find() and list() first pass them through normalise(), then use the extension table
 * of the kind to match real files. The order in each table is a priority that both of them follow.
 * File system queries take an error code, so a missing folder or file gives an empty result
 * instead of an exception.
 */
#include "engine/content/ResourceStore.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

// A function-local static is made at its first use, so the override can be set or read at any
// point of start-up.
std::optional<std::filesystem::path>& defaultRootOverride() {
  static std::optional<std::filesystem::path> root;
  return root;
}

std::optional<std::filesystem::path> besideExecutable() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return std::nullopt;
  // SDL allocates the base path, so it is copied into dir before SDL_free() releases it.
  std::filesystem::path dir = std::filesystem::path(base) / "assets";
  SDL_free(base);
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return dir;
  return std::nullopt;
}

constexpr std::string_view kJson[] = {".json"};
// Order matters: with both Coins.svg and Coins.png present, the .svg is used.
constexpr std::string_view kSprite[] = {".svg", ".png"};
constexpr std::string_view kSound[] = {".wav", ".ogg", ".json"};
constexpr std::string_view kText[] = {".txt", ".html", ".htm", ".css",
                                      ".js",  ".json", ".xml", ".csv"};

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path ResourceStore::defaultRoot() {
  if (defaultRootOverride()) return *defaultRootOverride();
  // An environment variable that is set but empty counts as unset, and the search goes on.
  if (const char* env = std::getenv("PONDARO_ASSETS"); env != nullptr && *env != '\0') return env;
  if (auto dir = besideExecutable()) return *dir;
#ifdef PONDARO_SOURCE_ASSETS
  return PONDARO_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

void ResourceStore::setDefaultRoot(std::optional<std::filesystem::path> root) {
  defaultRootOverride() = std::move(root);
}

// Rebuilds the path part by part, dropping empty and "." parts: "Crops//./Big/" becomes
// "Crops/Big". Any ".." is refused, not collapsed, so "A/../B" gives nothing too. An empty path
// gives an empty string, which find() rejects and list() takes as the root.
std::optional<std::string> ResourceStore::normalise(std::string_view path) {
  std::string out;
  size_t i = 0;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return std::nullopt;
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(i, slash - i);
    // At the last part slash equals path.size(), so i moves one past it and the loop ends.
    i = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\\') != std::string_view::npos ||
        part.find(':') != std::string_view::npos || part.find('\0') != std::string_view::npos) {
      return std::nullopt;
    }
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

std::span<const std::string_view> ResourceStore::extensions(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Template:
    case ResourceKind::Definition:
      return kJson;
    case ResourceKind::Sprite:
      return kSprite;
    case ResourceKind::Sound:
      return kSound;
    case ResourceKind::Text:
      return kText;
  }
  return {};
}

std::optional<std::filesystem::path> ResourceStore::find(std::string_view path,
                                                         ResourceKind kind) const {
  const auto clean = normalise(path);
  if (!clean || clean->empty()) return std::nullopt;
  std::error_code ec;
  for (std::string_view ext : extensions(kind)) {
    std::filesystem::path file = root_ / *clean;
    // The extension is appended, not replaced, so a name with a dot in it survives: "v1.2" becomes
    // "v1.2.svg", where replace_extension() would give "v1.svg".
    file += std::string(ext);
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::vector<ResourceEntry> ResourceStore::list(std::string_view folder, ResourceKind kind) const {
  std::vector<ResourceEntry> out;
  const auto clean = normalise(folder);
  if (!clean) return out;
  const std::filesystem::path dir = clean->empty() ? root_ : root_ / *clean;
  const auto exts = extensions(kind);
  // One entry per resource path: the extension listed first wins.
  std::map<std::string, std::pair<size_t, std::filesystem::path>> found;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(dir, ec), end;
  // A folder that cannot be opened leaves ec set and the loop never starts. A failed step ends the
  // walk, and what was found until then is returned.
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path& file = it->path();
    const std::string ext = file.extension().string();
    // The match is exact, so a file ending in ".PNG" is not listed.
    const auto rank = std::find(exts.begin(), exts.end(), ext);
    if (rank == exts.end()) continue;
    std::filesystem::path rel = file.lexically_relative(root_);
    rel.replace_extension();
    const std::string path = rel.generic_string();
    const size_t r = static_cast<size_t>(rank - exts.begin());
    auto [slot, inserted] = found.try_emplace(path, r, file);
    // Directory order is unspecified, so the rank decides: if Coins.png (1) is met before
    // Coins.svg (0), the .svg replaces it; the other way round nothing changes.
    if (!inserted && r < slot->second.first) slot->second = {r, file};
  }
  out.reserve(found.size());
  for (auto& [path, entry] : found) out.push_back({path, entry.second});
  return out;
}

std::string ResourceStore::displayName(const std::filesystem::path& file) const {
  std::filesystem::path rel = file.lexically_relative(root_);
  // A file outside the root has no useful relative path, so it is shown as it was given.
  if (rel.empty() || *rel.begin() == "..") return file.string();
  return rel.generic_string();
}

std::optional<std::string> ResourceStore::readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Streaming an empty file sets the fail bit of text, not of in. Only in.bad() is tested, so an
  // empty file reads as an empty string and not as an error.
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace engine
