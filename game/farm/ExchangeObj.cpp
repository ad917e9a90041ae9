/*
 * Turns farm drops into coins through a bin's trigger area and solid body. A pile entering the
 * area goes through OfferPile to CheckItem, which sells a drop at once or stacks it until
 * StartSale begins a batch. ExchangeItems then pays for the stack, while RewardItems adds it to
 * reward, which is stored under the bin's own keys and collected later by touching the body. The
 * flag close refuses new produce while a batch is processed or a delivery waits. FirstActive must
 * set started_ before GetData can load anything.
 */
#include "game/farm/ExchangeObj.h"

#include <algorithm>
#include <cstdint>

#include "engine/json/Json.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Random.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/farm/CoinPurse.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/FarmEffects.h"
#include "game/farm/ObjectPileUp.h"
#include "game/farm/UpgradableControl.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/TimeManager.h"
#include "game/persistence/UserManager.h"
#include "game/services/AnalyticsManager.h"

namespace pondaro {

namespace {

constexpr const char* kOpenClose = "OpenClose";

// A bin without a pile yields an empty list. The list is returned by value, so callers can kill or
// unpile drops while looping over it.
std::vector<DropItemControl*> dropsOf(const ObjectPileUp* pile) {
  return pile != nullptr ? pile->ReturnPile() : std::vector<DropItemControl*>();
}

}  // namespace

// Starts from an empty state, then loads the stored delivery before an item is chosen, because
// ResetExchange reads reward to decide whether the bin may open. The hub later repeats GetData on
// reload and redraws the label on upgrades, since the bonus depends on the building's level.
void ExchangeObj::FirstActive() {
  DecoClass::FirstActive();
  reward = 0;
  getItem = {};
  close = false;
  DisplayPos();
  started_ = true;
  GetData();
  ResetExchange();
  SetDisplayText();
  if (EventManager* hub = EventManager::main.get()) {
    hub->onReloadData.add(this, &ExchangeObj::GetData);
    hub->onUpgrade.add(this, &ExchangeObj::SetDisplayText);
  }
}

std::string ExchangeObj::KeyBase() const {
  return gameObject().name() + "#" + std::to_string(binId);
}

// An id above 0 is kept. Otherwise the stored counter is raised and used: with no counter yet,
// max(0, 1000) + 1 gives 1001, and the next bin gets 1002. Storing the counter keeps later
// sessions from drawing the same id again.
void ExchangeObj::EnsureId() {
  if (binId > 0) return;
  binId = std::max(engine::prefs().getInt(kIdCounterKey, 0), kFirstDrawnId) + 1;
  engine::prefs().setInt(kIdCounterKey, binId);
}

void ExchangeObj::TakeOverNameKeys() {
  // Bins used to keep their delivery under their template's name only; the first one to load
  // carries it on, so a pending delivery is neither lost nor paid twice.
  const std::string oldValue = gameObject().name() + "_value";
  const std::string oldWait = gameObject().name() + "_wait";
  engine::Prefs& prefs = engine::prefs();
  if (!prefs.hasKey(oldValue) && !prefs.hasKey(oldWait)) return;
  // Values are copied only if this bin has neither key of its own, so an old delivery never
  // overwrites or mixes with a newer one. The old keys are deleted in both cases.
  if (!prefs.hasKey(ValueKey()) && !prefs.hasKey(WaitKey())) {
    if (prefs.hasKey(oldValue)) prefs.setInt(ValueKey(), prefs.getInt(oldValue));
    if (prefs.hasKey(oldWait)) prefs.setString(WaitKey(), prefs.getString(oldWait));
  }
  prefs.deleteKey(oldValue);
  prefs.deleteKey(oldWait);
}

// The product is formed in 64 bits so that a large extraValue does not overflow before the
// division. With extraValue 50 and currentconfig 3, percent is 145 and 7250 / 100 gives 72.
// Without a building the bonus is plain extraValue.
int ExchangeObj::BatchBonus() const {
  const UpgradableControl* building = upgradeObj.get();
  const int64_t percent = 100 + 15 * static_cast<int64_t>(building ? building->currentconfig : 0);
  return static_cast<int>(static_cast<int64_t>(extraValue) * percent / 100);
}

int ExchangeObj::PileCount() const {
  const ObjectPileUp* p = pile.get();
  return p != nullptr ? p->PileCount() : 0;
}

// The bounds are sorted first because std::clamp requires the lower one to come first. With
// minValue 5 and maxValue 2, a drop worth 9 is priced at 5.
int ExchangeObj::Price(int dropValue) const {
  if (minValue == 0 && maxValue == 0) return dropValue;
  return std::clamp(dropValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void ExchangeObj::Woobble() {
  if (engine::Animator* a = anim.get()) a->setTrigger("Wooble");
}

// Does nothing before FirstActive, so SetData may call it early; the load then happens on
// activation. Both the id and the key takeover must come before the read, as ValueKey contains
// binId.
void ExchangeObj::GetData() {
  if (!started_) return;
  EnsureId();
  TakeOverNameKeys();
  reward = engine::prefs().getInt(ValueKey(), 0);
  // Bins with a positive wait keep their close flag here, because ExchangeItems sets and clears it
  // during a sale. For a delivery bin this is where a finished wait reopens it, with reward still
  // to be collected.
  if (sellWait <= 0) {
    // Only a delivery with its reward pending waits: until its due time has passed and the farm
    // has had its update since it was loaded.
    const FarmManager* farm = FarmManager::main.get();
    const bool due = TimeManager::CheckDate(WaitKey()) && farm != nullptr && farm->update;
    close = Delivering() && reward > 0 && !due;
  }
  SetDisplayText();
}

// Chooses the next wanted item by starting at a random index and walking the list once around to
// the first unlocked item. With 4 items and start 2 the order is 2, 3, 0, 1. If none is unlocked,
// the random first choice stays.
void ExchangeObj::ResetExchange() {
  if (!getItems.empty()) {
    const size_t count = getItems.size();
    const auto start = static_cast<size_t>(engine::random().range(0, static_cast<int>(count)));
    getItem = getItems[start];
    UserManager* user = UserManager::main.get();
    for (size_t k = 0; k < count; ++k) {
      const engine::AssetRef<ItemObj>& candidate = getItems[(start + k) % count];
      const ItemObj* def = candidate.get();
      if (user != nullptr && def != nullptr && user->GetItem(def)->IsUnlock()) {
        getItem = candidate;
        break;
      }
    }
    // A delivery bin with a reward pending keeps its current close state; in other cases choosing
    // a new item opens the bin.
    if (!(Delivering() && reward > 0)) close = false;
  }
  if (engine::SpriteRenderer* icon = iconDisplay.get(); icon && getItem.get() != nullptr)
    icon->setSprite(getItem.get()->icon);
}

// Later cases override earlier ones: first the bonus or "Ready!", then the fill count such as
// "3/5" while drops lie on the pile, and last the delivery notice. "Ready!" therefore needs an
// open bin, a positive reward and an empty pile.
void ExchangeObj::SetDisplayText() {
  engine::Text* label = textDisplay.get();
  if (label == nullptr) return;
  std::string text = close || reward <= 0
                         ? "+" + std::to_string(BatchBonus() + reward) + "<sprite=7>"
                         : std::string("Ready!");
  if (const int count = PileCount(); count > 0)
    text = std::to_string(count) + "/" + std::to_string(itemMin);
  if (reward > 0 && close && Delivering()) text = "\nOn Delivery!";
  label->setText(text);
  if (engine::SpriteRenderer* icon = iconDisplay.get(); icon && reward > 0 && getItem.get())
    icon->setSprite(getItem.get()->icon);
}

// With both bounds 0, the amount is only an upper limit and the payout is drawn at random, so 10
// pays between 0 and 10. A draw of 0 plays the bounce sounds instead of the coin sounds. The lid
// is updated after kCloseDelay rather than at once.
void ExchangeObj::Exchange(int amount, engine::Vec3 pos) {
  if (minValue == 0 && maxValue == 0) amount = engine::random().range(0, amount + 1);
  DisplayPos();
  Woobble();
  FarmEffects::Sound(amount > 0 ? "Coins" : "Bounce");
  FarmEffects::Sound(amount > 0 ? "Clink" : "Bounce");
  CoinPurse::Change(amount);
  FarmEffects::Burst("Coins", pos, amount);
  FarmEffects::Particle("Sparks", pos);
  if (EventManager* hub = EventManager::main.get()) hub->Updatetxt();
  invoke("CloseBin", kCloseDelay, [this] { CloseBin(); });
}

void ExchangeObj::Kill(DropItemControl& drop) { drop.KillItem(); }

// An open bin with itemMin of 0 or less sells the drop on the spot. Otherwise the drop must match
// the wanted item's id and find room below itemMin; a bin with no wanted item accepts whatever is
// offered. Refused drops stay where they are.
void ExchangeObj::CheckItem(DropItemControl* newItem) {
  if (newItem == nullptr || close) return;
  if (itemMin <= 0) {
    Exchange(Price(newItem->value), newItem->transform().position());
    Kill(*newItem);
  } else if (ObjectPileUp* own = pile.get()) {
    const ItemObj* wanted = getItem.get();
    if (wanted == nullptr || (newItem->id == wanted->id && own->PileCount() < itemMin)) {
      // The pickup type marks the drop as still returnable: OfferPile hands back only drops of
      // this type.
      newItem->type = DropItemControl::types::pickup;
      newItem->PileUp(&own->transform());
      SetDisplayText();
    }
  }
  // Checked after each offered drop, so with itemMin 5 the batch starts as the fifth one lands.
  if (PileCount() >= itemMin) StartSale();
}

// Marks the batch as picked so that OfferPile no longer returns it to an empty carried pile. Any
// scheduled ChangeType call is cancelled first, so it cannot act on the drop after the mark. A
// negative sellWait then selects delivery; zero or more is the delay before the sale.
void ExchangeObj::StartSale() {
  for (DropItemControl* drop : dropsOf(pile.get())) {
    drop->cancelInvoke("ChangeType");
    drop->type = DropItemControl::types::picked;
  }
  if (Delivering()) {
    startRoutine(RewardItems());
  } else {
    invoke("TriggerExchange", sellWait, [this] { TriggerExchange(); });
  }
  DisplayPos();
}

// Clears scheduled calls and running routines first, so that a repeated trigger leaves just one
// ExchangeItems working on the pile.
void ExchangeObj::TriggerExchange() {
  cancelInvoke();
  stopAllRoutines();
  startRoutine(ExchangeItems());
}

void ExchangeObj::SellNow(DropItemControl& drop, int& total) {
  Woobble();
  Exchange(drop.value, drop.transform().position());
  total += drop.value;
  Kill(drop);
}

// Sells the stack one drop every kSaleStep with the bin closed. It works on a list taken at the
// start, so the live count is checked before each drop and the loop ends if the pile has been
// emptied meanwhile.
engine::Routine ExchangeObj::ExchangeItems() {
  close = true;
  int total = 0;
  for (DropItemControl* drop : dropsOf(pile.get())) {
    if (PileCount() == 0) break;
    SellNow(*drop, total);
    co_await engine::wait::seconds(kSaleStep);
  }
  // Drops still on the pile after the timed loop are sold together without pauses, before the
  // batch bonus is paid once.
  for (DropItemControl* late : dropsOf(pile.get())) SellNow(*late, total);
  if (extraValue > 0) Exchange(BatchBonus(), transform().position());
  SetDisplayText();
  ResetExchange();
  // ResetExchange opens the bin only when getItems has entries, so this line is needed for bins
  // without such a list.
  close = false;
  engine::Json parameters = engine::Json::object();
  parameters["itemAmount"] = total;
  parameters["name"] = exchangeName;
  AnalyticsManager::SendAnalytic("Exchange", parameters);
}

// Pays nothing yet: the drops' values are added to reward, so 4, 6 and 5 make 15, and the drops
// are removed one every kIntakeStep. The bin is left closed on purpose; GetData opens it once the
// delivery is due.
engine::Routine ExchangeObj::RewardItems() {
  close = true;
  for (DropItemControl* drop : dropsOf(pile.get())) {
    if (PileCount() == 0) break;
    reward += drop->value;
    Woobble();
    FarmEffects::Sound("Bounce");
    Kill(*drop);
    co_await engine::wait::seconds(kIntakeStep);
  }
  ReturnLateDrops();
  SetReward();
  SetDisplayText();
}

void ExchangeObj::ReturnLateDrops() {
  // A waiting bin takes nothing more: produce that landed meanwhile goes back to the ground.
  for (DropItemControl* late : dropsOf(pile.get())) late->UnPile();
}

// Stores the amount and the due date under the two keys GetData reads, which lets the delivery
// survive a reload. Without a game manager the wait is 0 minutes.
void ExchangeObj::SetReward() {
  engine::prefs().setInt(ValueKey(), reward);
  const GameManager* game = GameManager::main.get();
  TimeManager::SetDate(WaitKey(), 0, game ? game->newMinutes : 0);
}

// The reward is paid together with the batch bonus and must be zeroed before the next two calls:
// ClearData redraws the label from it, and ResetExchange keeps a delivery bin closed while it is
// positive.
void ExchangeObj::GetReward() {
  Exchange(reward + BatchBonus(), transform().position());
  reward = 0;
  ClearData();
  ResetExchange();
}

void ExchangeObj::ClearData() {
  engine::prefs().deleteKey(ValueKey());
  engine::prefs().deleteKey(WaitKey());
  SetDisplayText();
}

// A bin with a pile stays open as long as something lies on it. A bin without one has no count to
// go by, so each call toggles the lid.
void ExchangeObj::CloseBin() {
  if (engine::Animator* a = anim.get()) {
    if (pile.get() == nullptr) {
      a->setBool(kOpenClose, !a->getBool(kOpenClose));
    } else {
      a->setBool(kOpenClose, PileCount() > 0);
    }
  }
  DisplayPos();
}

void ExchangeObj::DisplayPos() {
  engine::GameObject* holder = display.get();
  const ObjectPileUp* p = pile.get();
  if (holder == nullptr || p == nullptr) return;
  holder->transform().setPosition(p->transform().position() +
                                  engine::Vec3(0, 0.35f * static_cast<float>(PileCount()), 0));
}

void ExchangeObj::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  DecoClass::CollisionCheck(obj, type);
  if (!isActiveAndEnabled() || obj == nullptr) return;
  // An open bin raises its lid for every event type, leaving included. CloseBin's toggle then
  // starts from a raised lid, so a bin without a pile ends up shut.
  if (!close) {
    if (engine::Animator* a = anim.get()) a->setBool(kOpenClose, true);
  }
  const bool leaving = type.starts_with("TrigExit") || type.starts_with("CollExit");
  const bool entering = type.starts_with("TrigEnter") || type.starts_with("CollEnter");
  if (leaving && !entering) CloseBin();
}

// One touch either gives or takes, never both: a pile that carries something only offers its
// drops, even if all are refused.
void ExchangeObj::OfferPile(ObjectPileUp& carried) {
  const std::vector<DropItemControl*> drops = carried.ReturnPile();
  if (!drops.empty()) {
    for (DropItemControl* drop : drops) CheckItem(drop);
    return;
  }
  if (close) return;
  // An empty pile takes back what waits in the bin, unless the batch is already sold.
  std::vector<DropItemControl*> waiting;
  for (DropItemControl* drop : dropsOf(pile.get())) {
    if (drop->type == DropItemControl::types::pickup) waiting.push_back(drop);
  }
  carried.PassPile(waiting);
  SetDisplayText();
}

void ExchangeObj::onTriggerEnter(const engine::Contact& contact) {
  engine::GameObject* other = contact.otherObject;
  // Only the bin's trigger area takes produce; its solid body would offer the same pile again.
  if (other == nullptr || !isActiveAndEnabled() || !SensedByArea(contact)) return;
  CollisionCheck(other, "TrigEnter");
  ObjectPileUp* carried = other->getComponent<ObjectPileUp>();
  // The bin's own pile is skipped, as it would otherwise be offered to itself.
  if (carried != nullptr && carried != pile.get()) OfferPile(*carried);
  SetDisplayText();
}

void ExchangeObj::onTriggerExit(const engine::Contact& contact) {
  if (SensedByArea(contact)) CloseBin();
}

bool ExchangeObj::SensedByArea(const engine::Contact& contact) {
  return contact.shape != nullptr && contact.shape->isTrigger();
}

// The farmer collects by bumping into the solid body. For a delivery bin, being open with a
// positive reward means that the wait is over.
void ExchangeObj::onCollisionEnter(const engine::Contact& contact) {
  engine::GameObject* other = contact.otherObject;
  if (other == nullptr || !other->compareTag("Farmer") || close || reward <= 0) return;
  GetReward();
}

StoreDataClass ExchangeObj::ReturnData() {
  StoreDataClass record = DecoClass::ReturnData();
  record.i.push_back(binId);
  return record;
}

void ExchangeObj::SetData(const StoreDataClass& storeData) {
  const bool restored = RestoreDeco(storeData);
  Sort();
  // The id is the fifth integer, so shorter records leave the current one alone. A changed id
  // changes both storage keys, hence the second GetData.
  if (restored && storeData.i.size() >= 5 && storeData.i[4] > 0 && storeData.i[4] != binId) {
    binId = storeData.i[4];
    GetData();
  }
}

ENGINE_REGISTER_COMPONENT(ExchangeObj, "ExchangeObj") {
  b.op("TriggerExchange", &ExchangeObj::TriggerExchange);
  b.op("CloseBin", &ExchangeObj::CloseBin);
  b.op("SetDisplayText", &ExchangeObj::SetDisplayText);
  b.op("GetData", &ExchangeObj::GetData);
}

}  // namespace pondaro
