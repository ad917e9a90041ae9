// Feeds arbitrary records to every saved kind of the shipped content: each template that carries
// a save contract, and the inventory's items. The bytes are one record as the holder files keep
// it ({"i": [...], "f": [...], "s": [...]}). Each kind is restored from it; what it then saves
// must restore to the very same record (a loaded state writes back what it read).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/Definition.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "fuzz/game/GameFuzzWorld.h"
#include "game/core/IStoreable.h"
#include "game/core/ItemObj.h"

namespace {

std::vector<pondaro::IStoreable*>& savedKinds() {
  static std::vector<pondaro::IStoreable*>* kinds = [] {
    auto* out = new std::vector<pondaro::IStoreable*>;
    engine::World& world = pondaro::fuzz::gameWorld();
    for (engine::GameObject* original : engine::AssetLibrary::current().templates("")) {
      if (original->getComponentsInChildren<pondaro::IStoreable>(true).empty()) continue;
      engine::GameObject* copy = world.instantiate(*original);
      for (auto* s : copy->getComponentsInChildren<pondaro::IStoreable>(true)) out->push_back(s);
    }
    for (const auto& item : engine::loadAll<pondaro::ItemObj>("Items")) out->push_back(item.get());
    return out;
  }();
  return *kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<pondaro::IStoreable*>& kinds = savedKinds();
  const auto json = engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  pondaro::StoreDataClass record;
  if (!json || !json->is_object() || !engine::fromJson(*json, record)) return 0;
  for (pondaro::IStoreable* kind : kinds) {
    kind->SetData(record);
    const pondaro::StoreDataClass saved = kind->ReturnData();
    kind->SetData(saved);
    if (!(kind->ReturnData() == saved)) __builtin_trap();
  }
  return 0;
}
