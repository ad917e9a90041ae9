#pragma once

#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/farm/MobObj.h"
#include "game/farm/SpawnEgg.h"

namespace pondaro {

// The duck's own window: its values, a sale for coins, new looks after an ad, and breeding with
// another duck of its kind into an egg that carries both parents.
class PetPopup : public engine::Component {
 public:
  engine::Ref<MobObj> mob;
  std::vector<engine::Ref<MobObj>> mobs;
  int mobId = 0;
  std::vector<engine::Ref<engine::Text>> texts;
  std::vector<engine::Ref<engine::GameObject>> objs;
  engine::Ref<SpawnEgg> newEgg;
  engine::Ref<engine::GameObject> breedDisplay;
  engine::Ref<engine::InputField> field;
  engine::Ref<engine::Image> foodFill;
  engine::Ref<engine::Image> lifeFill;
  engine::Ref<engine::Image> icon;
  engine::Curve chance;

  template <class V>
  void fields(V& v) {
    v("texts", texts);
    v("objs", objs);
    v("breedDisplay", breedDisplay);
    v("field", field);
    v("foodFill", foodFill);
    v("lifeFill", lifeFill);
    v("icon", icon);
    v("chance", chance);
  }

  // Computed in 32-bit floats, as the label shows it.
  static int SaleValue(const MobObj& duck);
  // A child's grade never passes the highest grade its kind has.
  static int ChildGrade(int partnerGrade, int maxConfig);

  void SelectedSetup(engine::GameObject* obj);
  void OpenMenu();
  void DisplayInfo(MobObj* infoMob);
  void SetBreed(int i);
  void PrevNext(int i);
  void Breed();
  void LayEgg();
  void Reroll();
  void SellMob();
  void CloseMenu();
  void SaveData();

 protected:
  void start() override;
  void onDestroy() override;

 private:
  MobObj* Partner() const;
  bool BreedShown() const;
  void SetLabel(const std::string& name, const std::string& value);
  void ShowButton(const std::string& name, bool on);
  std::string EggData(const MobObj& duck, const MobObj& partner) const;
  int PartValue(const MobObj& duck, const MobObj& partner, size_t p) const;
  void Target(engine::GameObject* obj);
};

}  // namespace pondaro
