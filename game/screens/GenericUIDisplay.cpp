/*
 * Routes texts, sprites and visibility to child parts by name, through one shared lookup. A name
 * that matches nothing changes nothing.
 */
#include "game/screens/GenericUIDisplay.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

namespace {

// Calls back for every match, not just the first, so parts sharing a name change together; null
// references are skipped.
template <class T, class F>
void forNamed(const std::vector<engine::Ref<T>>& parts, const std::string& targetName, F&& call) {
  for (const auto& ref : parts) {
    if (T* part = ref.get(); part != nullptr && part->name() == targetName) call(*part);
  }
}

}  // namespace

void GenericUIDisplay::SetIcon(const engine::AssetRef<engine::Sprite>& newIcon,
                               const std::string& targetName) {
  // Any earlier tint is replaced: white at full alpha with a sprite, alpha 0 without one.
  newColor = engine::Color(1, 1, 1, newIcon.get() != nullptr ? 1.0f : 0.0f);
  forNamed(images, targetName, [&](engine::Image& image) {
    image.sprite = newIcon;
    image.color = newColor;
  });
}

void GenericUIDisplay::SetText(const std::string& newText, const std::string& targetName) {
  forNamed(text, targetName, [&](engine::Text& label) { label.setText(newText); });
}

void GenericUIDisplay::SetObj(bool active, const std::string& targetName) {
  forNamed(images, targetName, [&](engine::Image& image) { image.gameObject().setActive(active); });
  forNamed(text, targetName, [&](engine::Text& label) { label.gameObject().setActive(active); });
}

void GenericUIDisplay::OnOff(bool on) {
  // Only the alpha changes; the game objects stay active.
  if (engine::CanvasGroup* g = group.get()) g->alpha = on ? 1.0f : 0.0f;
}

ENGINE_REGISTER_COMPONENT(GenericUIDisplay, "GenericUIDisplay") {
  b.op("OnOff", &GenericUIDisplay::OnOff);
}

}  // namespace pondaro
