#include "game/core/InputUIArea.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/InputControl.h"

namespace pondaro {

void InputUIArea::onPointerEnter(const engine::PointerEventData&) { InputControl::OverUI(); }

void InputUIArea::onPointerExit(const engine::PointerEventData& e) {
  // Moving from one element of the area to another is not leaving it.
  if (e.hovered != nullptr && e.hovered->transform().isChildOf(transform())) return;
  InputControl::OffUI();
}

ENGINE_REGISTER_COMPONENT(InputUIArea, "InputUIArea") {}

}  // namespace pondaro
