#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Text.h"
#include "game/core/ICollidable.h"
#include "game/core/IStoreable.h"
#include "game/core/SelectableClass.h"

namespace pondaro {

class AdEggHatch;

// An egg that counts down on the wall clock, also while the game is closed, and then hatches
// an animal: from the parents' choices in its spawn data, or at random for a bought egg. Its due
// time is absolute, so a farm update or a restart never shortens or lengthens the wait, and one
// egg hatches exactly one animal.
class SpawnEgg : public engine::Component,
                 public ICollidable,
                 public IStoreable,
                 public SelectableClass {
 public:
  engine::Ref<engine::SortingGroup> sort;
  std::string spawnName;
  std::string spawnData;
  int time = 0;
  engine::TimeSpan checkSpan;
  engine::Ref<engine::Text> timeTxt;
  int hintHandTime = 20;
  engine::Event<> OnHatchEgg;
  std::string keyHatchedEggCount = "HatchedEggCount";
  engine::Event<> OnSelected;
  engine::Event<> onBirthReady;
  // The egg's rewarded-ad button on the same object, found when first active.
  engine::Ref<AdEggHatch> ad;

  template <class V>
  void fields(V& v) {
    v("sort", sort);
    v("spawnName", spawnName);
    v("spawnData", spawnData);
    v("time", time);
    v("timeTxt", timeTxt);
    v("hintHandTime", hintHandTime);
    v("keyHatchedEggCount", keyHatchedEggCount);
  }

  static constexpr const char* kTag = "Egg";
  static constexpr float kHatchDelay = 4.5f;
  static constexpr float kRemoveDelay = 0.2f;

  SpawnEgg() = default;
  // A copy (a template instance) starts with no listeners of its own.
  SpawnEgg(const SpawnEgg& o);

  void HatchBFD();
  void CheckTimer();
  void SetTimer();
  // The label of a time left: total minutes and the seconds part.
  static std::string TimeLabel(engine::TimeSpan left);
  bool Hatching() const { return hatching_; }

  // A bred child's choices: name, grade and one variant per part of the animal.
  struct Child {
    std::string name;
    int grade = 0;
    std::vector<int> variants;
  };
  // The spawn data "name/grade/variant/..." when it holds at least partCount + 2 pieces.
  static std::optional<Child> ParseSpawnData(const std::string& data, size_t partCount);
  int64_t DueTicks() const { return due_; }
  // Hatches `left` from now on and counts down again.
  void SetRemaining(engine::TimeSpan left);

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return {}; }
  engine::Transform* GetTransform() override { return &transform(); }
  void Selected(engine::GameObject* obj) override;
  void SetHintHand() override {}
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;
  void callUpdate() override { CheckTimer(); }

  void onCollisionEnter(const engine::Contact& contact) override;

 protected:
  void start() override;
  void update() override;

 private:
  void TimeCounter();
  void BirthAlert();
  void Hatch();
  void StartCounting();
  void OfferAd();
  void SetUpChild(engine::GameObject& made) const;
  static int NowMinute();

  // The moment the egg is ready, as wall-clock ticks; 0 until known.
  int64_t due_ = 0;
  bool loaded_ = false;
  bool hatching_ = false;
};

}  // namespace pondaro
