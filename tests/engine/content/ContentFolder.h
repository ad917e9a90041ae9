#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetLibrary.h"
#include "support/TempFolder.h"

namespace content_test {

// A content folder in a temporary directory whose library is the run's library while it lives.
class ContentFolder {
 public:
  ContentFolder();
  ~ContentFolder();

  const std::filesystem::path& root() const { return folder_.path(); }
  // Writes a file below the root, creating its folders.
  void write(std::string_view relativePath, std::string_view text) const;
  engine::AssetLibrary& library() { return *library_; }
  std::shared_ptr<engine::AssetLibrary> shared() { return library_; }
  // A fresh library on the same folder (as in a new run).
  void reopen();

 private:
  testing_support::TempFolder folder_;
  std::shared_ptr<engine::AssetLibrary> library_;
  std::shared_ptr<engine::AssetLibrary> previous_;
};

}  // namespace content_test
