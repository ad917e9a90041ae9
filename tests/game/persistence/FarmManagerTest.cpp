/*
 * Exercises saving, restoring, updating and filling a farm through a small authored scene with one
 * holder per restore kind. The save event writes one document per holder, in the order of
 * objDatas, into a single file. A scene start hands them back in that order, runs the farm update
 * when its stored due time has passed, and fills free points a little later. Tests write content,
 * start the scene, change things, save and restart, and move the clock to cross the 30-minute
 * period or stay within it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "SavedThing.h"
#include "engine/physics/CircleShape.h"
#include "engine/scene/World.h"
#include "engine/time/DateTime.h"
#include "engine/util/Random.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ToolClass.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/StoreObjControl.h"
#include "game/persistence/TimeManager.h"
#include "game/support/GameContent.h"

namespace {

using engine::GameObject;
using game_test::SavedThing;
using pondaro::FarmManager;
using pondaro::GameManager;
using pondaro::StoreObjControl;

// Three holders, one of each restore kind. "Field" starts empty and is where new objects go;
// "Fixed" has a child without a save contract between its saved ones.
constexpr std::string_view kFarmScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
                                      {"type": "GameManager", "fields": {"newMinutes": 30}}]},
  {"name": "FarmManager", "components": [{"type": "FarmManager",
      "fields": {"objDatas": ["Field", "Fixed", "Frozen"], "StoreField": "Field"}}]},
  {"name": "Field", "transform": {"position": [10, 20]},
   "components": [{"type": "StoreObjControl", "fields": {"type": "Spawn"}}]},
  {"name": "Fixed", "components": [{"type": "StoreObjControl", "fields": {"type": "Load"}}],
   "children": [{"name": "Gate", "components": [{"type": "SavedThing", "fields": {"value": 5}}]},
                {"name": "Sign"},
                {"name": "Well", "components": [{"type": "SavedThing", "fields": {"value": 6}}]}]},
  {"name": "Frozen", "components": [{"type": "StoreObjControl", "fields": {"type": "Direct"}}],
   "children": [{"name": "Rock", "components": [{"type": "SavedThing", "fields": {"value": 7}}]}]}
]})";

constexpr std::string_view kBox = R"({"kind": "Template", "root": {"name": "Box",
  "components": [{"type": "SavedThing", "fields": {"value": 1}}]}})";
constexpr std::string_view kWeed = R"({"kind": "Template", "root": {"name": "Weed",
  "components": [{"type": "SavedThing", "fields": {"value": 2}}]}})";

class FarmManagerTest : public game_test::GameTest {
 protected:
  // Only the files are written here; the scene is not loaded yet, so a test can still replace
  // Farm.json or put a save file in place before Start.
  FarmManagerTest() {
    content.write("Scenes/Farm.json", kFarmScene);
    content.write("Prefabs/Box.json", kBox);
    content.write("Prefabs/Weed.json", kWeed);
  }

  // After two frames the start-up and the restore are done, while the fill, which waits half a
  // second, is still to come.
  void Start() {
    LoadScene("Farm");
    tw.step(2);
  }
  GameObject& Holder(const std::string& name) {
    GameObject* go = world().find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  StoreObjControl& Field() { return *Holder("Field").getComponent<StoreObjControl>(); }
  // Lists active children only, in their order under the holder, so that index k can be compared
  // with record k.
  std::vector<GameObject*> Children(const std::string& holder) {
    std::vector<GameObject*> out;
    for (engine::Transform* t : Holder(holder).transform().children()) {
      if (t->gameObject().activeSelf()) out.push_back(&t->gameObject());
    }
    return out;
  }
  SavedThing& Thing(const std::string& path) {
    return *world().find(path)->getComponent<SavedThing>();
  }
  // x and y are world coordinates. The box becomes a child of Field at (10, 20), but its position
  // and its record hold these values and not the offset from the field.
  GameObject* SpawnBox(float x, float y, const std::string& label = "") {
    GameManager& gm = *GameManager::main;
    GameObject* box = gm.SpawnObj(gm.GetSpawn("Box"), &Holder("Field").transform(), {x, y, 0});
    box->getComponent<SavedThing>()->label = label;
    return box;
  }
  void Save() { pondaro::EventManager::main->onSaveData.raise(); }
};

TEST_F(FarmManagerTest, TheFarmFileHoldsOneDocumentPerHolderEachEndedBySlashes) {
  Start();
  // Positions are stored in whole hundredths with the rest cut off: 1.239 becomes 123 and -0.5
  // becomes -50.
  SpawnBox(1.239f, -0.5f, "first");
  SpawnBox(2, 3);
  Thing("Fixed/Well").value = 60;
  Save();
  // Each record holds value, x and y under "i", then name and label under "s". "Sign" has no save
  // contract and so no record, and the last document is closed by slashes as well.
  EXPECT_EQ(
      File("FarmManager"),
      R"({"datas":[{"i":[1,123,-50],"f":[],"s":["Box","first"]},)"
      R"({"i":[1,200,300],"f":[],"s":["Box",""]}]}//)"
      R"({"datas":[{"i":[5,0,0],"f":[],"s":["Gate",""]},{"i":[60,0,0],"f":[],"s":["Well",""]}]}//)"
      R"({"datas":[{"i":[7,0,0],"f":[],"s":["Rock",""]}]}//)");
}

TEST_F(FarmManagerTest, AHolderWithNothingSavedWritesAnEmptyDocument) {
  content.write("Scenes/Two.json", R"({"kind": "Scene", "objects": [
    {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "GameManager"}]},
    {"name": "FarmManager", "components": [{"type": "FarmManager",
        "fields": {"objDatas": ["Field", "Empty"], "StoreField": "Field"}}]},
    {"name": "Field", "components": [{"type": "StoreObjControl"}]},
    {"name": "Empty", "components": [{"type": "StoreObjControl"}]}]})");
  LoadScene("Two");
  tw.step(2);
  SpawnBox(0, 0);
  SpawnBox(1, 0);
  Save();
  // The empty holder still writes a document. Documents are matched to holders by place, so
  // leaving one out would shift those after it.
  EXPECT_EQ(
      File("FarmManager"),
      R"({"datas":[{"i":[1,0,0],"f":[],"s":["Box",""]},{"i":[1,100,0],"f":[],"s":["Box",""]}]}//)"
      R"({"datas":[]}//)");
  Restart("Two");
  tw.step(2);
  const auto boxes = Children("Field");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->name(), "Box");
  EXPECT_EQ(boxes[1]->transform().position(), engine::Vec3(1, 0, 0));
  EXPECT_TRUE(Children("Empty").empty());
}

TEST_F(FarmManagerTest, EachRestoreKindComesBackAfterARestart) {
  Start();
  SpawnBox(1.239f, -0.5f, "first");
  SpawnBox(2, 3, "second");
  // These values differ from the authored 5, 6 and 7, so a restored object can be told from one
  // that merely came with the scene again.
  Thing("Fixed/Gate").value = 50;
  Thing("Fixed/Well").value = 60;
  Thing("Frozen/Rock").value = 70;
  Save();
  Restart("Farm");
  tw.step(2);

  const auto boxes = Children("Field");
  ASSERT_EQ(boxes.size(), 2u);
  for (GameObject* box : boxes) EXPECT_EQ(box->name(), "Box") << "named after the template";
  EXPECT_EQ(boxes[0]->getComponent<SavedThing>()->label, "first");
  EXPECT_EQ(boxes[0]->transform().position(), engine::Vec3(1.23f, -0.5f, 0));
  EXPECT_EQ(boxes[1]->getComponent<SavedThing>()->label, "second");
  EXPECT_EQ(Thing("Fixed/Gate").value, 50) << "Load: record k goes to saved object k";
  EXPECT_EQ(Thing("Fixed/Well").value, 60) << "not to the child without a record";
  EXPECT_EQ(Thing("Frozen/Rock").value, 7) << "Direct: nothing is restored";
  EXPECT_TRUE(tw.log().contains("Field Spawn DATA: 2"));
  EXPECT_TRUE(tw.log().contains("Fixed Loads DATA: 2"));
}

TEST_F(FarmManagerTest, SlashesInTextsNeverSplitADocument) {
  Start();
  SpawnBox(0, 0, "Quacky // the \\ duck / ");
  Save();
  const std::string file = File("FarmManager");
  size_t ends = 0;
  // Searching on from at + 2 counts each pair of slashes once. The label has a pair too, but the
  // file writes every slash of a text as \/, so only document ends match.
  for (size_t at = file.find("//"); at != std::string::npos; at = file.find("//", at + 2)) ++ends;
  EXPECT_EQ(ends, 3u) << "only the three document ends: " << file;
  EXPECT_NE(file.find(R"(Quacky \/\/ the \\ duck \/ )"), std::string::npos) << file;
  Restart("Farm");
  tw.step(2);
  ASSERT_EQ(Children("Field").size(), 1u);
  EXPECT_EQ(Children("Field")[0]->getComponent<SavedThing>()->label, "Quacky // the \\ duck / ");
  // The second document still reaches its own holder, which a split inside the label would have
  // prevented.
  EXPECT_EQ(Thing("Fixed/Gate").value, 5);
}

TEST_F(FarmManagerTest, FilesWrittenWithPlainSlashesLoadAsBefore) {
  // There are two documents for three holders, and "a/b" has a bare slash. A single one does not
  // end a document; only a pair does.
  engine::files().writeText(
      "FarmManager",
      R"({"datas":[{"i":[3,100,0],"f":[],"s":["Box","a/b"]}]}//)"
      R"({"datas":[{"i":[8,0,0],"f":[],"s":["Gate",""]},{"i":[9,0,0],"f":[],"s":["Well",""]}]}//)");
  Start();
  ASSERT_EQ(Children("Field").size(), 1u);
  EXPECT_EQ(Children("Field")[0]->getComponent<SavedThing>()->label, "a/b");
  EXPECT_EQ(Thing("Fixed/Gate").value, 8);
  EXPECT_EQ(Thing("Frozen/Rock").value, 7) << "a holder without a document keeps its state";
}

TEST_F(FarmManagerTest, AnUnreadableFarmFileIsKeptAsideAndTheAuthoredFarmStands) {
  // The first document is complete and the second breaks off inside a record. The good half is not
  // used either: the file counts as a whole or not at all.
  const std::string damaged =
      R"({"datas":[{"i":[3,100,0],"f":[],"s":["Box",""]}]}//{"datas":[{"i":[8)";
  engine::files().writeText("FarmManager", damaged);
  Start();
  EXPECT_TRUE(Children("Field").empty()) << "nothing of a damaged file is restored";
  EXPECT_EQ(Thing("Fixed/Gate").value, 5);
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(tw.log().contains("\"FarmManager\" is unreadable"));
  EXPECT_FALSE(engine::files().exists("FarmManager"));
  std::vector<std::filesystem::path> aside;
  for (const auto& e : std::filesystem::directory_iterator(tw.dataFolder())) {
    // The name of the kept copy continues after this prefix with a part the test does not know, so
    // the folder is searched for it.
    if (e.path().filename().string().starts_with("FarmManager.bad-")) aside.push_back(e.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  Save();
  EXPECT_TRUE(engine::files().exists("FarmManager")) << "the next save starts a new file";
  EXPECT_EQ(File(aside[0].filename().string()), damaged) << "the old one is kept";
}

TEST_F(FarmManagerTest, FilesThatCannotMatchTheHoldersLeaveThemAlone) {
  struct Case {
    std::string text;
    size_t boxes;
    int gate;
  };
  // The gate is 5, its authored value, in each row, so no record may reach "Fixed". In the last
  // row the third record has no name at all and creates nothing, which leaves the one box.
  const Case cases[] = {
      {"", 0, 5},
      {"//", 0, 5},  // shorter than the number of holders
      // A Load holder whose record count differs from its saved objects ignores its records.
      {R"({"datas":[]}//{"datas":[{"i":[8,0,0],"f":[],"s":["Gate",""]}]}//)", 0, 5},
      // An unknown template name creates nothing; the other records are restored.
      {R"({"datas":[{"i":[1,0,0],"f":[],"s":["Ghost",""]},{"i":[1,0,0],"f":[],"s":["Box",""]},)"
       R"({"i":[1,0,0],"f":[],"s":[]}]}//)",
       1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The file has to be there before the scene loads, because the restore happens during
    // start-up.
    engine::files().writeText("FarmManager", c.text);
    // Clearing the log ties the error count below to this row alone.
    tw.log().clear();
    LoadScene("Farm");
    tw.step(2);
    EXPECT_EQ(Children("Field").size(), c.boxes);
    EXPECT_EQ(Thing("Fixed/Gate").value, c.gate);
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 0u);
  }
}

TEST_F(FarmManagerTest, TheFarmUpdateRunsOncePerPeriodAndTheFillFollowsHalfASecondLater) {
  // Replaces the fixture's scene with one whose field also has a template and two points. The 15
  // characters taken out are exactly the "type" entry, which is put back with the new fields
  // behind it. A chance of 1 makes both points certain to fill.
  content.write(
      "Scenes/Farm.json",
      std::string(kFarmScene)
          .replace(
              std::string(kFarmScene).find(R"("type": "Spawn")"), 15,
              R"("type": "Spawn", "spawns": ["Weed"], "points": [[1, 0], [2, 0]], "chance": 1)"));
  Start();
  EXPECT_TRUE(FarmManager::main->update) << "first start: the farm's stamp is missing";
  EXPECT_EQ(Children("Field").size(), 0u) << "the fill waits half a second";
  tw.run(0.6f);
  const auto weeds = Children("Field");
  ASSERT_EQ(weeds.size(), 2u);
  EXPECT_EQ(weeds[0]->name(), "Weed");
  // Points are offsets from the holder: (10, 20) + (1, 0) = (11, 20).
  EXPECT_EQ(weeds[0]->transform().position(), engine::Vec3(11, 20, 0));
  EXPECT_EQ(weeds[1]->transform().position(), engine::Vec3(12, 20, 0));
  EXPECT_EQ(weeds[0]->getComponent<SavedThing>()->updates, 0) << "filled after the update";
  // The stamp holds the moment the next update is due, not the moment of the last one. The exact
  // match relies on the clock standing still while frames run.
  EXPECT_EQ(Pref("FarmManager"),
            std::to_string((engine::DateTime::now() + engine::TimeSpan::fromMinutes(30)).ticks()))
      << "the next update is due a period later";
  Save();

  // A start within the period neither updates nor fills.
  tw.advanceClock(engine::TimeSpan::fromMinutes(10));
  Restart("Farm");
  tw.step(2);
  tw.run(1);
  ASSERT_EQ(Children("Field").size(), 2u);
  EXPECT_FALSE(FarmManager::main->update);
  EXPECT_EQ(Thing("Field/Weed").updates, 0);

  // Once the period has run out, every stored object under the field is updated once.
  Save();
  // With the 10 minutes from before this makes 35, past the 30 of the period. The start in between
  // did not move the due time, or the update would not run yet.
  tw.advanceClock(engine::TimeSpan::fromMinutes(25));
  Restart("Farm");
  tw.step(2);
  EXPECT_TRUE(FarmManager::main->update);
  for (GameObject* weed : Children("Field"))
    EXPECT_EQ(weed->getComponent<SavedThing>()->updates, 1);
  EXPECT_EQ(Thing("Fixed/Gate").updates, 0) << "only the field is updated";
  tw.run(0.6f);
  // Two old and two new weeds share the same points: the weed template has no contact shape, so a
  // weed does not block its own place.
  EXPECT_EQ(Children("Field").size(), 4u);
}

TEST_F(FarmManagerTest, TheGameManagersReloadFlagMakesTheUpdateDueWithinThePeriod) {
  Start();
  // Spawned after the start, so the update of the first start has not touched this box and its
  // count begins at 0.
  SpawnBox(0, 0);
  tw.advanceClock(engine::TimeSpan::fromMinutes(10));
  // The first start set this flag, so it is cleared by hand to show what the next call does. Ten
  // of 30 minutes have passed, and without waitPass nothing is due.
  FarmManager::main->update = false;
  GameManager::waitPass = false;
  FarmManager::main->UpdateFarm();
  EXPECT_FALSE(FarmManager::main->update);
  EXPECT_EQ(Thing("Field/Box").updates, 0);
  GameManager::waitPass = true;
  FarmManager::main->UpdateFarm();
  EXPECT_TRUE(FarmManager::main->update);
  EXPECT_EQ(Thing("Field/Box").updates, 1);
}

TEST_F(FarmManagerTest, TheFillChanceGrowsWithTheTimeAway) {
  Start();
  StoreObjControl& field = Field();
  field.spawns = {"Weed", "Box"};
  for (int k = 0; k < 300; ++k) field.points.push_back({static_cast<float>(k), 0});
  field.chance = 0.2f;
  // An offtime of 29 lifts the chance from 0.2 to 0.229, the limit used in the replay below.
  GameManager::offtime = 29;

  engine::Random replay(0);
  // The copy takes over the shared generator's state and so foretells its draws without using them
  // up; the seed given above plays no part.
  replay.setState(engine::random().state());
  std::vector<std::string> expected;
  int onlyWithTimeAway = 0;
  for (size_t k = 0; k < field.points.size(); ++k) {
    // Each point takes two draws, first the template and then the chance, even when it stays
    // empty. Another order or a skipped draw in FillPoints would shift every later result.
    const int pick = replay.range(0, 2);
    const float r = replay.value();
    if (r <= 0.229f) expected.push_back(field.spawns[static_cast<size_t>(pick)]);
    // Counts the points that only the raised chance fills. Of 300 draws about 9 should fall
    // between the two limits; with none, the test would prove nothing.
    if (r > 0.2f && r <= 0.229f) ++onlyWithTimeAway;
  }
  ASSERT_GT(onlyWithTimeAway, 0) << "the draws must tell the two chances apart";
  field.FillPoints();
  std::vector<std::string> made;
  for (GameObject* go : Children("Field")) made.push_back(go->name());
  EXPECT_EQ(made, expected);
}

TEST_F(FarmManagerTest, AFillPointNearAContactShapeStaysEmpty) {
  Start();
  StoreObjControl& field = Field();
  field.spawns = {"Weed"};
  field.points = {{0, 0}, {3, 0}};
  field.chance = 1;
  // The field lies at (10, 20); the stone's edge is 0.45 from the first point.
  GameObject* stone = world().createObject("Stone");
  stone->transform().setPosition({10.55f, 20, 0});
  stone->addComponent<engine::CircleShape>()->setRadius(0.1f);
  // The second point, at (13, 20), is 2.45 from the stone's centre and gets its weed. The stone is
  // no child of the field, so shapes elsewhere in the world count too.
  field.FillPoints();
  const auto weeds = Children("Field");
  ASSERT_EQ(weeds.size(), 1u);
  EXPECT_EQ(weeds[0]->transform().position(), engine::Vec3(13, 20, 0));
}

TEST_F(FarmManagerTest, ClearObjsEmptiesAHolderAtOnceAndDestroysLater) {
  Start();
  SpawnBox(0, 0);
  SpawnBox(1, 0);
  Field().ClearObjs();
  // The boxes leave the holder within the call, so whatever reads its children next no longer
  // meets them.
  EXPECT_EQ(Holder("Field").transform().childCount(), 0);
  EXPECT_EQ(world().findObjectsOfType<SavedThing>().size(), 3u) << "Gate, Well, Rock";
  // Passing true counts inactive objects as well: the three authored ones and the two boxes that
  // still wait to be destroyed.
  EXPECT_EQ(world().findObjectsOfType<SavedThing>(true).size(), 5u);
  tw.run(1.1f);
  EXPECT_EQ(world().findObjectsOfType<SavedThing>(true).size(), 3u);
}

TEST_F(FarmManagerTest, AHoldersOwnFileSavesAndRestoresIt) {
  Start();
  // The file is named after the object with this as its ending, giving "Field.dat".
  Field().fileType = "dat";
  SpawnBox(3, 4, "own");
  Field().SaveObj();
  // The holder's own file is a single document, without the slashes that end each one in the farm
  // file.
  EXPECT_EQ(File("Field.dat"), R"({"datas":[{"i":[1,300,400],"f":[],"s":["Box","own"]}]})");
  // This box is not in the file, so it must be gone after loading: LoadObj replaces the children
  // and does not add to them.
  SpawnBox(5, 5);
  Field().LoadObj();
  tw.step();
  ASSERT_EQ(Children("Field").size(), 1u);
  EXPECT_EQ(Children("Field")[0]->getComponent<SavedThing>()->label, "own");
  EXPECT_TRUE(tw.log().contains("Field.dat Data Found"));
}

TEST_F(FarmManagerTest, ReturnGridPosGivesTheCellsOriginCorner) {
  Start();
  EXPECT_EQ(FarmManager::main->ReturnGridPos({1.7f, -0.2f, 0}), engine::Vec3(1.7f, -0.2f, 0))
      << "without a grid the position stays";
  GameObject* gridObject = world().createObject("Grid");
  auto* grid = gridObject->addComponent<engine::Grid>();
  grid->cellSize = {0.5f, 0.5f};
  FarmManager::main->grid = grid;
  // Cells round down, also below zero: 1.7 / 0.5 = 3.4 gives cell 3 at 1.5, and -0.2 / 0.5 = -0.4
  // gives cell -1 at -0.5.
  EXPECT_EQ(FarmManager::main->ReturnGridPos({1.7f, -0.2f, 0}), engine::Vec3(1.5f, -0.5f, 0));
}

TEST_F(FarmManagerTest, TheStartUpReloadReachesLateListenersAndAgesTheFarmOnce) {
  // A broken tool whose own free repair is not due: only the reload event mends it.
  content.write("Tools/Hoe.json", R"({"kind": "ToolClass", "fields": {"decay": true,
      "strength": 0, "topStrength": 4}})");
  pondaro::TimeManager::SetDate("Tools", 1, 0);
  std::string scene(kFarmScene);
  // The 21 characters are the whole "StoreField" entry. With "Fixed" as the updated holder, the
  // gate's count shows how often the update ran.
  scene.replace(scene.find(R"("StoreField": "Field")"), 21, R"("StoreField": "Fixed")");
  // The last bracket closes the object list, so the selector becomes the last object of the scene
  // and its listener the late one.
  scene.insert(scene.rfind(']'), R"(, {"name": "Selector", "components": [{"type":
      "ToolSelector", "fields": {"tools": ["Tools/Hoe"]}}]})");
  content.write("Scenes/Late.json", scene);
  // The first load finds no stamp and updates; it also sets the next due time, so the second load
  // falls within the period and neither ages the farm nor mends the tool.
  for (const bool periodOver : {true, false}) {
    SCOPED_TRACE(periodOver);
    LoadScene("Late");
    tw.step(2);
    EXPECT_EQ(Thing("Fixed/Gate").updates, periodOver ? 1 : 0) << "the update runs once";
    EXPECT_EQ(pondaro::ToolClass::loadAsset("Tools/Hoe")->strength, periodOver ? 4 : 0);
    // The tool asset outlives the scene, so it is broken again by hand for the next load.
    pondaro::ToolClass::loadAsset("Tools/Hoe")->strength = 0;
  }
  // A return after the period rebuilds the scene; its fresh listeners hear the reload too.
  tw.advanceClock(engine::TimeSpan::fromMinutes(31));
  // Regaining the focus is the return to the game, here 31 minutes on and so past the period.
  tw.focus(true);
  tw.step(3);
  // The count is 1 and not 2 because this gate belongs to the rebuilt scene and began at 0.
  EXPECT_EQ(Thing("Fixed/Gate").updates, 1);
  EXPECT_EQ(pondaro::ToolClass::loadAsset("Tools/Hoe")->strength, 4);
}

}  // namespace
