#pragma once

#include <array>

#include "engine/math/Vec2.h"

namespace engine {

class Body;
class GameObject;
class Shape;

// What a contact notification tells the components of one side. The pointers stay valid for the
// duration of the call.
struct Contact {
  Shape* shape = nullptr;  // this side's shape
  Shape* otherShape = nullptr;
  GameObject* otherObject = nullptr;  // the object that carries the other shape
  Body* otherBody = nullptr;          // the body that moves the other shape; none when static
  // Solid collisions only: where the shapes touch (world space) and the normal from this shape
  // towards the other. Trigger notifications carry no points.
  int pointCount = 0;
  std::array<Vec2, 2> points{};
  Vec2 normal;
  // The other body's velocity minus this side's, when the contact was found.
  Vec2 relativeVelocity;

  bool hasPoints() const { return pointCount > 0; }
  Vec2 firstPoint() const { return points[0]; }
};

}  // namespace engine
