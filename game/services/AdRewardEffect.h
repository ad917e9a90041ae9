#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

// A small reward of a watched ad: it drifts away from where it appeared and, every `interval`
// seconds, treats each crop plot within `radius` once (a cloud waters, a heap of droppings
// fertilizes) through the operation `plotOperation` of its `plotComponent`, with an effect and a
// sound; it removes itself after `lifetime` seconds.
class AdRewardEffect : public engine::Component {
 public:
  float lifetime = 6;
  float speed = 1.2f;
  float radius = 1.5f;
  float interval = 0.6f;
  std::string plotComponent = "CropControl";
  std::string plotOperation;
  int operationArgument = 0;
  bool passArgument = false;
  std::string particle;
  std::string sound;

  template <class V>
  void fields(V& v) {
    v("lifetime", lifetime);
    v("speed", speed);
    v("radius", radius);
    v("interval", interval);
    v("plotComponent", plotComponent);
    v("plotOperation", plotOperation);
    v("operationArgument", operationArgument);
    v("passArgument", passArgument);
    v("particle", particle);
    v("sound", sound);
  }

  // Treats the plots below it now; how many were new.
  int TreatPlots();

 protected:
  void start() override;
  void update() override;

 private:
  engine::Vec3 drift_;
  std::vector<const engine::Object*> treated_;
};

}  // namespace pondaro
