#include "engine/anim/AssetFiles.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/util/Log.h"

namespace engine {
namespace {

struct RootState {
  std::mutex mutex;
  std::optional<std::filesystem::path> root;
};

RootState& rootState() {
  static RootState s;
  return s;
}

bool safeRelative(std::string_view path) {
  if (path.empty()) return false;
  const std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

std::filesystem::path AssetFiles::root() {
  RootState& s = rootState();
  std::lock_guard lock(s.mutex);
  if (s.root) return *s.root;
  if (const char* env = std::getenv("PONDARO_ASSETS"); env != nullptr && *env != '\0') return env;
  return "assets";
}

void AssetFiles::setRoot(std::filesystem::path root) {
  RootState& s = rootState();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
}

std::optional<std::filesystem::path> AssetFiles::find(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!safeRelative(path)) return std::nullopt;
  const std::filesystem::path base = root() / std::filesystem::path(path);
  std::error_code ec;
  for (std::string_view ext : extensions) {
    std::filesystem::path file = base;
    file += std::string(ext);
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> AssetFiles::readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

std::optional<Json> AssetFiles::loadJson(std::string_view path, std::string_view kind) {
  const auto file = find(path, {".json"});
  if (!file) {
    log::error(std::string(kind) + " \"" + std::string(path) + "\" not found");
    return std::nullopt;
  }
  const auto text = readText(*file);
  if (!text) {
    log::error(file->string() + ": cannot be read");
    return std::nullopt;
  }
  std::string error;
  auto json = parseJson(*text, &error);
  if (!json) log::error(file->string() + ": " + error);
  return json;
}

}  // namespace engine
