#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"

namespace pondaro {

class PopupClass;

// A button that must be held: the fill grows while it is held and a complete hold opens the
// popup. Bound to the button's press and release.
class ButtonHoldAction : public engine::Component {
 public:
  bool holdCheck = false;
  // Progress; 1 is complete.
  float hold = 0;
  // Progress per second; 0 means 0.1.
  float fillTime = 0;
  engine::Ref<engine::Image> fill;
  engine::Ref<PopupClass> popup;
  // Releasing a complete hold opens the popup.
  bool holdAction = false;
  // Does nothing until the tutorial is finished.
  bool returnInTutorial = false;

  template <class V>
  void fields(V& v) {
    v("holdCheck", holdCheck);
    v("hold", hold);
    v("fillTime", fillTime);
    v("fill", fill);
    v("popup", popup);
    v("holdAction", holdAction);
    v("returnInTutorial", returnInTutorial);
  }

  void HoldDown();
  void HoldUp();
  // Another driver, called once a frame from outside while the button is held.
  void HoldDownCount();
  void OpenPopup();

 protected:
  void start() override;

 private:
  engine::Routine Count();
  bool Waiting() const;
  // The fill shows `hold` above `threshold`, tinted grey and faded by the progress.
  void ShowFill(float threshold);

  engine::RoutineHandle counting_;
};

}  // namespace pondaro
