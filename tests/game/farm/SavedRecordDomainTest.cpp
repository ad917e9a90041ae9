#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ResourceStore.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"
#include "game/core/IStoreable.h"
#include "game/farm/UnlockAreaControl.h"
#include "game/persistence/StoreDataClass.h"
#include "game/persistence/StoreDataManager.h"
#include "support/TestWorld.h"

namespace pondaro {
void PrintTo(const StoreDataClass& record, std::ostream* out) {
  *out << engine::dumpRecord(record);
}
}  // namespace pondaro

namespace {

using pondaro::IStoreable;
using pondaro::StoreDataClass;

// One hostile record of a saved kind: the kind's own saved record with values replaced or cut.
struct Hostile {
  const char* kind;  // a template of the shipped content, or "UnlockArea" (scene-authored)
  const char* what;
  std::vector<std::pair<size_t, int32_t>> ints;                       // i[index] := value
  std::optional<std::pair<size_t, std::string>> text = std::nullopt;  // s[index] := text
  std::optional<size_t> keepInts = std::nullopt;                      // i cut to this length
};

void PrintTo(const Hostile& h, std::ostream* out) { *out << h.kind << ": " << h.what; }

// Every saved kind of the farm loaded from records on the shipped content, as the farm file's
// holders restore them: created from the template, then given the record.
class SavedRecordDomainTest : public ::testing::TestWithParam<Hostile> {
 protected:
  SavedRecordDomainTest()
      : root_(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets"),
        library_(std::make_shared<engine::AssetLibrary>(engine::ResourceStore(root_))),
        previous_(engine::AssetLibrary::setCurrent(library_)) {
    engine::ResourceStore::setDefaultRoot(root_);
  }
  ~SavedRecordDomainTest() override {
    engine::ResourceStore::setDefaultRoot(std::nullopt);
    engine::AssetLibrary::setCurrent(previous_);
  }

  // A fresh object of the kind, given `record` (none: as a template creates it). No frame runs, so
  // that what moves by itself (a bouncing drop, a walking duck) is where the record put it.
  IStoreable& Load(const std::string& kind, const std::optional<StoreDataClass>& record) {
    engine::seedRandom(7);
    IStoreable* saved = nullptr;
    if (kind == "UnlockArea") {
      saved = tw.world().createObject("Area")->addComponent<pondaro::UnlockAreaControl>();
    } else {
      engine::GameObject* original = library_->templateObject("Prefabs/" + kind);
      EXPECT_NE(original, nullptr) << kind;
      if (original == nullptr) throw std::runtime_error("no template " + kind);
      auto all = tw.world().instantiate(*original)->getComponentsInChildren<IStoreable>(true);
      EXPECT_FALSE(all.empty()) << kind;
      saved = all.front();
    }
    if (record) saved->SetData(*record);
    return *saved;
  }

  // The record of an object loaded from what a fresh one saves: every value lies in its domain,
  // and loading it again gives it back.
  StoreDataClass Own(const std::string& kind) {
    return Load(kind, Load(kind, std::nullopt).ReturnData()).ReturnData();
  }

  // A record as the farm file's reader passes it on.
  static StoreDataClass ThroughFile(const StoreDataClass& record) {
    const std::string text = R"({"datas":[)" + engine::dumpRecord(record) + "]}";
    auto document = pondaro::StoreDataManager::ParseDocument(text);
    EXPECT_TRUE(document && document->datas.size() == 1) << text;
    return document && !document->datas.empty() ? document->datas[0] : StoreDataClass{};
  }

  int Warnings() {
    int n = 0;
    for (const engine::LogLine& line : tw.log().lines()) {
      n += line.text.rfind("saved ", 0) == 0 &&
           line.text.find("default is used") != std::string::npos;
    }
    return n;
  }

  std::filesystem::path root_;
  std::shared_ptr<engine::AssetLibrary> library_;
  std::shared_ptr<engine::AssetLibrary> previous_;
  testing_support::TestWorld tw;
};

// A value outside its domain, or a record too short, gives the kind's default (what a record
// without values gives) with one log line; the unchanged record loads as it is, silently.
TEST_P(SavedRecordDomainTest, AValueOutsideItsDomainGivesTheDefaultWithOneLogLine) {
  const Hostile& h = GetParam();
  const StoreDataClass own = Own(h.kind);
  StoreDataClass record = own;
  for (const auto& [index, value] : h.ints) {
    ASSERT_LT(index, record.i.size()) << engine::dumpRecord(own);
    record.i[index] = value;
  }
  if (h.text) {
    ASSERT_LT(h.text->first, record.s.size()) << engine::dumpRecord(own);
    record.s[h.text->first] = h.text->second;
  }
  if (h.keepInts) record.i.resize(*h.keepInts);

  EXPECT_EQ(Load(h.kind, ThroughFile(own)).ReturnData(), own) << engine::dumpRecord(own);
  EXPECT_EQ(Warnings(), 0) << "its own record is in its domain";

  StoreDataClass empty;
  empty.s = own.s;
  const StoreDataClass fallback = Load(h.kind, empty).ReturnData();
  ASSERT_EQ(Warnings(), 1);

  const StoreDataClass loaded = Load(h.kind, ThroughFile(record)).ReturnData();
  EXPECT_EQ(loaded, fallback) << engine::dumpRecord(record) << "\nloaded as "
                              << engine::dumpRecord(loaded);
  EXPECT_EQ(Warnings(), 2) << engine::dumpRecord(record);
}

constexpr int32_t kFar = INT32_MAX;
constexpr int32_t kFarBack = INT32_MIN;

INSTANTIATE_TEST_SUITE_P(
    Kinds, SavedRecordDomainTest,
    ::testing::Values(
        // [prefabId, state, cropId, growth, x, y]
        Hostile{"Crop", "state 99", {{1, 99}}}, Hostile{"Crop", "state -7", {{1, -7}}},
        Hostile{"Crop", "crop id", {{1, 4}, {2, kFar}}},
        Hostile{"Crop", "growth past the last stage", {{1, 4}, {2, 1}, {3, 99}}},
        Hostile{"Crop", "x", {{4, kFar}}}, Hostile{"Crop", "y", {{5, kFarBack}}},
        Hostile{"Crop", "too short", {}, std::nullopt, 5},
        // [item, x, y]
        Hostile{"DropItem", "item", {{0, -1}}}, Hostile{"DropItem", "x", {{1, kFar}}},
        Hostile{"DropItem", "too short", {}, std::nullopt, 2},
        // [config, maxLife, maxGrowth, x, y, ...]
        Hostile{"Duck", "x", {{3, kFar}}}, Hostile{"Duck", "y", {{4, kFarBack}}},
        Hostile{"Duck", "too short", {}, std::nullopt, 5},
        // [0, minute, x * 10, y * 10]; s: name, what hatches, due moment
        Hostile{"Placeables/Egg", "x", {{2, kFar}}},
        Hostile{"Placeables/Egg", "due", {}, std::make_pair(size_t{2}, std::string("soon"))},
        Hostile{"Placeables/Egg", "due", {}, std::make_pair(size_t{2}, std::string("-5"))},
        Hostile{"Placeables/Egg", "too short", {}, std::nullopt, 3},
        // [flip, x, y, value]
        Hostile{"Placeables/Bench", "flip", {{0, 5}}},
        Hostile{"Placeables/Bench", "x", {{1, kFar}}},
        Hostile{"Placeables/Bench", "value", {{3, -1}}},
        Hostile{"Placeables/Bench", "too short", {}, std::nullopt, 3},
        Hostile{"Placeables/FoodPlate", "y", {{2, kFarBack}}},
        // [value, x, y, fence x, fence y]
        Hostile{"Placeables/Fence", "value", {{0, -1}}},
        Hostile{"Placeables/Fence", "fence x", {{3, kFar}}},
        // [value, x, y, amount, direction, flip]
        Hostile{"Placeables/PoopBox", "direction", {{4, 9}}},
        Hostile{"Placeables/Sprinkler", "amount", {{3, -5}}},
        Hostile{"Placeables/Sprinkler", "flip", {{5, 2}}},
        // [value, x, y, amount, seed, direction, flip]
        Hostile{"Placeables/SeedBag", "direction", {{5, -1}}},
        Hostile{"Placeables/SeedBag", "y", {{2, kFarBack}}},
        // [flip, x, y, value, bin]
        Hostile{"Economy/Bin", "x", {{1, kFar}}},
        // [flip, x, y, level, repair wait, value]
        Hostile{"Economy/FarmHouse", "level", {{3, 99}}},
        Hostile{"Economy/FarmHouse", "flip", {{0, 3}}},
        // [hit points, x, y]
        Hostile{"Economy/Rock", "hit points", {{0, 1000}}},
        Hostile{"Economy/Rock", "hit points", {{0, -1}}},
        Hostile{"Economy/Stump", "y", {{2, kFar}}},
        // [price]: -1 once open
        Hostile{"UnlockArea", "price", {{0, -2}}}, Hostile{"UnlockArea", "price", {{0, kFar}}},
        Hostile{"UnlockArea", "too short", {}, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<Hostile>& info) {
      return "Row" + std::to_string(info.index);
    });

// A value of the wrong kind is not a record at all: the farm file's reader refuses the document,
// so that no object is given a part of it (the file is kept aside by its reader).
TEST(SavedRecordKinds, AValueOfTheWrongKindRefusesTheDocument) {
  const char* documents[] = {
      R"({"datas":[{"i":[0,3,"0",0,100,100],"f":[],"s":["Crop"]}]})",
      R"({"datas":[{"i":[0,3,0,0,1e12,100],"f":[],"s":["Crop"]}]})",
      R"({"datas":[{"i":[0,3,0,0,1.5,100],"f":[],"s":["Crop"]}]})",
      R"({"datas":[{"i":[1,2,3],"f":["x"],"s":["DropItem"]}]})",
      R"({"datas":[{"i":[1,2,3],"f":[],"s":[7]}]})",
      R"({"datas":[{"i":{"0":1},"f":[],"s":["DropItem"]}]})",
      R"({"datas":{"i":[1]}})",
  };
  for (const char* text : documents) {
    std::string fault;
    EXPECT_FALSE(pondaro::StoreDataManager::ParseDocument(text, &fault)) << text;
    EXPECT_FALSE(fault.empty()) << text;
  }
}

}  // namespace
