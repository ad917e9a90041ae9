/*
 * Adds money, buildings and selling bins to the small farm of FarmTest. Buildings and bins are put
 * together in code: the object is created inactive, its parts and fields are filled in, and only
 * then is it activated and stepped, so its first frame sees the finished set-up. A sale is played
 * by calling Carry to load the farmer's pile, Touch to bring the farmer to the bin and LeaveBin to
 * end the contact.
 */
#include "EconomyWorld.h"

#include "engine/physics/CircleShape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/ToolSelector.h"

namespace farm_test {

namespace {

constexpr const char* kSound = R"({"duration": 0.05, "voices": [{"wave": "Sine"}]})";
// The two pictures differ in width, 200 against 100, so a changed sprite can be told by its size.
constexpr const char* kWide =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"/>)";
constexpr const char* kSmall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"/>)";

}  // namespace

EconomyTest::EconomyTest(bool tutorialFinished) : FarmTest(tutorialFinished) {
  for (const char* sound :
       {"Tap_Wrong", "Coins", "Clink", "Twank", "Splash", "HeartFill", "PetFlair", "Thump"}) {
    content.write(std::string("SFX/") + sound + ".json", kSound);
  }
  content.write("Icons/Wide.svg", kWide);
  content.write("Icons/Small.svg", kSmall);
}

// The subscription needs the hub, so it follows FarmTest::Start. After a restart this has to run
// again for the new hub; points_ is not reset and keeps adding up.
void EconomyTest::Start() {
  FarmTest::Start();
  pondaro::EventManager::main->OnLevelUp.add(nullptr, &points_, [this](int p) { points_ += p; });
}

int EconomyTest::Coins() { return pondaro::UserManager::main->GetItem(&Item("Coins"))->Amount(); }

void EconomyTest::SetCoins(int amount) {
  pondaro::UserManager::main->GetItem(&Item("Coins"))->ForceAmount(amount);
}

pondaro::UpgradableControl& EconomyTest::Building(const std::string& name,
                                                  const std::vector<int>& costs) {
  engine::GameObject* go = world().createObject(name, nullptr, false);
  auto* building = go->addComponent<pondaro::UpgradableControl>();
  engine::GameObject* roof = world().createObject("Roof", &go->transform());
  auto* rend = roof->addComponent<engine::SpriteRenderer>();
  rend->setSprite(engine::AssetRef<engine::Sprite>("Icons/Small"));
  engine::GameObject* sign = world().createObject("Sign", &go->transform());
  building->display = sign;
  // With three costs, level 0 has the small sprite at height 0 and disabled, level 1 the wide one
  // at height 1 and level 2 the small one at height 2, both enabled.
  for (size_t k = 0; k < costs.size(); ++k) {
    pondaro::ConfigList level;
    level.cost = costs[k];
    pondaro::ObjConfig part;
    part.obj = roof;
    part.pos = {0, static_cast<float>(k)};
    part.enable = k > 0;
    part.sprite = engine::AssetRef<engine::Sprite>(k % 2 == 0 ? "Icons/Small" : "Icons/Wide");
    level.config.push_back(part);
    building->configs.push_back(level);
  }
  go->setActive(true);
  tw.step();
  return *building;
}

engine::GameObject* EconomyTest::BinObject(const std::string& name, engine::Vec2 at) {
  engine::GameObject* go = world().createObject(name, nullptr, false);
  go->transform().setPosition({at.x, at.y, 0});
  auto* area = go->addComponent<engine::CircleShape>();
  area->setRadius(0.6f);
  area->setTrigger(true);
  go->addComponent<engine::CircleShape>()->setRadius(0.3f);
  return go;
}

void EconomyTest::SetUpBin(pondaro::ExchangeObj& bin, int itemMin, float sellWait, int binId) {
  bin.itemMin = itemMin;
  bin.sellWait = sellWait;
  bin.binId = binId;
  bin.exchangeName = bin.name();
  engine::GameObject* holder = world().createObject("Pile", &bin.transform());
  bin.pile = holder->addComponent<pondaro::ObjectPileUp>();
  engine::GameObject* label = world().createObject("Label", &bin.transform());
  bin.display = label;
  bin.textDisplay = label->addComponent<engine::Text>();
  bin.gameObject().setActive(true);
  tw.step();
}

// Adds to whatever the pile already holds, so two calls can mix items. Drops appear far off at
// (-30, -30) and get a frame of their own before value and id are overwritten. A negative id keeps
// the item's own.
void EconomyTest::Carry(const std::string& item, int count, int value, int id) {
  Hold(Tool("pickup"));
  Pile().gameObject().setActive(true);
  for (int k = 0; k < count; ++k) {
    pondaro::DropItemControl* drop = Spawn("DropItem", item, {-30, -30});
    tw.step();
    drop->value = value;
    if (id >= 0) drop->id = id;
    drop->type = pondaro::DropItemControl::types::pickup;
    Pile().PileUp(drop);
  }
  tw.step();
}

// Stops 0.2 below the bin's centre, well inside the 0.6 trigger radius.
void EconomyTest::Touch(pondaro::ExchangeObj& bin) {
  const engine::Vec3 at = bin.transform().position();
  Farmer().transform().setPosition({at.x, at.y - 0.2f, 0});
  tw.step(3);
}

void EconomyTest::LeaveBin() {
  Farmer().transform().setPosition({20, 20, 0});
  tw.step(3);
}

std::string EconomyTest::Label(const pondaro::ExchangeObj& bin) const {
  return bin.textDisplay->text();
}

}  // namespace farm_test
