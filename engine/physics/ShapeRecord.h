#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeWatcher.h"

class b2Body;
class b2Fixture;

namespace engine {

class GameObject;
class Shape;

// The simulation side of a Shape component, owned by the physics scene. A record outlives its
// component while notifications are being delivered; `epoch` tells a record that left (and maybe
// came back) from the one a notification was meant for.
struct ShapeRecord {
  Shape* shape = nullptr;
  GameObject* object = nullptr;
  BodyRecord* body = nullptr;  // the Body that carries it; none for a static shape
  b2Body* ownBody = nullptr;   // the static body of a shape without a Body
  std::vector<b2Fixture*> fixtures;
  std::vector<uint32_t> pairs;  // contact pairs it takes part in
  ShapeFrame frame;             // placement the fixtures were built with
  uint64_t stamp = 0;           // transform change stamp last synchronised
  uint64_t epoch = 0;           // bumped whenever it leaves the simulation
  uint32_t id = 0;              // registration order: stable order of query results
  uint32_t slot = 0;            // index among the registered shapes
  uint32_t queryMark = 0;
  int layer = 0;
  bool trigger = false;
  bool queued = false;  // among the records to synchronise
  ShapeWatcher watcher;

  b2Body* carrier() const { return body != nullptr ? body->b2 : ownBody; }
  bool inSimulation() const { return !fixtures.empty(); }
};

}  // namespace engine
