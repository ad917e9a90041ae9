/*
 * Checks how the data folder is chosen and that resolving it also creates it. Each test works
 * inside its own TempFolder, and the first also points HOME and XDG_DATA_HOME there for a scope,
 * so the real home folder stays out of play. The last test sets the folder for the whole process
 * and does not put the earlier one back, so a later test that depends on it must set its own.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/TempFolder.h"

namespace engine {
namespace {

using testing_support::TempFolder;

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied first, because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    // A variable that did not exist before is removed again rather than left behind as an empty
    // string.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // The pointer is kept, not the text, so the name must outlive the object; the callers pass
  // string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, FollowsOverrideThenXdgThenHome) {
  TempFolder temp;
  const std::string xdg = (temp / "xdg").string();
  const std::string home = (temp / "home").string();
  struct Case {
    const char* label;
    std::optional<std::string> xdgValue;
    std::optional<std::filesystem::path> override;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"xdg", xdg, std::nullopt, temp / "xdg" / "pondaro"},
      {"no xdg", std::nullopt, std::nullopt, temp / "home" / ".local/share/pondaro"},
      {"empty xdg", "", std::nullopt, temp / "home" / ".local/share/pondaro"},
      {"relative xdg", "relative/dir", std::nullopt, temp / "home" / ".local/share/pondaro"},
      {"override", xdg, temp / "mine", temp / "mine"},
  };
  for (const Case& c : cases) {
    EnvVar xdgVar("XDG_DATA_HOME", c.xdgValue);
    EnvVar homeVar("HOME", home);
    const std::filesystem::path folder = resolveDataFolder(c.override);
    EXPECT_EQ(folder, c.expected) << c.label;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << c.label;
  }
}

TEST(DataFolder, MakesARelativeOverrideAbsolute) {
  TempFolder temp;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  const std::filesystem::path folder = resolveDataFolder(std::filesystem::path("saves"));
  // The working directory belongs to the whole process, so it goes back before the checks.
  std::filesystem::current_path(previous);
  EXPECT_EQ(folder, temp / "saves");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "saves"));
}

TEST(DataFolder, ProcessWideFolderCanBeSet) {
  TempFolder temp;
  setDataFolder(temp / "data");
  EXPECT_EQ(dataFolder(), temp / "data");
  EXPECT_TRUE(std::filesystem::is_directory(dataFolder()));
}

}  // namespace
}  // namespace engine
