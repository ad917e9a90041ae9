#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/web/WebView.h"

namespace ludex {

// Carries a platform web view on a scene object: the view closes with the object, and follows
// the opacity of the object's fade.
class WebViewObject : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}

  void Attach(std::unique_ptr<engine::WebView> view) { view_ = std::move(view); }
  engine::WebView* view() const { return view_.get(); }
  // Closes the platform view now, before its object goes at the end of the frame.
  void Close() { view_.reset(); }

 protected:
  void update() override;
  void onDestroy() override { Close(); }

 private:
  std::unique_ptr<engine::WebView> view_;
  float shownAlpha_ = -1;
};

}  // namespace ludex
