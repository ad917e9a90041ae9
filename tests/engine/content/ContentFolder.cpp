/*
 * Puts a library over a temporary folder in place of the current one and restores the former at
 * the end. Folders alive at the same time must therefore end in reverse order.
 */
#include "ContentFolder.h"

#include <fstream>

namespace content_test {

ContentFolder::ContentFolder() {
  library_ = std::make_shared<engine::AssetLibrary>(engine::ResourceStore(folder_.path()));
  previous_ = engine::AssetLibrary::setCurrent(library_);
}

ContentFolder::~ContentFolder() { engine::AssetLibrary::setCurrent(previous_); }

void ContentFolder::write(std::string_view relativePath, std::string_view text) const {
  const std::filesystem::path file = folder_.path() / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void ContentFolder::reopen() {
  library_ = std::make_shared<engine::AssetLibrary>(engine::ResourceStore(folder_.path()));
  // previous_ stays untouched, so the destructor still restores the library from before this
  // folder.
  engine::AssetLibrary::setCurrent(library_);
}

}  // namespace content_test
