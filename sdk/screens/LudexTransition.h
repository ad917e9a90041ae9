#pragma once

#include <memory>
#include <vector>

#include "ludex/LudexLog.h"
#include "sdk/screens/Transition.h"

namespace engine {
class GameObject;
}

namespace ludex {

class Transitionable;

// The SDK's tweening: every running transition, advanced by the SDK's frame time, which stands
// still while the application has no focus.
class LudexTransition {
 public:
  static LudexLog& logger();
  static std::vector<std::shared_ptr<Transition>>& transitions();

  // delay and time in milliseconds. None, with an error, when the object has no Transitionable.
  static std::shared_ptr<Transition> To(engine::GameObject* target, float delay = 0,
                                        float time = 300, const TransitionTargets& to = {});
  static void Update(float delta);
  static void Cancel(const std::shared_ptr<Transition>& transition);
  static void Cancel(Transitionable* transitionable);
  static void Cancel(engine::GameObject* object);
  // Forgets every transition (a new start of the application).
  static void Reset();
};

}  // namespace ludex
