#pragma once

#include <cstdint>
#include <vector>

class b2Body;

namespace engine {

class Body;
class GameObject;
struct ShapeRecord;

// The simulation side of a Body component, owned by the physics scene.
struct BodyRecord {
  Body* body = nullptr;
  GameObject* object = nullptr;
  b2Body* b2 = nullptr;
  std::vector<ShapeRecord*> shapes;  // attached, whether in the simulation or not
  uint64_t stamp = 0;                // transform change stamp last exchanged with the body
  float syncedX = 0, syncedY = 0, syncedAngle = 0;  // pose last exchanged, radians
  float moveX = 0, moveY = 0;                       // pending move-to-position
  float keptVx = 0, keptVy = 0;                     // velocity to restore after the move step
  bool moveQueued = false;
  bool moving = false;
  bool inSimulation = false;
  uint32_t slot = 0;  // index among the bodies in the simulation
};

}  // namespace engine
