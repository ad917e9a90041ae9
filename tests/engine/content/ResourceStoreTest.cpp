/*
 * Checks how a ResourceStore turns extensionless paths into files below its root. Each test writes
 * small files into a temporary content folder and opens a store on it, or on a subfolder of it.
 * Together they cover finding one file for a kind, listing folders, refusing paths that climb out
 * of the root, and choosing the default root. The last test changes process-wide state, the
 * environment and the store's default root, and puts it back by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ContentFolder.h"
#include "engine/content/ResourceStore.h"

using engine::ResourceKind;
using engine::ResourceStore;

namespace content_test {
namespace {

// Keeps only the paths, in the order listed, so that a comparison checks order as well as content.
std::vector<std::string> paths(const std::vector<engine::ResourceEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.path);
  return out;
}

TEST(ResourceStoreTest, FindsAResourceByPathWithoutExtensionForItsKind) {
  ContentFolder c;
  // The contents are not real images or sounds; only the path and the kind matter to the lookup.
  c.write("Prefabs/Crop.json", "{}");
  c.write("Sprites/Coin.png", "png");
  c.write("Sprites/Coin.svg", "<svg/>");
  c.write("Ludex/Web/offline.html", "<html/>");
  c.write("SFX/Pop.wav", "RIFF");
  const ResourceStore store(c.root());
  struct Case {
    std::string_view path;
    ResourceKind kind;
    std::string_view file;  // empty: not found
  };
  // The same path can succeed for one kind and fail for another: Prefabs/Crop is found as a
  // template and as a definition, both of which accept .json, but not as a sprite.
  const Case cases[] = {
      {"Prefabs/Crop", ResourceKind::Template, "Prefabs/Crop.json"},
      {"Prefabs/Crop", ResourceKind::Definition, "Prefabs/Crop.json"},
      {"Prefabs/Crop", ResourceKind::Sprite, ""},
      {"Sprites/Coin", ResourceKind::Sprite, "Sprites/Coin.svg"},  // SVG before PNG
      {"Ludex/Web/offline", ResourceKind::Text, "Ludex/Web/offline.html"},
      {"SFX/Pop", ResourceKind::Sound, "SFX/Pop.wav"},
      {"Prefabs/Crop.json", ResourceKind::Template, ""},  // paths have no extension
      {"Prefabs/Missing", ResourceKind::Template, ""},
      {"Prefabs", ResourceKind::Template, ""},  // a folder is not a resource
  };
  for (const Case& k : cases) {
    const auto file = store.find(k.path, k.kind);
    if (k.file.empty()) {
      EXPECT_FALSE(file) << k.path;
    } else {
      // Asserted because the next line dereferences the result.
      ASSERT_TRUE(file) << k.path;
      EXPECT_EQ(store.displayName(*file), k.file);
    }
  }
}

TEST(ResourceStoreTest, ListsAFolderWithItsSubfoldersInPathOrder) {
  ContentFolder c;
  // Written out of order on purpose. Itemsx shares its first letters with Items and must not turn
  // up in its listing. A.json and a.json differ only in case, so the test needs a file system that
  // keeps them apart.
  for (const char* f : {"Items/Seeds/Carrot.json", "Items/b.json", "Items/A.json", "Items/a.json",
                        "Items/readme.txt", "Itemsx/Other.json", "Crops/Beet.json"}) {
    c.write(f, "{}");
  }
  const ResourceStore store(c.root());
  // The order is by character code over the whole path, with capitals before small letters: A,
  // then S of Seeds, then a and b. Subfolders are therefore mixed in with the files.
  const std::vector<std::string> expected = {"Items/A", "Items/Seeds/Carrot", "Items/a", "Items/b"};
  EXPECT_EQ(paths(store.list("Items", ResourceKind::Definition)), expected);
  EXPECT_EQ(paths(store.list("Items/", ResourceKind::Definition)), expected);
  // As text, both .json and .txt files count, so readme joins the list.
  EXPECT_EQ(paths(store.list("Items", ResourceKind::Text)),
            (std::vector<std::string>{"Items/A", "Items/Seeds/Carrot", "Items/a", "Items/b",
                                      "Items/readme"}));
  EXPECT_EQ(paths(store.list("Crops/", ResourceKind::Definition)),
            std::vector<std::string>{"Crops/Beet"});
  EXPECT_TRUE(store.list("Nothing", ResourceKind::Definition).empty());
  // An empty folder name lists the whole root: seven files were written, and all but readme.txt
  // are definitions.
  EXPECT_EQ(store.list("", ResourceKind::Definition).size(), 6u);
}

TEST(ResourceStoreTest, ListsOneEntryPerResourceWithThePreferredExtension) {
  ContentFolder c;
  c.write("Sprites/Coin.png", "png");
  c.write("Sprites/Coin.svg", "<svg/>");
  const auto entries = ResourceStore(c.root()).list("Sprites", ResourceKind::Sprite);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file.extension(), ".svg");
}

TEST(ResourceStoreTest, RefusesPathsThatLeaveTheRoot) {
  ContentFolder c;
  c.write("inside/file.json", "{}");
  std::filesystem::create_directories(c.root() / "sub");
  // The root is the empty folder sub, while the wanted file really exists beside it. A path that
  // got out would find something, so the checks below cannot pass merely because the file is
  // absent.
  const ResourceStore store(c.root() / "sub");
  for (const char* bad : {"../inside/file", "/inside/file", "a/../../inside/file", "..",
                          "C:/inside/file", "inside\\..\\file"}) {
    EXPECT_FALSE(ResourceStore::normalise(bad)) << bad;
    EXPECT_FALSE(store.find(bad, ResourceKind::Template)) << bad;
    EXPECT_TRUE(store.list(bad, ResourceKind::Template).empty()) << bad;
  }
  EXPECT_EQ(ResourceStore::normalise("Crops/"), "Crops");
  EXPECT_EQ(ResourceStore::normalise("./Items//Coins"), "Items/Coins");
}

TEST(ResourceStoreTest, DefaultRootIsTheGivenFolderElseTheEnvironment) {
  const char* previous = std::getenv("PONDARO_ASSETS");
  // Copied at once, because the setenv call below may invalidate the pointer that getenv returned.
  const std::string saved = previous == nullptr ? "" : previous;
  ::setenv("PONDARO_ASSETS", "/from/environment", 1);
  EXPECT_EQ(ResourceStore::defaultRoot(), std::filesystem::path("/from/environment"));
  ResourceStore::setDefaultRoot(std::filesystem::path("/elsewhere/assets"));
  EXPECT_EQ(ResourceStore::defaultRoot(), std::filesystem::path("/elsewhere/assets"));
  // Clearing the given folder lets the environment variable count again.
  ResourceStore::setDefaultRoot(std::nullopt);
  EXPECT_EQ(ResourceStore::defaultRoot(), std::filesystem::path("/from/environment"));
  ::unsetenv("PONDARO_ASSETS");
  EXPECT_EQ(ResourceStore::defaultRoot().filename(), "assets")
      << "beside the program, else the source tree";
  // Restores the variable only if it was set before; otherwise it stays unset, as it was at the
  // start.
  if (previous != nullptr) ::setenv("PONDARO_ASSETS", saved.c_str(), 1);
}

}  // namespace
}  // namespace content_test
