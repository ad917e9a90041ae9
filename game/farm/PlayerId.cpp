/*
 * Writes the device identifier into the label at start; CopyText puts the label's current text on
 * the clipboard, and both do nothing without a label.
 */
#include "game/farm/PlayerId.h"

#include "engine/platform/DeviceServices.h"
#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void PlayerId::start() {
  if (engine::Text* label = text.get()) label->setText(engine::device::uniqueIdentifier());
}

void PlayerId::CopyText() {
  if (const engine::Text* label = text.get()) engine::device::setClipboardText(label->text());
}

ENGINE_REGISTER_COMPONENT(PlayerId, "PlayerId") { b.op("CopyText", &PlayerId::CopyText); }

}  // namespace pondaro
