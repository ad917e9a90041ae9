/*
 * Copies the canvas group's alpha to the web view on update, but only when it differs from the
 * last value sent, -1 at first.
 */
#include "sdk/screens/WebViewObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace ludex {

void WebViewObject::update() {
  const auto* group = gameObject().getComponent<engine::CanvasGroup>();
  if (view_ == nullptr || group == nullptr || group->alpha == shownAlpha_) return;
  shownAlpha_ = group->alpha;
  view_->setAlpha(shownAlpha_);
}

ENGINE_REGISTER_COMPONENT(WebViewObject, "WebViewObject") {}

}  // namespace ludex
