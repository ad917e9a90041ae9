#include "game/persistence/StoreObjControl.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/core/GameManager.h"
#include "game/core/IStoreable.h"
#include "game/core/SpawnManager.h"
#include "game/farm/PointLayout.h"
#include "game/persistence/StoreDataManager.h"

namespace pondaro {

engine::Ref<engine::GameObject> StoreObjControl::spawn;
IStoreable* StoreObjControl::spawnData = nullptr;

namespace {
// A fill point stays empty when any contact shape lies this close.
constexpr float kFillClearance = 0.5f;
}  // namespace

void StoreObjControl::awake() {
  if (const PointLayout* layout = getComponent<PointLayout>()) points = layout->points;
}

std::vector<IStoreable*> StoreObjControl::SavedObjects() const {
  // One record per object, from the contract a load gives it back to (its first), so an object
  // made of several saved parts is recreated once.
  std::vector<IStoreable*> saved;
  for (IStoreable* storeable : gameObject().getComponentsInChildren<IStoreable>()) {
    const auto* part = dynamic_cast<const engine::Component*>(storeable);
    if (part == nullptr || part->gameObject().getComponent<IStoreable>() == storeable) {
      saved.push_back(storeable);
    }
  }
  return saved;
}

void StoreObjControl::SaveObj() { StoreDataManager::SaveData(SavedObjects(), FileName()); }

void StoreObjControl::LoadObj() {
  const std::string file = FileName();
  if (StoreDataManager::CheckForData(file)) {
    engine::log::info(gameObject().name() + "." + fileType + " Data Found");
    StoreDataManager::LoadData(file);
    ClearObjs();
    const StoreDatasClass loaded = StoreDataManager::currentStoreDatas;
    SpawnRecords(loaded);
  }
  SaveObj();
}

void StoreObjControl::CustomLoadObj(const StoreDatasClass& loadData) {
  switch (type) {
    case saveType::Load:
      LoadRecords(loadData);
      break;
    case saveType::Spawn:
      ClearObjs();
      engine::log::info(gameObject().name() +
                        " Spawn DATA: " + std::to_string(loadData.datas.size()));
      SpawnRecords(loadData);
      break;
    case saveType::Direct:
      break;
  }
}

void StoreObjControl::LoadRecords(const StoreDatasClass& loadData) {
  engine::log::info(gameObject().name() + " Loads DATA: " + std::to_string(loadData.datas.size()));
  // Record k goes to the object saved k-th, in the order of saving: counting children instead
  // would shift the records past a child without a save contract (a rock taking a stump's place).
  const std::vector<IStoreable*> saved = SavedObjects();
  if (loadData.datas.size() != saved.size()) return;
  for (size_t k = 0; k < saved.size(); ++k) saved[k]->SetData(loadData.datas[k]);
}

void StoreObjControl::SpawnRecords(const StoreDatasClass& loadData) {
  GameManager* manager = GameManager::main.get();
  if (manager == nullptr) return;
  for (const StoreDataClass& record : loadData.datas) {
    if (record.s.empty()) continue;
    engine::GameObject* prefab = manager->GetSpawn(record.s[0]);
    if (prefab == nullptr) continue;
    engine::GameObject* made = manager->SpawnObj(prefab, &transform(), engine::Vec3());
    if (made == nullptr) continue;
    spawn = made;
    spawnData = made->getComponent<IStoreable>();
    if (spawnData != nullptr) spawnData->SetData(record);
  }
  spawnData = nullptr;
}

void StoreObjControl::FillPoints() {
  if (points.empty() || spawns.empty()) return;
  GameManager* manager = GameManager::main.get();
  const float threshold = chance + static_cast<float>(GameManager::offtime) * 0.001f;
  const engine::Vec3 origin = transform().position();
  for (const engine::Vec2& p : points) {
    const int pick = engine::random().range(0, static_cast<int>(spawns.size()));
    const std::string& name = spawns[static_cast<size_t>(pick)];
    const float r = engine::random().value();
    if (r > threshold || manager == nullptr) continue;
    const engine::GameObject* prefab = manager->GetSpawn(name);
    if (prefab == nullptr) continue;
    const engine::Vec2 at{origin.x + p.x, origin.y + p.y};
    if (!engine::PhysicsWorld::of(world()).overlapCircle(at, kFillClearance).empty()) continue;
    SpawnManager::CreateNamed(world(), *prefab, &transform(), engine::Vec3(at.x, at.y, 0));
  }
}

void StoreObjControl::ClearObjs() {
  engine::Transform* outside = transform().parent();
  std::vector<engine::GameObject*> moved;
  moved.reserve(static_cast<size_t>(transform().childCount()));
  // From the last child, so that each move takes the end of the list.
  while (transform().childCount() > 0) {
    engine::GameObject& child = transform().child(transform().childCount() - 1)->gameObject();
    child.transform().setParent(outside, true);
    child.setActive(false);
    moved.push_back(&child);
  }
  // The last one moved goes first, from the end of its new parent's list.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) world().destroy(*it, 1.0f);
}

ENGINE_REGISTER_COMPONENT(StoreObjControl, "StoreObjControl") {
  b.op("SaveObj", &StoreObjControl::SaveObj);
  b.op("LoadObj", &StoreObjControl::LoadObj);
  b.op("FillPoints", &StoreObjControl::FillPoints);
  b.op("ClearObjs", &StoreObjControl::ClearObjs);
}

}  // namespace pondaro
