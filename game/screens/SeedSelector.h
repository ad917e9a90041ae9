#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pondaro {

class CropClass;
class ItemObj;

// The seed that planting uses, its count and a preview of the next seed; a tap moves on to the
// next seed the player owns, or opens the seed store when there is none.
class SeedSelector : public engine::Component {
 public:
  // The first one created.
  static engine::Ref<SeedSelector> main;

  // Every seed item in inventory order.
  std::vector<ItemObj*> seedList;
  ItemObj* currentSeed = nullptr;
  ItemObj* nextSeed = nullptr;
  int seedAmount = 0;
  engine::Ref<engine::Image> nowIcon;
  engine::Ref<engine::Image> nextIcon;
  engine::AssetRef<engine::Sprite> seedSprite;
  engine::Ref<engine::Text> seedAmountTxt;
  engine::Ref<engine::GameObject> store;

  template <class V>
  void fields(V& v) {
    v("nowIcon", nowIcon);
    v("nextIcon", nextIcon);
    v("seedSprite", seedSprite);
    v("seedAmountTxt", seedAmountTxt);
    v("store", store);
  }

  ItemObj* CurrentSeed() const { return currentSeed; }
  void CurrentSeed(ItemObj* seed) { currentSeed = seed; }
  ItemObj* NextSeedItem() const { return nextSeed; }

  void UpdateSeeds();
  void NextSeed();
  void SeedUpdate(ItemObj* seed, int amount);
  void SetDisplay();
  // The next seed after `SeedToCheck` that the player owns, or none.
  ItemObj* AvailableSeed(ItemObj* SeedToCheck);
  void OpenStore();
  // The crop planted by the current seed, while the player has some.
  CropClass* SeedtoCrop() const;
  static bool CheckSeed();

  // The player's count of an item (0 without an entry).
  static int OwnedCount(const ItemObj* item);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void SetIcon(const engine::Ref<engine::Image>& image, const ItemObj* seed);
  void SetLabel(int count);
};

}  // namespace pondaro
