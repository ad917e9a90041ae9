// Editing a placed object: the free-space test on a grid, dragging, dropping and closing.
#include <gtest/gtest.h>

#include "engine/physics/BoxShape.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"
#include "game/core/InputControl.h"
#include "game/core/PlayerControl.h"
#include "game/farm/ShapeController.h"
#include "game/screens/DecorationCanvas.h"
#include "game/support/PlaceablesWorld.h"

namespace placeables_test {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using pondaro::DecoClass;
using pondaro::DecorationCanvas;

// The helpers play the part of the touch input. A usual edit is Open, then Drag, then Lift to
// drop, and finally Close; Footprint and Panel read what the player would see in between.
class DecorationCanvasTest : public PlaceablesTest {
 protected:
  // An obstacle filling the cell whose origin is (x, y).
  GameObject* Obstacle(const std::string& name, float x, float y, bool trigger) {
    GameObject* go = world().createObject(name);
    go->transform().setPosition({x + 0.5f, y + 0.5f, 0});
    // A side of 0.9 leaves a gap of 0.05 at each edge. An obstacle in cell 4 spans 4.05 to 4.95,
    // so it does not touch the neighbouring cells, which the next-cell rows depend on.
    auto* box = go->addComponent<engine::BoxShape>();
    box->setSize({0.9f, 0.9f});
    box->setTrigger(trigger);
    return go;
  }
  DecorationCanvas& Open(DecoClass& deco) {
    deco.CollisionCheck(&Farmer(), "ActionSelect");
    return *DecorationCanvas::main;
  }
  // Swipes toward `direction` for `frames` frames, as the touch input reports them.
  void Drag(Vec2 direction, int frames) {
    // The finger stays 80 units from its start for the whole drag, so the distance the object
    // travels is set by the frame count. Three frames move it a quarter of a cell, or one twelfth
    // per frame.
    pondaro::InputControl::swipeStart = {100, 100, 0};
    pondaro::InputControl::swipeNow = {100 + direction.x * 80, 100 + direction.y * 80, 0};
    for (int i = 0; i < frames; ++i) {
      pondaro::EventManager::main->InputHoldSwipe();
      tw.step();
    }
  }
  void Lift() {
    pondaro::EventManager::main->InputUp();
    tw.step();
  }
  engine::Color Footprint() {
    // The outline can be found only while an edit is open, because closing hides the area. Call
    // this between Open and Close.
    return world().find("DecoCanvas/Area/Outline")->getComponent<engine::LineRenderer>()->color;
  }
  engine::CanvasGroup& Panel() {
    return *world().find("HUD/EditPanel")->getComponent<engine::CanvasGroup>();
  }
};

// The allowed flag decides both the placeable result and the expected footprint colour.
struct FreeCase {
  std::string what;
  std::string prefab;
  bool trigger;
  Vec2 obstacleCell;  // relative to the object's cell
  bool allowed;
};

TEST_F(DecorationCanvasTest, TheFreeSpaceTestOnTheGrid) {
  const FreeCase cases[] = {
      {"collider, empty cell", "Bench", false, {5, 5}, true},
      {"collider, solid in the cell", "Bench", false, {0, 0}, false},
      {"collider, trigger in the cell", "Bench", true, {0, 0}, false},
      {"collider, solid in the next cell", "Bench", false, {1, 0}, true},
      {"collider, solid in the cell below", "Bench", false, {0, -1}, true},
      {"no collider, trigger in the cell", "Flower", true, {0, 0}, true},
      {"no collider, solid in the cell", "Flower", false, {0, 0}, false},
      {"no collider, solid two cells off", "Flower", false, {2, 0}, true},
  };
  Start();
  for (const FreeCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto& deco = Placed<DecoClass>(c.prefab, 4, 4);
    GameObject* rock = Obstacle("Rock", 4 + c.obstacleCell.x, 4 + c.obstacleCell.y, c.trigger);
    tw.step();
    DecorationCanvas& canvas = Open(deco);
    // Lifting without a drag drops the object where it stands, so the row is judged at cell (4,
    // 4).
    Lift();
    EXPECT_EQ(canvas.placeable, c.allowed);
    EXPECT_EQ(Footprint(), c.allowed ? canvas.yesColor : canvas.noColor);
    // The log entry is demanded only for Bench rows whose rock is in the cell or next to it. The
    // far rock and the Flower rows are exempt.
    EXPECT_TRUE(tw.log().contains("Rock check Coll") || c.prefab == "Flower" ||
                c.obstacleCell == Vec2(5, 5));
    // The edit is closed before the object is destroyed, so the canvas does not keep editing a
    // removed object. Both objects must go because the next row uses the same cell.
    canvas.Close();
    world().destroy(rock);
    world().destroy(&deco.gameObject());
    tw.step();
  }
}

TEST_F(DecorationCanvasTest, WhileDraggingTheColourTellsWhatADropWouldDo) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 2, 2);
  Obstacle("Rock", 4, 2, false);
  tw.step();
  DecorationCanvas& canvas = Open(bench);
  EXPECT_EQ(Panel().alpha, 1);
  Drag({1, 0}, 3);  // a quarter of a cell: still free
  EXPECT_TRUE(canvas.placeable);
  EXPECT_EQ(Footprint(), canvas.yesColor);
  EXPECT_EQ(Panel().alpha, 0.5f);
  EXPECT_FALSE(Panel().interactable);
  // Together with the first 3 frames this makes 24, or two cells, which carries the bench from x =
  // 2 to the rock at x = 4.
  Drag({1, 0}, 21);  // onto the rock
  EXPECT_GT(bench.transform().position().x, 3.9f);
  EXPECT_FALSE(canvas.placeable) << "on the rock the footprint is blocked";
  EXPECT_EQ(Footprint(), canvas.noColor);
  Lift();
  EXPECT_FALSE(canvas.placeable) << "and so is the drop";
  EXPECT_EQ(Panel().alpha, 1);
  EXPECT_TRUE(Panel().interactable);
  EXPECT_EQ(bench.transform().position(), Vec3(4, 2, 0)) << "snapped";
  // The edit survives the drop, so this drag starts from the snapped place. Fifteen frames are one
  // and a quarter cells, which snap to the free cell above the rock.
  Drag({0, 1}, 15);
  EXPECT_TRUE(canvas.placeable);
  Lift();
  EXPECT_TRUE(canvas.placeable);
}

TEST_F(DecorationCanvasTest, ClosingOnABlockedPlaceReturnsTheObjectWhereTheEditBegan) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 2, 2);
  Obstacle("Rock", 3, 2, false);
  tw.step();
  DecorationCanvas& canvas = Open(bench);
  // Fourteen frames move the bench a little over one cell, to about 3.17, and the drop snaps it to
  // x = 3 where the rock is.
  Drag({1, 0}, 14);
  Lift();
  ASSERT_FALSE(canvas.placeable);
  canvas.Close();
  EXPECT_EQ(bench.transform().position(), Vec3(2, 2, 0));
  EXPECT_FALSE(bench.isInEditMode);

  Open(bench);
  Drag({0, 1}, 14);
  Lift();
  canvas.Close();
  EXPECT_EQ(bench.transform().position(), Vec3(2, 3, 0)) << "an allowed place is kept";
  // Nothing runs between closing and the kill, so the stored place must have been written by Close
  // itself.
  Kill();
  EXPECT_EQ(Yard().at(0)->transform().position(), Vec3(2, 3, 0)) << "and saved at once";
}

TEST_F(DecorationCanvasTest, SelectingAnotherObjectWhileOpenOnlyCloses) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 2, 2);
  auto& flower = Placed<DecoClass>("Flower", 6, 2);
  DecorationCanvas& canvas = Open(bench);
  auto* farmer = Farmer().getComponent<pondaro::PlayerControl>();
  EXPECT_EQ(farmer->state, pondaro::PlayerControl::states::Stop) << "frozen while editing";
  // The second selection is spent on closing the first edit, so no object is being edited
  // afterwards. The same call succeeds further down once the canvas is free.
  Open(flower);
  EXPECT_TRUE(tw.log().contains("Has deco, Turn off"));
  EXPECT_EQ(canvas.deco.get(), nullptr);
  EXPECT_EQ(Panel().alpha, 0);
  EXPECT_FALSE(world().find("DecoCanvas/Area") != nullptr) << "footprint hidden";
  // The farmer is not required to move again in the frame of the close, only within 0.3 seconds.
  tw.run(0.3f);
  EXPECT_EQ(farmer->state, pondaro::PlayerControl::states::Idle);
  Open(flower);
  EXPECT_EQ(canvas.deco.get(), &flower);
}

TEST_F(DecorationCanvasTest, TheFootprintTakesTheColliderSizeAndSitsOnIt) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 2, 2);
  Open(bench);
  auto* area = world().find("DecoCanvas/Area")->getComponent<pondaro::ShapeController>();
  EXPECT_NEAR(area->sizeX, 0.8f, 1e-5f);
  EXPECT_NEAR(area->sizeY, 0.4f, 1e-5f);
  // The offset of 0.2 is half the height of 0.4, which puts the lower edge of the footprint level
  // with the bench's origin.
  EXPECT_NEAR(area->transform().localPosition().y, 0.2f, 1e-5f);
  DecorationCanvas::main->Close();
  auto& flower = Placed<DecoClass>("Flower", 6, 2);
  Open(flower);
  // An object without a collider falls back to one full cell with no offset. The area pointer
  // stays valid across the close because the same footprint object is used again.
  EXPECT_EQ(area->sizeX, 1);
  EXPECT_EQ(area->transform().localPosition().y, 0);
}

}  // namespace
}  // namespace placeables_test
