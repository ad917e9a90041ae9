/*
 * Caches handles to an object's canvas group, rectangle and text, so that transitions can read and
 * change its opacity and the number it shows. Begin() fills them once. Whenever a handle yields
 * null, opacity falls back to startAlpha and the number reads as 0.
 */
#include "sdk/screens/Transitionable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Text.h"
#include "sdk/screens/LudexTransition.h"

namespace ludex {

void Transitionable::Begin() {
  if (started) return;
  started = true;
  engine::CanvasGroup* group = gameObject().getComponent<engine::CanvasGroup>();
  if (group == nullptr) {
    // Only a newly added group takes startAlpha, so an opacity set before Begin() carries over to
    // it; a group that is already there keeps its own.
    group = gameObject().addComponent<engine::CanvasGroup>();
    group->alpha = startAlpha;
    group->interactable = true;
    group->blocksRaycasts = false;
  }
  canvasGroup = group;
  rectTransform = gameObject().getComponent<engine::RectTransform>();
  text = gameObject().getComponent<engine::Text>();
}

float Transitionable::alpha() const {
  const engine::CanvasGroup* group = canvasGroup.get();
  return group != nullptr ? group->alpha : startAlpha;
}

void Transitionable::setAlpha(float value) {
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    group->alpha = value;
  } else {
    startAlpha = value;
  }
}

int32_t Transitionable::shownInt() const {
  const engine::Text* label = text.get();
  int32_t value = 0;
  if (label == nullptr || !engine::text::tryParseInt(label->text(), value)) return 0;
  return value;
}

void Transitionable::showInt(int32_t value) {
  if (engine::Text* label = text.get()) label->setText(std::to_string(value));
}

void Transitionable::onDestroy() { LudexTransition::Cancel(this); }

ENGINE_REGISTER_COMPONENT(Transitionable, "Transitionable") {}

}  // namespace ludex
