#pragma once

#include <string>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/persistence/StoreDatasClass.h"

namespace pondaro {

class IStoreable;

// A container of saved farm objects: its children are written to the farm file and restored from
// it. It also scatters new objects over authored points (the random fill).
class StoreObjControl : public engine::Component {
 public:
  enum class saveType { Spawn = 0, Load = 1, Direct = 2 };

  saveType type = saveType::Spawn;
  // Extension of the holder's own file.
  std::string fileType;
  // Template names for the random fill.
  std::vector<std::string> spawns;
  // Fill points, offsets from the holder's position.
  std::vector<engine::Vec2> points;
  // Chance that a fill point gets an object.
  float chance = 0;

  // The object being restored and its save contract, shared by every holder while it loads.
  static engine::Ref<engine::GameObject> spawn;
  static IStoreable* spawnData;

  template <class V>
  void fields(V& v) {
    v("type", type);
    v("fileType", fileType);
    v("spawns", spawns);
    v("points", points);
    v("chance", chance);
  }

  // The save contracts on active objects of this holder's tree, this object included, depth first:
  // the first of each object only.
  std::vector<IStoreable*> SavedObjects() const;
  // The holder's own file: holder name + "." + fileType.
  std::string FileName() const { return gameObject().name() + "." + fileType; }

  void SaveObj();
  void LoadObj();
  void CustomLoadObj(const StoreDatasClass& loadData);
  void FillPoints();
  // Empties the holder at once; the old children go a second later.
  void ClearObjs();

 protected:
  // A point layout on the same object supplies the fill points.
  void awake() override;

 private:
  void SpawnRecords(const StoreDatasClass& loadData);
  void LoadRecords(const StoreDatasClass& loadData);
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::StoreObjControl::saveType, "Spawn", "Load", "Direct");
