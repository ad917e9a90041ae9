#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/ICollidable.h"
#include "game/core/IItem.h"
#include "game/core/IStoreable.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"

namespace pondaro {

// A rock, a stump or a weed: the right tool knocks its hit points off, it may leave a drop when it
// breaks, and it grows back one hit point per farm update.
class BreakableControl : public engine::Component,
                         public ICollidable,
                         public IItem,
                         public IStoreable {
 public:
  static constexpr const char* kDropTemplate = "DropItem";

  int id = 0;
  engine::Ref<engine::Animator> anim;
  std::vector<ToolClass::tools> types;
  int value = 1;
  int maxValue = 1;
  std::string hitSfx;
  std::string hitVfx;
  std::string breakSfx;
  std::string breakVfx;
  std::vector<std::string> spawns;
  engine::AssetRef<ItemObj> dropItem;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("anim", anim);
    v("types", types);
    v("value", value);
    v("maxValue", maxValue);
    v("hitSfx", hitSfx);
    v("hitVfx", hitVfx);
    v("breakSfx", breakSfx);
    v("breakVfx", breakVfx);
    v("spawns", spawns);
    v("dropItem", dropItem);
  }

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  void Break();
  void KillObj();
  void DropItem();
  bool Damages(const std::string& type) const;
  // Shown and touchable; a broken one is neither until it is loaded with hit points again.
  void Show(bool shown);
  bool Shown() const { return shown_; }

  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return {}; }
  engine::Transform* GetTransform() override { return &transform(); }

  int ReturnId() override { return id; }
  void ItemAction() override { KillObj(); }
  engine::Vec3 ReturnPos() override { return transform().position(); }

  // texts [name], integers [value, x * 100, y * 100].
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override;

  void onTriggerEnter(const engine::Contact& contact) override { Touched(contact); }
  void onCollisionEnter(const engine::Contact& contact) override { Touched(contact); }

 protected:
  void start() override;

 private:
  void Touched(const engine::Contact& contact);
  void Sort();
  bool shown_ = true;
};

}  // namespace pondaro
