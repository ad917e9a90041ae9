#pragma once

#include <string>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

class CropControl;

// A small reward of a watched ad: it drifts away from where it appeared and, every `interval`
// seconds, treats each crop plot within `radius` once, as the matching tool would: a cloud waters
// planted plots, a heap of droppings fertilizes watered ones. It removes itself after `lifetime`
// seconds.
class AdRewardEffect : public engine::Component {
 public:
  enum class Treatment { Water, Fertilize };

  Treatment treatment = Treatment::Water;
  float lifetime = 6;
  float speed = 1.2f;
  float radius = 1.5f;
  float interval = 0.6f;
  // Shown at the effect on every round.
  std::string particle;

  template <class V>
  void fields(V& v) {
    v("treatment", treatment);
    v("lifetime", lifetime);
    v("speed", speed);
    v("radius", radius);
    v("interval", interval);
    v("particle", particle);
  }

  // Treats the plots below it now; how many were treated.
  int TreatPlots();

 protected:
  void start() override;
  void update() override;

 private:
  // Whether the plot takes this treatment now (and then applies it).
  bool Treat(CropControl& plot) const;

  engine::Vec3 drift_;
  std::vector<const engine::Object*> treated_;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::AdRewardEffect::Treatment, "Water", "Fertilize");
