#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/Grid.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/persistence/StoreDatasClass.h"
#include "game/persistence/StoreObjControl.h"

namespace pondaro {

// Writes every holder of the farm into one file (a document per holder, each followed by "//"),
// restores them when the scene starts, and runs the farm update once per reload period. The
// object's name is the file's name and the key of the update's time stamp.
class FarmManager : public engine::Component {
 public:
  static engine::Ref<FarmManager> main;

  std::vector<StoreDatasClass> objPack;
  // The holders saved in the farm file, in this order.
  std::vector<engine::Ref<StoreObjControl>> objDatas;
  // Where new objects go; the farm update and the random fill work on it.
  engine::Ref<StoreObjControl> StoreField;
  // The farm's ground, whose extent bounds the camera.
  engine::Ref<engine::SpriteRenderer> bounds;
  engine::Ref<engine::Grid> grid;
  // A farm update is due or ran in this scene.
  bool update = false;

  template <class V>
  void fields(V& v) {
    v("objPack", objPack);
    v("objDatas", objDatas);
    v("StoreField", StoreField);
    v("bounds", bounds);
    v("grid", grid);
    v("update", update);
  }

  engine::Transform* spawnField() const;

  void SaveFarm();
  // Loads the farm file, then runs the farm update when due.
  void LoadFarm();
  void UpdateFarm();
  // The world position of the origin corner of the grid cell that holds `oldPos`.
  engine::Vec3 ReturnGridPos(engine::Vec3 oldPos) const;
  void DelayFill();

  // The farm file's name.
  std::string FileName() const { return gameObject().name(); }

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void LoadDataToObj();
};

}  // namespace pondaro
