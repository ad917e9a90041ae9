/*
 * Applies stored looks to a set of scene objects. ConfigObjs lists the objects, and a
 * VisualConfig's objId is an index into that list; ConfigTracks holds the looks, applied in order.
 * GetObjs fills the list, the track methods edit or step through the looks, and SaveConfig goes
 * the other way, reading the objects back into the current look. Since ids are positions,
 * reordering ConfigObjs would make saved looks address the wrong objects.
 */
#include "game/farm/MultiVisualConfig.h"

#include <algorithm>

#include "engine/content/EnumNames.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

namespace {

using Ignore = VisualConfigList::ConfigIgnore;

// To the nearest hundredth, halves to the even hundredth.
float hundredth(float v) { return engine::mathf::round(v * 100.0f) / 100.0f; }

std::string_view KindName(VisualConfigList::VisualType type) {
  const auto names = engine::EnumNames<VisualConfigList::VisualType>::names();
  const auto index = static_cast<size_t>(type);
  // A value outside the name table gives an empty name instead of a read past its end.
  return index < names.size() ? names[index] : std::string_view();
}

}  // namespace

// Writes each property unless the list ignores it. Active state and position apply without a
// sprite renderer; sprite and colour need one.
void MultiVisualConfig::Apply(const VisualConfigList& list, const VisualConfig& c,
                              engine::GameObject& o) {
  if (!list.CheckIgnore(Ignore::Active)) o.setActive(c.enable);
  if (!list.CheckIgnore(Ignore::Position)) o.transform().setLocalPosition({c.pos.x, c.pos.y, 0});
  engine::SpriteRenderer* sprite = o.getComponent<engine::SpriteRenderer>();
  if (sprite == nullptr) return;
  if (!list.CheckIgnore(Ignore::Sprite)) sprite->setSprite(c.sprite);
  if (!list.CheckIgnore(Ignore::Color)) sprite->setColor(c.sColor);
}

void MultiVisualConfig::SetConfig(const VisualConfigList* visualConfig) {
  if (visualConfig == nullptr) return;
  for (const VisualConfig& c : visualConfig->configs) {
    // A negative index is as far outside the list as a large one.
    if (c.objId < 0 || static_cast<size_t>(c.objId) >= ConfigObjs.size()) return;
    if (engine::GameObject* o = ConfigObjs[static_cast<size_t>(c.objId)].get()) {
      Apply(*visualConfig, c, *o);
    }
  }
}

void MultiVisualConfig::SetConfigs() {
  // Later tracks overwrite earlier ones where both set the same property of an object.
  for (const auto& config : ConfigTracks) SetConfig(config.get());
}

// Removes the first track of the same type and puts the new one at the end, so SetConfigs applies
// it last; the objects themselves do not change here.
void MultiVisualConfig::AddConfigData(const engine::AssetRef<VisualConfigList>& visualConfig) {
  const VisualConfigList* look = visualConfig.get();
  if (look == nullptr) return;
  const auto same = std::find_if(ConfigTracks.begin(), ConfigTracks.end(), [&](const auto& c) {
    return c.get() != nullptr && c->type == look->type;
  });
  if (same != ConfigTracks.end()) ConfigTracks.erase(same);
  ConfigTracks.push_back(visualConfig);
}

void MultiVisualConfig::AddConfig(const engine::AssetRef<VisualConfigList>& newConfig) {
  const VisualConfigList* look = newConfig.get();
  if (look == nullptr) return;
  // The type's number is the wanted position, cut to the list's length: type 3 with 2 tracks
  // inserts at 2. Tracks of the same type are kept.
  const size_t at = std::min(static_cast<size_t>(look->type), ConfigTracks.size());
  ConfigTracks.insert(ConfigTracks.begin() + static_cast<std::ptrdiff_t>(at), newConfig);
  SetConfig(look);
}

// Swaps in place, so the track order stays; a type not in the list adds nothing.
void MultiVisualConfig::SaveTrackValues(const engine::AssetRef<VisualConfigList>& visualConfig) {
  const VisualConfigList* look = visualConfig.get();
  if (look == nullptr) return;
  for (auto& c : ConfigTracks) {
    if (c.get() != nullptr && c->type == look->type) c = visualConfig;
  }
}

// Steps past either end wrap to the other: of 3 tracks, 2 plus 1 gives 0, and 0 minus 1 gives 2. A
// larger overshoot lands on that same end and is not carried further round.
void MultiVisualConfig::PrevNext(int i) {
  const int count = static_cast<int>(ConfigTracks.size());
  if (count == 0) return;
  currentTrack += i;
  if (currentTrack >= count) currentTrack = 0;
  if (currentTrack < 0) currentTrack = count - 1;
  if (configOnPrevNext) SetConfig(ConfigTracks[static_cast<size_t>(currentTrack)].get());
}

std::vector<std::string> MultiVisualConfig::GetCurrentVisualIds() const {
  std::vector<std::string> ids;
  for (const auto& c : ConfigTracks) {
    if (const VisualConfigList* look = c.get()) ids.push_back(look->Id());
  }
  return ids;
}

bool MultiVisualConfig::Holds(const engine::GameObject* obj) const {
  return std::any_of(ConfigObjs.begin(), ConfigObjs.end(),
                     [&](const auto& o) { return o.get() == obj; });
}

// Goes through all descendants depth first; the starting parent itself is not tested. New objects
// are appended and known ones skipped, so a repeated call keeps existing ids valid.
void MultiVisualConfig::CollectVisuals(engine::Transform& parent) {
  for (engine::Transform* child : parent.children()) {
    engine::GameObject& o = child->gameObject();
    if (o.compareTag("Visual") && !Holds(&o)) ConfigObjs.emplace_back(&o);
    CollectVisuals(*child);
  }
}

void MultiVisualConfig::GetObjs(engine::Transform* objParent) {
  CollectVisuals(objParent != nullptr ? *objParent : transform());
}

void MultiVisualConfig::SaveConfig() {
  if (currentTrack < 0 || static_cast<size_t>(currentTrack) >= ConfigTracks.size()) {
    currentTrack = 0;
  }
  if (ConfigTracks.empty()) return;
  VisualConfigList* look = ConfigTracks[static_cast<size_t>(currentTrack)].get();
  if (look == nullptr) return;
  look->configs.clear();
  const std::string_view kind = KindName(look->type);
  for (size_t k = 0; k < ConfigObjs.size(); ++k) {
    engine::GameObject* o = ConfigObjs[k].get();
    if (o == nullptr) continue;
    const bool all = look->type == VisualConfigList::VisualType::Non;
    if (!all && o->name().find(kind) == std::string::npos) continue;
    VisualConfig c;
    // The index in ConfigObjs, not a count of saved entries, so objects skipped above leave gaps
    // in the ids.
    c.objId = static_cast<int>(k);
    c.objName = o->name();
    c.enable = o->activeSelf();
    const engine::Vec3 p = o->transform().localPosition();
    // For example, 0.125 is stored as 0.12 and 0.375 as 0.38.
    c.pos = {hundredth(p.x), hundredth(p.y)};
    const engine::SpriteRenderer* sprite = o->getComponent<engine::SpriteRenderer>();
    c.sColor = sprite ? sprite->color() : engine::Color{0, 0, 0, 1};
    if (sprite != nullptr) c.sprite = sprite->sprite();
    look->configs.push_back(std::move(c));
  }
}

ENGINE_REGISTER_COMPONENT(MultiVisualConfig, "MultiVisualConfig") {
  b.op("SetConfigs", &MultiVisualConfig::SetConfigs);
  b.op("PrevNext", &MultiVisualConfig::PrevNext);
  b.op("SaveConfig", &MultiVisualConfig::SaveConfig);
}

}  // namespace pondaro
