/*
 * Runs the window of one selected duck: showing its values, renaming, rerolling its looks, selling
 * it and breeding it. A selection event sets `mob`, and OpenMenu then gathers the possible
 * partners in `mobs`; the other actions work on these two and do nothing useful once CloseMenu has
 * cleared them. SetBreed switches between the duck's own view and the partner view, and PrevNext
 * pages through partners by `mobId`. Breed checks the conditions and schedules LayEgg, which
 * writes both parents' traits into the new egg's spawnData.
 */
#include "game/screens/PetPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/core/AudioPlayer.h"
#include "game/core/CameraControl.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"

namespace pondaro {
namespace {

constexpr float kZoom = 0.65f;
constexpr float kAlertTime = 3;
constexpr float kLayDelay = 0.5f;

// A '+' in the part name marks a part whose value is drawn through the `chance` curve instead of
// following the grades.
bool IsFreePart(const std::string& part) { return part.find('+') != std::string::npos; }

bool LoveFull(const MobObj& duck) { return duck.lifeNow >= duck.maxLife; }

// A maximum of zero gives an empty bar instead of a division by zero.
float Ratio(float now, float max) { return max != 0 ? now / max : 0; }

// Trims the six decimals of std::to_string: 2.500000 becomes "2.5", while 3.000000 first becomes
// "3." and then loses the point as well.
std::string FloatText(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// The fraction is cut off, not rounded: rndGrowth 0.25 with a sum of 31 gives 2.75 * 31 = 85.25,
// so 85 coins. DisplayInfo and SellMob both use this, which keeps the label and the payment the
// same for unchanged values.
int PetPopup::SaleValue(const MobObj& duck) {
  const float sum = static_cast<float>(duck.lifeNow + duck.maxGrowth + duck.configNow);
  return static_cast<int>((duck.rndGrowth + 2.5f) * sum);
}

// One grade above the partner, up to the cap: partner 2 with maxConfig 3 gives 3, and partner 3
// also gives 3. A negative maxConfig counts as 0.
int PetPopup::ChildGrade(int partnerGrade, int maxConfig) {
  return std::min(partnerGrade + 1, std::max(maxConfig, 0));
}

void PetPopup::start() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->OnSelectdObj.add(this, &PetPopup::SelectedSetup);
  }
}

void PetPopup::onDestroy() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->OnSelectdObj.remove(this, &PetPopup::SelectedSetup);
  }
}

void PetPopup::SelectedSetup(engine::GameObject* obj) {
  // Selecting nothing, or an object that is no MobObj, clears `mob` and leaves the window as it
  // is.
  mob = obj != nullptr ? obj->getComponent<MobObj>() : nullptr;
  if (mob) OpenMenu();
}

void PetPopup::OpenMenu() {
  MobObj* duck = mob.get();
  if (duck == nullptr) return;
  mobs.clear();
  mobId = 0;
  for (MobObj* other : world().findObjectsOfType<MobObj>()) {
    // The duck itself is left out, so it can't be offered as its own partner.
    if (other != duck && other->prefabName == duck->prefabName) mobs.emplace_back(other);
  }
  if (PopupClass* popup = MenuManager::GetMenu(gameObject().name())) {
    popup->CallMenuAnim("Enter", true);
  }
  DisplayInfo(duck);
  // Leaves any breed view from an earlier opening and sets the buttons to suit this duck's love.
  SetBreed(0);
  if (CameraControl* cam = CameraControl::main.get()) {
    cam->SetTarget(&duck->gameObject());
    cam->NewZoom(kZoom);
    cam->newOffset(0, -1, cam->offset.z);
  }
}

void PetPopup::DisplayInfo(MobObj* infoMob) {
  if (infoMob == nullptr) return;
  if (engine::Image* food = foodFill.get()) {
    food->fillAmount = Ratio(infoMob->growthNow, static_cast<float>(infoMob->maxGrowth));
  }
  if (engine::Image* life = lifeFill.get()) {
    life->fillAmount =
        Ratio(static_cast<float>(infoMob->lifeNow), static_cast<float>(infoMob->maxLife));
  }
  const std::string& name = infoMob->gameObject().name();
  if (engine::InputField* input = field.get()) input->setText(name);
  // The price is that of the selected duck even when infoMob is a partner, because SellMob sells
  // `mob`.
  const int sale = mob ? SaleValue(*mob) : 0;
  // Every label is refreshed, wherever it sits in the layout.
  SetLabel("HappyTxt", FloatText(infoMob->growthNow) + " / " + std::to_string(infoMob->maxGrowth));
  SetLabel("SellText", "Sell +" + std::to_string(sale));
  SetLabel("LifeTxt", std::to_string(infoMob->lifeNow) + " / " + std::to_string(infoMob->maxLife));
  SetLabel("ValuesTxt", "LVL: " + std::to_string(infoMob->configNow + 1));
  SetLabel("TitleText", name);
  SetLabel("TypeTxt", infoMob->TypeCheck(""));
  // Cleared on each refresh, so PrevNext has to write the pair's names after calling DisplayInfo.
  SetLabel("MobBreedTxt", "");
}

void PetPopup::SetBreed(int i) {
  MobObj* duck = mob.get();
  if (duck == nullptr) return;
  const bool breed = i != 0;
  // With no partner the request is dropped before the panel or a button changes.
  if (breed && mobs.empty()) return;
  // Keeps the partner last paged to, as long as its index still fits the list.
  if (breed) mobId = std::clamp(mobId, 0, static_cast<int>(mobs.size()) - 1);
  if (engine::GameObject* panel = breedDisplay.get()) panel->setActive(breed);
  // Love decides which action is offered: in the duck's own view a full duck gets BTN_OnBreed and
  // any other gets BTN_Reroll. In the breed view BTN_Breed also needs full love.
  const bool full = LoveFull(*duck);
  ShowButton("BTN_Sell", !breed);
  ShowButton("BTN_Reroll", !breed && !full);
  ShowButton("BTN_OnBreed", !breed && full);
  ShowButton("BTN_Breed", breed && full);
  ShowButton("BTN_OffBreed", breed);
  MobObj* shown = breed ? Partner() : duck;
  if (shown != nullptr) Target(&shown->gameObject());
  DisplayInfo(shown);
}

void PetPopup::PrevNext(int i) {
  if (mobs.empty()) {
    AlertPopup::CallAlert("Get more friends!",
                          " Purchase some eggs in the store to get more animals.", kAlertTime);
    return;
  }
  const int n = static_cast<int>(mobs.size());
  if (n > 1) {
    // Wraps at both ends: with three partners, index 2 plus 1 becomes 0, and index 0 minus 1
    // becomes 2. A single partner stays selected whatever the step.
    mobId += i;
    if (mobId >= n) mobId = 0;
    if (mobId < 0) mobId = n - 1;
  }
  MobObj* partner = Partner();
  MobObj* duck = mob.get();
  const bool both = partner != nullptr && duck != nullptr;
  if (partner != nullptr) Target(&partner->gameObject());
  DisplayInfo(partner);
  SetLabel("MobBreedTxt",
           both ? duck->gameObject().name() + " X " + partner->gameObject().name() : "?");
  if (partner != nullptr) SetLabel("TitleText", partner->gameObject().name());
}

void PetPopup::Breed() {
  MobObj* duck = mob.get();
  MobObj* partner = Partner();
  if (!BreedShown() || duck == nullptr || partner == nullptr) return;
  // `mobs` was gathered at opening and excludes the duck, so with maxConfig 5 breeding is refused
  // when five others of its kind were found.
  if (static_cast<int>(mobs.size()) >= duck->maxConfig) {
    AlertPopup::CallAlert("No more Space!",
                          "Your animals want to multiply!\nRetire some to make room for new ones.");
    return;
  }
  if (LoveFull(*duck) && LoveFull(*partner)) {
    Target(&duck->gameObject());
    // LayEgg looks up both parents again after the delay. If the window is closed in the meantime,
    // `mob` is null and no egg is laid.
    invoke("LayEgg", kLayDelay, [this] { LayEgg(); });
    return;
  }
  const std::string name = partner->gameObject().name();
  AlertPopup::CallAlert(
      name + " is not Ready!",
      name + " is not in the mood!\nKeep caring for him until it's love is filled", kAlertTime);
}

void PetPopup::LayEgg() {
  MobObj* duck = mob.get();
  MobObj* partner = Partner();
  if (duck == nullptr || partner == nullptr) return;
  engine::Transform* heartsA = duck->transform().find("LoopHearts");
  engine::Transform* heartsB = partner->transform().find("LoopHearts");
  // The hearts are removed as a pair, one second later; if either duck lacks them, both are left
  // alone.
  if (heartsA != nullptr && heartsB != nullptr) {
    world().destroy(&heartsA->gameObject(), 1);
    world().destroy(&heartsB->gameObject(), 1);
  }
  // Written before the birth empties the duck's love; the values read here do not change.
  const std::string data = EggData(*duck, *partner);
  partner->lifeNow = 0;
  DisplayInfo(duck);
  Target(&duck->gameObject());
  duck->Birth();
  GameManager* game = GameManager::main.get();
  // Read after Birth, as this is where the new egg is picked up.
  engine::GameObject* made = game != nullptr ? game->spawn.get() : nullptr;
  newEgg = made != nullptr ? made->getComponent<SpawnEgg>() : nullptr;
  SpawnEgg* egg = newEgg.get();
  if (egg == nullptr) return;
  // Appended, so whatever spawnData already holds stays in front of the parents' data.
  egg->spawnData += data;
  engine::log::info("New Egg data: " + egg->spawnData);
  // Returns to the duck's own view, which also refreshes the labels and buttons now that love has
  // been spent.
  SetBreed(0);
}

// Builds "name jr/grade/part/part...", with one value per entry of duck.parts in that order. For a
// partner of grade 1 and a maxConfig of 3, the text after the name starts with "/2". The name
// comes from either parent at random.
std::string PetPopup::EggData(const MobObj& duck, const MobObj& partner) const {
  const MobObj& named = engine::random().range(0, 2) == 1 ? duck : partner;
  std::string data = MobObj::CleanName(named.gameObject().name()) + " jr";
  data += "/" + std::to_string(ChildGrade(partner.configNow, duck.maxConfig));
  for (size_t p = 0; p < duck.parts.size(); ++p) {
    data += "/" + std::to_string(PartValue(duck, partner, p));
  }
  return data;
}

int PetPopup::PartValue(const MobObj& duck, const MobObj& partner, size_t p) const {
  if (IsFreePart(duck.parts[p])) {
    // The curve's result scales maxConfig into the upper bound of the draw. If it returns 0.5 and
    // maxConfig is 6, the draw runs from 0 to 3 and is cut to a whole number.
    const float top = chance.Evaluate((duck.rndGrowth + partner.rndGrowth) * 0.35f) *
                      static_cast<float>(duck.maxConfig);
    return static_cast<int>(engine::random().range(0.0f, top));
  }
  // Parents of equal grade pass on the next grade up to the cap; unequal ones leave it to the draw
  // below.
  if (duck.configNow == partner.configNow) return ChildGrade(duck.configNow, duck.maxConfig);
  // A parent with fewer configs than the duck has parts counts as 0 there, which avoids reading
  // past the end.
  const auto configOf = [p](const MobObj& m) { return p < m.configs.size() ? m.configs[p] : 0; };
  switch (engine::random().range(0, 3)) {
    case 1:
      return configOf(partner);
    case 2:
      return configOf(duck);
    // Neither parent's part is copied here; the value is drawn afresh from a range that grows with
    // the partner's grade.
    default:
      return engine::random().range(0, partner.configNow + 2);
  }
}

void PetPopup::Reroll() {
  MobObj* duck = mob.get();
  if (duck == nullptr) return;
  if (PopupClass* bfd = MenuManager::GetMenu("BFD")) bfd->CallMenuAnim("PetEnter", true);
  for (size_t i = 0; i < duck->configs.size(); ++i) {
    const float roll =
        engine::random().range(0.0f, duck->rndGrowth + static_cast<float>(duck->configNow));
    // Rounding up lets a roll pass the current grade: with rndGrowth 0.5 and configNow 2, a roll
    // of 2.3 gives 3.
    duck->configs[i] = static_cast<int>(std::ceil(roll));
    // For a free part the value just rolled is replaced by one from the curve, scaled by maxConfig
    // and cut to a whole number.
    if (i < duck->parts.size() && IsFreePart(duck->parts[i])) {
      const float pick = chance.Evaluate(engine::random().range(0.0f, duck->rndGrowth));
      duck->configs[i] = static_cast<int>(pick * static_cast<float>(duck->maxConfig));
    }
  }
  // Called once all configs are rolled, so that it works on the complete new set.
  duck->SetUpConfigs();
}

void PetPopup::SellMob() {
  MobObj* duck = mob.get();
  if (duck == nullptr) return;
  // Taken while the duck still exists; the sound, the coin particles and the payment all use this
  // one value.
  const int value = SaleValue(*duck);
  const engine::Vec3 at = transform().position();
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(value > 0 ? "Coins" : "Fart");
  if (ParticleManager* particles = ParticleManager::main.get()) {
    particles->Emit("CoinSplash", at, value);
    particles->ParticleAtPos("Fart", at);
  }
  if (UserManager* user = UserManager::main.get()) {
    user->UpdateItem(InventoryManager::ReturnItem("Coins", true), value);
  }
  EventManager* hub = EventManager::main.get();
  if (hub != nullptr) hub->Updatetxt();
  // Out of the farm before the save, so that the coins and the missing duck are stored together.
  duck->gameObject().setActive(false);
  world().destroy(&duck->gameObject());
  // Cleared before CloseMenu, which would otherwise set the state of the duck just sold.
  mob = nullptr;
  if (hub != nullptr) hub->SaveData();
  CloseMenu();
}

void PetPopup::CloseMenu() {
  if (MobObj* duck = mob.get()) {
    duck->state = MobObj::mobStates::Idle;
    duck->CheckState();
  }
  if (CameraControl* cam = CameraControl::main.get()) {
    PlayerControl* farmer = GameManager::farmer.get();
    // The camera goes back to the farmer, or to no target when there is none.
    cam->SetTarget(farmer != nullptr ? &farmer->gameObject() : nullptr);
    cam->newOffset(0, 0, cam->offset.z);
    cam->ResetZoom();
  }
  mob = nullptr;
  // With the list empty, Partner returns null whatever `mobId` holds; OpenMenu resets the index.
  mobs = {};
}

void PetPopup::SaveData() {
  MobObj* duck = mob.get();
  engine::InputField* input = field.get();
  // In the breed view the input field holds the partner's name, so saving then would give that
  // name to the selected duck.
  if (duck == nullptr || input == nullptr || BreedShown()) return;
  duck->gameObject().setName(MobObj::CleanName(input->text()));
}

// Null for an index outside the list and also for a partner that has gone since the list was made.
MobObj* PetPopup::Partner() const {
  if (mobId < 0 || mobId >= static_cast<int>(mobs.size())) return nullptr;
  return mobs[static_cast<size_t>(mobId)].get();
}

bool PetPopup::BreedShown() const {
  const engine::GameObject* panel = breedDisplay.get();
  return panel != nullptr && panel->activeSelf();
}

// Sets every label of that name, so a layout may show the same value in several places.
void PetPopup::SetLabel(const std::string& name, const std::string& value) {
  for (const auto& ref : texts) {
    engine::Text* label = ref.get();
    if (label != nullptr && label->gameObject().name() == name) label->setText(value);
  }
}

void PetPopup::ShowButton(const std::string& name, bool on) {
  for (const auto& ref : objs) {
    engine::GameObject* button = ref.get();
    if (button != nullptr && button->name() == name) button->setActive(on);
  }
}

void PetPopup::Target(engine::GameObject* obj) {
  if (CameraControl* cam = CameraControl::main.get()) cam->SetTarget(obj);
}

ENGINE_REGISTER_COMPONENT(PetPopup, "PetPopup") {
  b.op("OpenMenu", &PetPopup::OpenMenu);
  b.op("Breed", &PetPopup::Breed);
  b.op("LayEgg", &PetPopup::LayEgg);
  b.op("Reroll", &PetPopup::Reroll);
  b.op("SellMob", &PetPopup::SellMob);
  b.op("CloseMenu", &PetPopup::CloseMenu);
  b.op("SaveData", &PetPopup::SaveData);
  b.op("PrevNext", &PetPopup::PrevNext);
  b.op("SetBreed", &PetPopup::SetBreed);
}

}  // namespace pondaro
