#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pondaro {

// Fills the texts and icons of a list tile or a panel by the names of its parts.
class GenericUIDisplay : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> group;
  std::vector<engine::Ref<engine::Image>> images;
  std::vector<engine::Ref<engine::Text>> text;
  engine::Color newColor{1, 1, 1, 1};

  template <class V>
  void fields(V& v) {
    v("group", group);
    v("images", images);
    v("text", text);
    v("newColor", newColor);
  }

  // A missing icon leaves the image transparent.
  void SetIcon(const engine::AssetRef<engine::Sprite>& newIcon, const std::string& targetName);
  void SetText(const std::string& newText, const std::string& targetName);
  void SetObj(bool active, const std::string& targetName);
  void OnOff(bool on);
};

}  // namespace pondaro
