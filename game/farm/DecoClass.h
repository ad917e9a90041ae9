#pragma once

#include <string>

#include "engine/content/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "game/core/ICollidable.h"
#include "game/core/IStoreable.h"
#include "game/core/SelectableClass.h"
#include "game/persistence/RecordCheck.h"
#include "game/persistence/StoreDataClass.h"

namespace pondaro {

// The base of everything the player buys and places on the farm: depth sorting, selection for
// editing on the decoration canvas, grid snapping, mirroring, selling for three quarters of the
// price, and its saved record [flip, x * 100, y * 100, value].
class DecoClass : public engine::Component,
                  public ICollidable,
                  public IStoreable,
                  public SelectableClass {
 public:
  // The side on which an object's working area lies.
  enum class dir { down = 0, left = 1, up = 2, right = 3, center = 4 };

  int value = 0;
  bool flip = false;
  engine::Vec2 pos;
  StoreDataClass data;
  bool isInEditMode = false;
  int hintHandTime = 20;
  engine::Event<> OnSelected;

  template <class V>
  void fields(V& v) {
    v("value", value);
    v("flip", flip);
    v("pos", pos);
    v("isInEditMode", isInEditMode);
    v("hintHandTime", hintHandTime);
  }

  static constexpr const char* kTag = "Deco";
  // Selling pays this share of the price, cut toward zero.
  static constexpr float kResale = 0.75f;

  // The area's centre offset in units of the object's range; (0, 0, 0) for other values.
  static engine::Vec3 Direction(dir direction);
  // The next side: down, left, up, right, center, then down again.
  static dir NextDir(dir direction);
  // What selling an object of this price pays.
  static int SellPrice(int price);

  void SetHintHand() final;
  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return {}; }
  std::string Tag() override { return gameObject().tag(); }
  engine::Transform* GetTransform() override { return &transform(); }
  void Selected(engine::GameObject* obj) override;
  virtual void DeSelected();
  virtual void Moving() {}
  virtual void Flip();
  virtual void Sell();
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override {}

  void Sort();

 protected:
  void start() override { FirstActive(); }
  virtual void FirstActive();
  // Shows the mirroring that `flip` asks for: mirrored (x = -1) when set.
  virtual void ApplyFlip();
  static engine::Vec3 MirrorScale(bool mirrored);

  // Shared pieces of the kinds' records.
  static int32_t Hundredths(float coordinate);
  void RestorePosition(int32_t x, int32_t y);
  void SaveName();
  void RestoreName(const StoreDataClass& storeData);
  // The check every placed kind's record starts with: a name, at least `ints` integers, and the
  // position at i[1], i[2]. The kind adds its own fields before it takes anything.
  RecordCheck CheckRecord(const StoreDataClass& storeData, size_t ints) const;
  // The record [flip, x * 100, y * 100, value] with a name, when it lies in its domain; else the
  // value is 10 and nothing else changes.
  bool RestoreDeco(const StoreDataClass& storeData);
  // Puts the object on the origin of its farm grid cell, at depth 0.
  void SnapToFarmGrid();
  // The object's first child, which the kinds with a working area mirror instead of themselves.
  engine::Transform* FirstChild() const;
  // The sprite sorter of the object re-sorts its parts, when it has one.
  void ResortParts();

 private:
  void ReturnHintHand();
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::DecoClass::dir, "down", "left", "up", "right", "center");
