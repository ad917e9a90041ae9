#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/ShapeRecord.h"

class b2Body;
class b2World;
class b2ContactFilter;

namespace engine {

class Body;
class Shape;
class ShapeGeometry;
class World;

// The simulation behind a PhysicsWorld: the Box2D world, the records of every registered body and
// shape, the two-way synchronisation with transforms, contact tracking and overlap queries.
class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  World& world() const { return world_; }

  // Shapes (while active and enabled).
  void addShape(Shape& shape);
  void removeShape(Shape& shape);
  void refreshShape(Shape& shape);
  void setShapeTrigger(Shape& shape);
  void setShapeMaterial(Shape& shape);

  // Bodies. A record exists from the first enable (or the first attached shape) to destruction.
  BodyRecord& recordOf(Body& body);
  void enableBody(Body& body);
  void disableBody(Body& body);
  void destroyBody(Body& body);
  void applyBodySettings(Body& body);
  void updateMass(BodyRecord& rec);
  // Brings one body up to date with its transform before its pose is read.
  void syncBody(BodyRecord& rec);
  void teleport(BodyRecord& rec, Vec2 position, float radians);
  void queueMove(BodyRecord& rec);

  void step(float dt);
  // Moves bodies and shapes to their objects where code moved those since the last exchange.
  void syncTransforms();

  // Every registered shape whose simulated geometry overlaps `query` (world space) and whose
  // layer is in `layerMask`, in registration order. `self`, when given, is left out together with
  // the other shapes of its object and of its body. With `firstOnly` it stops at the first.
  std::vector<Shape*> overlap(const ShapeGeometry& query, uint32_t layerMask, const Shape* self,
                              bool firstOnly);

  LayerMatrix& layers() { return layers_; }
  // After the layer matrix changed.
  void refilterAll();

  size_t contactPairCount() const { return contacts_.pairCount(); }

 private:
  ShapeRecord& allocShape();
  BodyRecord& allocBody();
  void freeShape(ShapeRecord& rec);
  void freeBody(BodyRecord& rec);
  void flushFrees();

  Body* findBody(const Shape& shape, const Body* ignore) const;
  void attach(ShapeRecord& rec, Body* body);
  void detachFromBody(ShapeRecord& rec);
  void reattach(ShapeRecord& rec, const Body* ignore);
  void enterSimulation(ShapeRecord& rec);
  void leaveSimulation(ShapeRecord& rec);
  void rebuild(ShapeRecord& rec);
  void createFixtures(ShapeRecord& rec, const ShapeGeometry& geometry);
  void destroyFixtures(ShapeRecord& rec);
  void geometryOf(const ShapeRecord& rec, ShapeGeometry& out, ShapeFrame& frame) const;
  b2Body* createOwnBody(ShapeRecord& rec);
  void placeOwnBody(ShapeRecord& rec);
  void wakeAround(b2Body* body);

  void syncLayers();
  void syncShape(ShapeRecord& rec);
  void applyMoves(float dt);
  void restoreMoves();
  void writeBack();
  void scanContacts();
  void senseStillBodies();

  // Guards every entry that may run handlers: records released meanwhile are reused only once
  // the outermost entry is done.
  class Busy;

  World& world_;
  LayerMatrix layers_;
  ContactTracker contacts_;
  std::unique_ptr<b2World> b2_;
  std::unique_ptr<b2ContactFilter> filter_;

  // Shapes whose placement may have changed since they were last synchronised; declared before
  // the records, whose watchers feed it.
  std::vector<ShapeRecord*> moved_;
  uint64_t layerChanges_ = 0;  // GameObject::layerChanges() when layers were last read
  std::deque<ShapeRecord> shapePool_;
  std::vector<ShapeRecord*> freeShapes_;
  std::vector<ShapeRecord*> shapes_;  // registered
  std::deque<BodyRecord> bodyPool_;
  std::vector<BodyRecord*> freeBodies_;
  std::vector<BodyRecord*> bodies_;  // in the simulation
  std::vector<BodyRecord*> moves_;
  // Records released while notifications run; reused once they are done.
  std::vector<ShapeRecord*> retiredShapes_;
  std::vector<BodyRecord*> retiredBodies_;
  uint32_t nextShapeId_ = 0;
  uint32_t queryMark_ = 0;
  int busy_ = 0;
};

}  // namespace engine
