#pragma once

#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/particles/ParticleSettings.h"

namespace engine {

// A named particle effect, a JSON asset holding the fields of ParticleSettings:
//   {"duration": 0.5, "bursts": [{"time": 0, "count": 12}], "lifetime": [0.4, 0.8],
//    "speed": [1, 3], "colorOverLife": [{"time": 0, "color": "#FFFFFF"},
//    {"time": 1, "color": "#FFFFFF00"}], "shape": "Circle", "simulationSpace": "World"}
class ParticleEffect {
 public:
  // Shared per path for the run; null (logged once) when missing.
  static std::shared_ptr<ParticleEffect> loadAsset(const std::string& path);
  static std::shared_ptr<ParticleEffect> fromJson(const Json& json, std::string name,
                                                  std::string* error = nullptr);

  const std::string& name() const { return name_; }
  const ParticleSettings& settings() const { return settings_; }

 private:
  std::string name_;
  ParticleSettings settings_;
};

}  // namespace engine
