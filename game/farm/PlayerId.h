#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace pondaro {

// A label with the device's identifier, for support requests; a button copies it.
class PlayerId : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  template <class V>
  void fields(V& v) {
    v("text", text);
  }

  void CopyText();

 protected:
  void start() override;
};

}  // namespace pondaro
