#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/farm/VisualConfigList.h"

namespace pondaro {

// The looks a character wears: its sprite objects in a fixed order and the configurations applied
// to them, one per kind of part.
class MultiVisualConfig : public engine::Component {
 public:
  int currentTrack = 0;
  bool configOnPrevNext = false;
  std::vector<engine::Ref<engine::GameObject>> ConfigObjs;
  std::vector<engine::AssetRef<VisualConfigList>> ConfigTracks;
  // Working references of the authoring steps.
  engine::Ref<engine::SpriteRenderer> rend;
  engine::Ref<engine::GameObject> setObj;
  engine::AssetRef<VisualConfigList> newVisual;

  template <class V>
  void fields(V& v) {
    v("currentTrack", currentTrack);
    v("configOnPrevNext", configOnPrevNext);
    v("ConfigObjs", ConfigObjs);
    v("ConfigTracks", ConfigTracks);
  }

  int CurrentTrack() const { return currentTrack; }

  // Applies one configuration; its entries stop at the first object outside ConfigObjs.
  void SetConfig(const VisualConfigList* visualConfig);
  void SetConfigs();
  // Records the look in place of the first one of its type, at the end (not applied).
  void AddConfigData(const engine::AssetRef<VisualConfigList>& visualConfig);
  // Inserts at the index of its type (kept within the list by the caller) and applies it.
  void AddConfig(const engine::AssetRef<VisualConfigList>& newConfig);
  void SaveTrackValues(const engine::AssetRef<VisualConfigList>& visualConfig);
  void PrevNext(int i);
  std::vector<std::string> GetCurrentVisualIds() const;

  // Authoring: appends every object tagged "Visual" below `objParent` (the character without one).
  void GetObjs(engine::Transform* objParent);
  // Authoring: records the objects' present state into the current configuration.
  void SaveConfig();

 private:
  static void Apply(const VisualConfigList& list, const VisualConfig& c, engine::GameObject& o);
  bool Holds(const engine::GameObject* obj) const;
  void CollectVisuals(engine::Transform& parent);
};

}  // namespace pondaro
