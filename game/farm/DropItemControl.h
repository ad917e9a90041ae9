#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/EnumNames.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Body.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Shape.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IItem.h"
#include "game/core/IStoreable.h"

namespace pondaro {

class ItemObj;

// An item lying on the ground: it pops out, bounces off obstacles, may wander off, joins the
// farmer's pile, and once used up waits switched off among the idle drops of its template until a
// spawn of that template takes it back.
class DropItemControl : public engine::Component, public IItem, public IStoreable {
 public:
  enum class types { pickup, harvest, picked, non };

  static constexpr const char* kDropTemplate = "DropItem";
  static constexpr float kPickDelay = 0.4f;
  static constexpr float kPileDelay = 0.5f;
  static constexpr float kCleanDelay = 0.1f;

  // The idle drops by template name: a spawn of a template reuses only its own drops.
  static std::map<std::string, std::vector<engine::Ref<DropItemControl>>, std::less<>> offDrops;

  int id = 0;
  int value = 0;
  float speed = 1;
  float directionLerp = 0.1f;
  engine::Ref<engine::Shape> coll;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Body> rigi;
  engine::Ref<engine::SortingGroup> sort;
  engine::Ref<engine::SpriteRenderer> rend;
  types type = types::pickup;
  bool move = false;
  bool inPile = false;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("value", value);
    v("speed", speed);
    v("directionLerp", directionLerp);
    v("coll", coll);
    v("anim", anim);
    v("rigi", rigi);
    v("sort", sort);
    v("rend", rend);
    v("type", type);
    v("move", move);
    v("inPile", inPile);
  }

  // The first live idle drop of the template, or null.
  static DropItemControl* IdleDrop(std::string_view templateName);
  // Spawns the template through the game manager (reusing an idle drop), keeps it under `parent`
  // so that the farm saves it, and gives it the item; the new drop or null.
  static DropItemControl* SpawnDrop(ItemObj* item, const std::string& templateName,
                                    engine::Transform* parent, engine::Vec3 position);

  void SetDrop(ItemObj* item);
  void DropbyId();
  void KillItem();
  void PileUp(engine::Transform* newParent);
  void UnPile();
  void ChangeType();
  // Switches an idle drop back on at (x, y, 0) with no parent; returns its object.
  engine::GameObject* ReUse(float x, float y);
  bool InPile() const { return inPile; }

  int ReturnId() override { return id; }
  void ItemAction() override { KillItem(); }
  engine::Vec3 ReturnPos() override { return transform().position(); }

  // texts [template name], integers [item id, x * 100, y * 100].
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override {}

  void onCollisionEnter(const engine::Contact& contact) override;
  void onCollisionStay(const engine::Contact& contact) override;

 protected:
  void start() override { StartDrop(); }
  void update() override;

 private:
  void StartDrop();
  void RemoveFromIdle();
  void Hop();
  void Upright();
  engine::Vec2 Position() const;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::DropItemControl::types, "pickup", "harvest", "picked", "non");
