/*
 * Writes the application's version into the text component once, when the component starts;
 * without a text component it does nothing.
 */
#include "game/screens/VersionDisplay.h"

#include "engine/runtime/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace pondaro {

void VersionDisplay::start() {
  if (engine::Text* label = getComponent<engine::Text>())
    label->setText(engine::Application::version());
}

ENGINE_REGISTER_COMPONENT(VersionDisplay, "VersionDisplay") {}

}  // namespace pondaro
