/*
 * Joins the documents of all holders into one text for saving, and on loading splits that text and
 * hands each piece back by its position, so the order of `objDatas` is part of the file format. At
 * start it subscribes to the hub, loads the farm and then bounds the camera. UpdateFarm is driven
 * by the load or by the reload event, and nothing here clears its `update` flag once it is set.
 */
#include "game/persistence/FarmManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/CameraControl.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/IStoreable.h"
#include "game/persistence/StoreDataManager.h"
#include "game/persistence/TimeManager.h"

namespace pondaro {

engine::Ref<FarmManager> FarmManager::main;

namespace {

constexpr std::string_view kDocumentEnd = "//";

// Gives one piece more than there are separators: "a//b//" becomes "a", "b" and an empty piece.
// The views point into `text`, which must outlive them.
std::vector<std::string_view> splitDocuments(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (size_t at = text.find(kDocumentEnd); at != std::string_view::npos;
       at = text.find(kDocumentEnd, from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + kDocumentEnd.size();
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

// An empty piece counts as blank too. The unsigned char matters because isspace is undefined for
// negative values.
bool blank(std::string_view piece) {
  return std::all_of(piece.begin(), piece.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void FarmManager::awake() {
  main = this;
  GameManager::farm = this;
}

void FarmManager::start() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->onSaveData.add(this, &FarmManager::SaveFarm);
    hub->onReloadData.add(this, &FarmManager::UpdateFarm);
  }
  LoadFarm();
  if (CameraControl* camera = CameraControl::main.get()) camera->SetBoundsToBg(bounds.get());
}

void FarmManager::onDestroy() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->onSaveData.remove(this, &FarmManager::SaveFarm);
    hub->onReloadData.remove(this, &FarmManager::UpdateFarm);
  }
}

engine::Transform* FarmManager::spawnField() const {
  StoreObjControl* field = StoreField.get();
  return field ? &field->transform() : nullptr;
}

void FarmManager::SaveFarm() {
  std::string text;
  // An empty holder reference still writes a document, so the holders after it keep their
  // positions in the file.
  for (const auto& holder : objDatas) {
    text +=
        StoreDataManager::ObjToData(holder ? holder->SavedObjects() : std::vector<IStoreable*>());
    text += kDocumentEnd;
  }
  StoreDataManager::SaveObjToJson(text, FileName());
}

void FarmManager::LoadFarm() {
  LoadDataToObj();
  // The start-up's reload event runs the update; running it here too would age the farm twice.
  if (!GameManager::ReloadPending()) UpdateFarm();
}

void FarmManager::LoadDataToObj() {
  const std::string text = StoreDataManager::LoadObjToString(FileName());
  if (text.empty()) return;
  // Each holder adds at least its separator when saved, so a text shorter than the number of
  // holders cannot be a full farm and is ignored.
  if (objDatas.empty() || text.size() < objDatas.size()) return;
  const std::vector<std::string_view> pieces = splitDocuments(text);
  // Three holders save as "a//b//c//", which splits into four pieces; the smaller count drops the
  // empty last one. If holders were added since the save, the extra ones keep their authored
  // state.
  const size_t count = std::min(pieces.size(), objDatas.size());
  // Every document is read before any holder changes, so that a damaged file restores nothing
  // and is kept aside instead of being overwritten by the next save.
  std::vector<std::optional<StoreDatasClass>> documents(count);
  for (size_t k = 0; k < count; ++k) {
    // A blank piece leaves its entry unset, and the second loop then passes over that holder.
    if (blank(pieces[k])) continue;
    std::string fault;
    documents[k] = StoreDataManager::ParseDocument(pieces[k], &fault);
    if (!documents[k]) {
      StoreDataManager::KeepAside(FileName(), "document " + std::to_string(k + 1) + ": " + fault);
      return;
    }
  }
  for (size_t k = 0; k < count; ++k) {
    if (documents[k] && objDatas[k]) objDatas[k]->CustomLoadObj(*documents[k]);
  }
}

void FarmManager::UpdateFarm() {
  // CheckDate stands first so that it is called each time; behind a flag that is already true it
  // would be skipped.
  update = TimeManager::CheckDate(FileName()) || GameManager::waitPass || update;
  if (!update) return;
  invoke("DelayFill", 0.5f, [this] { DelayFill(); });
  if (StoreObjControl* field = StoreField.get()) {
    for (IStoreable* storeable : field->SavedObjects()) storeable->callUpdate();
  }
  const GameManager* manager = GameManager::main.get();
  // Stamped under the same name that CheckDate reads, and only when an update has run.
  TimeManager::SetDate(FileName(), 0, manager ? manager->newMinutes : 0);
}

void FarmManager::DelayFill() {
  if (StoreObjControl* field = StoreField.get()) field->FillPoints();
}

engine::Vec3 FarmManager::ReturnGridPos(engine::Vec3 oldPos) const {
  const engine::Grid* cells = grid.get();
  if (cells == nullptr) return oldPos;
  // With unit cells starting at the world origin, (2.7, 1.2) falls in cell (2, 1) and comes back
  // as (2, 1). Without a grid the position is returned unchanged.
  return cells->cellToWorld(cells->worldToCell(oldPos));
}

ENGINE_REGISTER_COMPONENT(FarmManager, "FarmManager") {
  b.op("SaveFarm", &FarmManager::SaveFarm);
  b.op("LoadFarm", &FarmManager::LoadFarm);
  b.op("UpdateFarm", &FarmManager::UpdateFarm);
  b.op("DelayFill", &FarmManager::DelayFill);
}

}  // namespace pondaro
