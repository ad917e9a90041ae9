/*
 * Keeps a Box2D world in step with the scene's transforms, bodies and shapes, and answers overlap
 * queries from it. A shape's fixtures hang on the nearest Body at or above its object, or on a
 * static b2Body of its own when there is none. A step pulls changed transforms in, lets Box2D
 * advance, writes the poses back, gathers the touching pairs in contacts_ and only then notifies
 * handlers. Those handlers may add or remove shapes and bodies in the middle of a call, so calls
 * that can run them hold a Busy, which delays the reuse of freed records until the outermost one
 * ends.
 */
#include "engine/physics/PhysicsScene.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Body.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Reads back the record that createFixtures() stored in the user data. Several fixtures can lead
// to the same record, one for each piece of the shape.
ShapeRecord* shapeRecordOf(const b2Fixture* f) {
  return reinterpret_cast<ShapeRecord*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

bool finite(float v) { return std::isfinite(v); }

// Friction, bounce and damping below zero (or not numbers) would send the solver off to infinity.
float nonNegative(float v) { return finite(v) && v > 0 ? v : 0.0f; }

// A transform's world pose as the simulation takes it; what is not finite counts as zero, since
// the simulation cannot recover from it.
struct Pose {
  b2Vec2 position;
  float angle;
};
// Each component is replaced on its own, so a position of (NaN, 2) becomes (0, 2). Degrees become
// radians here, and z is dropped.
Pose poseOf(const Transform& t) {
  const Vec3 p = t.position();
  const float a = t.angle() * mathf::Deg2Rad;
  return {{finite(p.x) ? p.x : 0.0f, finite(p.y) ? p.y : 0.0f}, finite(a) ? a : 0.0f};
}

b2BodyType typeOf(BodyKind kind) {
  switch (kind) {
    case BodyKind::Kinematic:
      return b2_kinematicBody;
    case BodyKind::Static:
      return b2_staticBody;
    case BodyKind::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// The simulation's primitive for one piece of geometry.
class PieceShape {
 public:
  // shape_ points at a member of this same object, so the result of get() is valid only while the
  // PieceShape lives. CreateFixture() clones the shape it is given, which is why a local one is
  // enough there.
  explicit PieceShape(const ShapePiece& p) {
    switch (p.kind) {
      case ShapePiece::Kind::Circle:
        circle_.m_p.Set(p.points[0].x, p.points[0].y);
        circle_.m_radius = p.radius;
        shape_ = &circle_;
        break;
      case ShapePiece::Kind::Polygon: {
        // Relies on the piece holding no more than b2_maxPolygonVertices points, as the loop does
        // not check.
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < p.count; ++i)
          v[i].Set(p.points[static_cast<size_t>(i)].x, p.points[static_cast<size_t>(i)].y);
        polygon_.Set(v, p.count);
        shape_ = &polygon_;
        break;
      }
      case ShapePiece::Kind::Segment:
        edge_.SetTwoSided({p.points[0].x, p.points[0].y}, {p.points[1].x, p.points[1].y});
        shape_ = &edge_;
        break;
    }
  }
  const b2Shape* get() const { return shape_; }

 private:
  b2CircleShape circle_;
  b2PolygonShape polygon_;
  b2EdgeShape edge_;
  const b2Shape* shape_ = nullptr;
};

// Overlap of the authored geometry: the thin skin the solver keeps around polygons and edges is
// left out, so that queries answer for the shapes as drawn.
bool overlapsExactly(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                     const b2Transform& xb) {
  // Measures the distance with the polygon and edge radii set to zero, while a circle keeps its
  // radius because that is its real size. With the default radii, two boxes separated by a gap
  // smaller than their combined skins would count as overlapping.
  b2DistanceInput in;
  in.proxyA.Set(&a, 0);
  in.proxyB.Set(&b, 0);
  in.proxyA.m_radius = a.GetType() == b2Shape::e_circle ? a.m_radius : 0.0f;
  in.proxyB.m_radius = b.GetType() == b2Shape::e_circle ? b.m_radius : 0.0f;
  in.transformA = xa;
  in.transformB = xb;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  // b2Distance() gives zero for overlapping shapes; the small tolerance lets shapes that just
  // touch count in spite of rounding.
  return out.distance < 10.0f * b2_epsilon;
}

// Takes the place of Box2D's own category and mask filter. It reads the layer cached in the
// record, not the object's current one, so syncLayers() has to run before a layer change has any
// effect.
class LayerFilter : public b2ContactFilter {
 public:
  explicit LayerFilter(const LayerMatrix& layers) : layers_(layers) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return layers_.interact(shapeRecordOf(a)->layer, shapeRecordOf(b)->layer);
  }

 private:
  const LayerMatrix& layers_;
};

template <class F>
class FixtureQuery : public b2QueryCallback {
 public:
  explicit FixtureQuery(F f) : f_(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

 private:
  F f_;
};

// Calls f for fixtures whose broad-phase boxes overlap the box. These are only candidates, since
// the boxes are larger than the shapes, and f returns false to stop the search.
template <class F>
void queryBox(b2World& world, const b2AABB& box, F f) {
  FixtureQuery<F> q(std::move(f));
  world.QueryAABB(&q, box);
}

// Removes in constant time by moving the last item into the gap, so the order is not kept.
// Removing A from [A, B, C] gives [C, B] and sets C's slot to 0. An item that is not at its
// recorded slot is left alone, so removing twice does no harm.
template <class T>
void swapRemove(std::vector<T*>& list, T* item, uint32_t T::*slot) {
  const uint32_t i = item->*slot;
  if (i >= list.size() || list[i] != item) return;
  T* moved = list.back();
  list[i] = moved;
  moved->*slot = i;
  list.pop_back();
}

template <class T>
void eraseValue(std::vector<T>& list, const T& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// Counts nested calls into the scene. Freed records stay retired until the count returns to zero,
// so a caller further up the stack can still read its record and see from the null shape or body
// that a handler removed it.
class PhysicsScene::Busy {
 public:
  explicit Busy(PhysicsScene& scene) : scene_(scene) { ++scene_.busy_; }
  ~Busy() {
    if (--scene_.busy_ == 0) scene_.flushFrees();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  PhysicsScene& scene_;
};

PhysicsScene::PhysicsScene(World& world)
    : world_(world),
      b2_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      filter_(std::make_unique<LayerFilter>(layers_)) {
  // The b2World keeps just this pointer, so filter_ has to stay alive for as long as the world
  // uses it.
  b2_->SetContactFilter(filter_.get());
  b2_->SetAllowSleeping(true);
}

PhysicsScene::~PhysicsScene() = default;

// ---------------------------------------------------------------- records

ShapeRecord& PhysicsScene::allocShape() {
  if (freeShapes_.empty()) return shapePool_.emplace_back();
  ShapeRecord* rec = freeShapes_.back();
  freeShapes_.pop_back();
  // The epoch goes on counting across reuse, so an epoch remembered for the record's previous
  // shape does not match the new one.
  const uint64_t epoch = rec->epoch;
  const bool queued = rec->queued;  // it may still be on the queue
  *rec = ShapeRecord{};
  rec->epoch = epoch;
  rec->queued = queued;
  return *rec;
}

BodyRecord& PhysicsScene::allocBody() {
  if (freeBodies_.empty()) return bodyPool_.emplace_back();
  BodyRecord* rec = freeBodies_.back();
  freeBodies_.pop_back();
  *rec = BodyRecord{};
  return *rec;
}

void PhysicsScene::freeShape(ShapeRecord& rec) {
  rec.watcher.unwatch();
  rec.shape = nullptr;
  rec.object = nullptr;
  rec.body = nullptr;
  retiredShapes_.push_back(&rec);
}

void PhysicsScene::freeBody(BodyRecord& rec) {
  rec.body = nullptr;
  rec.object = nullptr;
  rec.b2 = nullptr;
  retiredBodies_.push_back(&rec);
}

void PhysicsScene::flushFrees() {
  freeShapes_.insert(freeShapes_.end(), retiredShapes_.begin(), retiredShapes_.end());
  retiredShapes_.clear();
  freeBodies_.insert(freeBodies_.end(), retiredBodies_.begin(), retiredBodies_.end());
  retiredBodies_.clear();
}

// ---------------------------------------------------------------- shapes

Body* PhysicsScene::findBody(const Shape& shape, const Body* ignore) const {
  // The search starts at the shape's own object and climbs, so the nearest body wins. A disabled
  // body counts too: the shape joins it and waits outside the simulation. `ignore` leaves out a
  // body that is being destroyed but may still be listed on its object.
  for (const Transform* t = &shape.transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* body = dynamic_cast<Body*>(c.get());
      if (body != nullptr && body != ignore && !body->isDestroyed()) return body;
    }
  }
  return nullptr;
}

void PhysicsScene::addShape(Shape& shape) {
  if (shape.record_ != nullptr) return;
  Busy busy(*this);
  ShapeRecord& rec = allocShape();
  rec.shape = &shape;
  rec.object = &shape.gameObject();
  // Ids are taken afresh even when the record is reused. They rise in the order shapes are added,
  // and overlap() sorts its results by them.
  rec.id = ++nextShapeId_;
  rec.layer = rec.object->layer();
  rec.trigger = shape.isTrigger();
  rec.slot = static_cast<uint32_t>(shapes_.size());
  shapes_.push_back(&rec);
  shape.record_ = &rec;
  shape.scene_ = this;
  rec.watcher.queueInto(moved_, rec);
  rec.watcher.watch(rec.object->transform());
  // Last, because entering the simulation reads the object, trigger flag and layer filled in
  // above.
  attach(rec, findBody(shape, nullptr));
}

void PhysicsScene::removeShape(Shape& shape) {
  ShapeRecord* rec = shape.record_;
  if (rec == nullptr) return;
  Busy busy(*this);
  // Cleared before any handler can run, so a handler that removes the same shape again returns at
  // once. rec->shape stays set until freeShape(), as the exits are still to be delivered for it.
  shape.record_ = nullptr;
  swapRemove(shapes_, rec, &ShapeRecord::slot);
  // Out of its body's list first, so that handlers changing the body leave this record alone;
  // the body stays known for the exits.
  if (rec->body != nullptr) eraseValue(rec->body->shapes, rec);
  leaveSimulation(*rec);
  if (rec->ownBody != nullptr) b2_->DestroyBody(rec->ownBody);
  rec->ownBody = nullptr;
  freeShape(*rec);
}

void PhysicsScene::attach(ShapeRecord& rec, Body* body) {
  if (body != nullptr) {
    BodyRecord& br = recordOf(*body);
    rec.body = &br;
    br.shapes.push_back(&rec);
    // If the body is not in the simulation yet, the shape just waits in its list until
    // enableBody() brings it in.
    if (br.inSimulation) enterSimulation(rec);
    return;
  }
  rec.body = nullptr;
  rec.ownBody = createOwnBody(rec);
  enterSimulation(rec);
}

// Call this only after the shape's fixtures are gone. Destroying ownBody would free them along
// with it and leave dangling pointers in rec.fixtures.
void PhysicsScene::detachFromBody(ShapeRecord& rec) {
  if (rec.body != nullptr) eraseValue(rec.body->shapes, &rec);
  rec.body = nullptr;
  if (rec.ownBody != nullptr) b2_->DestroyBody(rec.ownBody);
  rec.ownBody = nullptr;
}

void PhysicsScene::reattach(ShapeRecord& rec, const Body* ignore) {
  leaveSimulation(rec);
  if (rec.shape == nullptr) return;  // a handler removed it meanwhile
  detachFromBody(rec);
  // The body is looked up after the exit handlers have run, so a reparenting done by one of them
  // is taken into account.
  attach(rec, findBody(*rec.shape, ignore));
}

b2Body* PhysicsScene::createOwnBody(ShapeRecord& rec) {
  const Pose pose = poseOf(rec.object->transform());
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = pose.position;
  def.angle = pose.angle;
  return b2_->CreateBody(&def);
}

void PhysicsScene::placeOwnBody(ShapeRecord& rec) {
  const Pose pose = poseOf(rec.object->transform());
  const b2Transform& now = rec.ownBody->GetTransform();
  // The transform's stamp also changes when the pose does not, and moving the body anyway would
  // wake its neighbours for nothing.
  if (now.p == pose.position && rec.ownBody->GetAngle() == pose.angle) return;
  rec.ownBody->SetTransform(pose.position, pose.angle);
  wakeAround(rec.ownBody);
}

void PhysicsScene::geometryOf(const ShapeRecord& rec, ShapeGeometry& out, ShapeFrame& frame) const {
  const Transform& t = rec.object->transform();
  // A shape without a body is measured against its own transform. Its world pose is carried by
  // ownBody instead, which placeOwnBody() keeps current.
  const Transform& base = rec.body != nullptr ? rec.body->object->transform() : t;
  frame = ShapeFrame::between(t, base);
  rec.shape->build(frame, out);
}

void PhysicsScene::createFixtures(ShapeRecord& rec, const ShapeGeometry& geometry) {
  b2Body* carrier = rec.carrier();
  b2FixtureDef def;
  def.friction = nonNegative(rec.shape->friction());
  def.restitution = nonNegative(rec.shape->bounciness());
  def.density = 0;  // mass is set per body, see updateMass()
  def.isSensor = rec.trigger;
  // Contacts and queries get from a fixture to its shape through this pointer, so the record must
  // stay at this address while the fixtures exist.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
  for (const ShapePiece& piece : geometry.pieces()) {
    const PieceShape shape(piece);
    def.shape = shape.get();
    rec.fixtures.push_back(carrier->CreateFixture(&def));
  }
}

void PhysicsScene::destroyFixtures(ShapeRecord& rec) {
  b2Body* carrier = rec.carrier();
  // DestroyFixture() makes Box2D recompute the body's mass from the remaining fixtures, whose
  // density is zero. Callers therefore follow up with updateMass() when the shape rides on a Body.
  for (b2Fixture* f : rec.fixtures) carrier->DestroyFixture(f);
  rec.fixtures.clear();
}

void PhysicsScene::enterSimulation(ShapeRecord& rec) {
  if (rec.inSimulation()) return;
  ShapeGeometry geometry;
  geometryOf(rec, geometry, rec.frame);
  // The frame and stamp are stored even when the geometry turns out empty, so that syncShape()
  // compares the next change against the current state.
  rec.stamp = rec.object->transform().changeStamp();
  if (geometry.empty()) return;
  createFixtures(rec, geometry);
  b2Body* carrier = rec.carrier();
  if (rec.body != nullptr) updateMass(*rec.body);
  if (carrier->GetType() == b2_staticBody) {
    wakeAround(carrier);
  } else {
    carrier->SetAwake(true);
  }
}

void PhysicsScene::leaveSimulation(ShapeRecord& rec) {
  if (!rec.inSimulation()) return;
  // The order matters: the pairs are taken out first, then the fixtures go and the mass is
  // corrected, and handlers run last. A handler that queries or changes the scene thus no longer
  // meets this shape.
  ++rec.epoch;
  const auto ended = contacts_.detach(rec);
  destroyFixtures(rec);
  if (rec.body != nullptr && rec.body->b2 != nullptr) updateMass(*rec.body);
  contacts_.deliverEnded(rec, ended);
}

void PhysicsScene::rebuild(ShapeRecord& rec) {
  ShapeGeometry geometry;
  ShapeFrame frame;
  geometryOf(rec, geometry, frame);
  if (geometry.empty()) {
    leaveSimulation(rec);
    rec.frame = frame;
    return;
  }
  // The geometry was empty until now, so the shape enters as a new one.
  if (!rec.inSimulation()) {
    enterSimulation(rec);
    return;
  }
  // Same shape, new geometry: its contacts carry on if it still touches.
  rec.frame = frame;
  destroyFixtures(rec);
  createFixtures(rec, geometry);
  b2Body* carrier = rec.carrier();
  if (rec.body != nullptr) updateMass(*rec.body);
  if (carrier->GetType() == b2_staticBody) {
    wakeAround(carrier);
  } else {
    carrier->SetAwake(true);
  }
}

void PhysicsScene::refreshShape(Shape& shape) {
  ShapeRecord* rec = shape.record_;
  // Nothing to rebuild while the body is out of the simulation: enterSimulation() builds the
  // geometry from the shape's current values later.
  if (rec == nullptr || (rec->body != nullptr && !rec->body->inSimulation)) return;
  Busy busy(*this);
  rebuild(*rec);
}

void PhysicsScene::setShapeTrigger(Shape& shape) {
  ShapeRecord* rec = shape.record_;
  if (rec == nullptr) return;
  // Stored even without fixtures, so that createFixtures() picks it up when the shape enters.
  rec->trigger = shape.isTrigger();
  // The contacts end and begin again in the new kind when the next step finds them.
  for (b2Fixture* f : rec->fixtures) f->SetSensor(rec->trigger);
  if (!rec->inSimulation()) return;
  // Triggers are left out of the mass, so switching the flag changes the body's centre and
  // inertia. SetSensor() wakes only the fixture's own body, so for a static one the bodies resting
  // on it must be woken separately, or they would hang in the air above a new trigger.
  if (rec->body != nullptr) updateMass(*rec->body);
  if (rec->carrier()->GetType() == b2_staticBody) wakeAround(rec->carrier());
}

void PhysicsScene::setShapeMaterial(Shape& shape) {
  ShapeRecord* rec = shape.record_;
  if (rec == nullptr || !rec->inSimulation()) return;
  for (b2Fixture* f : rec->fixtures) {
    f->SetFriction(nonNegative(shape.friction()));
    f->SetRestitution(nonNegative(shape.bounciness()));
  }
  // An existing contact keeps the friction and restitution it mixed when it was created, so those
  // of this shape are reset to the new values. The list covers the whole carrier, hence the test
  // that skips contacts of sibling shapes.
  for (b2ContactEdge* e = rec->carrier()->GetContactList(); e != nullptr; e = e->next) {
    b2Contact* c = e->contact;
    if (shapeRecordOf(c->GetFixtureA()) == rec || shapeRecordOf(c->GetFixtureB()) == rec) {
      c->ResetFriction();
      c->ResetRestitution();
    }
  }
}

void PhysicsScene::wakeAround(b2Body* body) {
  // A sleeping body does not notice a static shape that appears or moves onto it.
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    queryBox(*b2_, f->GetAABB(0), [](b2Fixture* other) {
      other->GetBody()->SetAwake(true);
      return true;
    });
  }
}

// ---------------------------------------------------------------- bodies

BodyRecord& PhysicsScene::recordOf(Body& body) {
  // Created on first need, either by enableBody() or by a shape attaching to a body that is not
  // enabled yet. The b2Body therefore starts disabled and takes no part in the simulation until
  // enableBody().
  if (body.record_ != nullptr) return *body.record_;
  BodyRecord& br = allocBody();
  br.body = &body;
  br.object = &body.gameObject();
  const Pose pose = poseOf(br.object->transform());
  b2BodyDef def;
  def.type = typeOf(body.kind());
  def.position = pose.position;
  def.angle = pose.angle;
  def.enabled = false;
  def.fixedRotation = body.freezeRotation();
  def.linearDamping = nonNegative(body.linearDamping());
  def.angularDamping = nonNegative(body.angularDamping());
  def.linearVelocity.Set(body.velocity_.x, body.velocity_.y);
  def.angularVelocity = body.angularVelocity_ * mathf::Deg2Rad;
  br.b2 = b2_->CreateBody(&def);
  br.syncedX = pose.position.x;
  br.syncedY = pose.position.y;
  br.syncedAngle = pose.angle;
  br.stamp = br.object->transform().changeStamp();
  body.record_ = &br;
  body.scene_ = this;
  return br;
}

void PhysicsScene::enableBody(Body& body) {
  Busy busy(*this);
  BodyRecord& br = recordOf(body);
  if (br.inSimulation) return;
  // Set before the shapes are moved over, because attach() lets a shape enter only when its body
  // is in the simulation.
  br.inSimulation = true;
  br.slot = static_cast<uint32_t>(bodies_.size());
  bodies_.push_back(&br);
  applyBodySettings(body);
  const Pose pose = poseOf(br.object->transform());
  // The record may have been made long before, so the pose is read again and the synced values are
  // renewed with it.
  br.b2->SetTransform(pose.position, pose.angle);
  br.syncedX = pose.position.x;
  br.syncedY = pose.position.y;
  br.syncedAngle = pose.angle;
  br.stamp = br.object->transform().changeStamp();
  // Must come before the shapes enter: fixtures created on a disabled body get no broad-phase
  // proxies, and wakeAround() reads their boxes.
  br.b2->SetEnabled(true);
  // Shapes below that were static or rode on a body further up now ride on this one.
  // Moving a shape over runs its exits, whose handlers may destroy the others.
  const auto below = body.gameObject().getComponentsInChildren<Shape>();
  const std::vector<Ref<Shape>> candidates(below.begin(), below.end());
  for (const Ref<Shape>& ref : candidates) {
    Shape* s = ref.get();
    ShapeRecord* rec = s != nullptr ? s->record_ : nullptr;
    if (rec == nullptr || rec->body == &br || findBody(*s, nullptr) != &body) continue;
    reattach(*rec, nullptr);
  }
  // Picks up shapes that were already waiting on this body; those just moved over are in the
  // simulation and return at once. An exit handler may have disabled the body again, hence the
  // check in the loop.
  const auto shapes = br.shapes;
  for (ShapeRecord* rec : shapes) {
    if (!br.inSimulation) break;
    if (rec->shape != nullptr) enterSimulation(*rec);
  }
}

void PhysicsScene::disableBody(Body& body) {
  BodyRecord* br = body.record_;
  if (br == nullptr || !br->inSimulation) return;
  Busy busy(*this);
  // Cleared before the exits run, so shapes that handlers attach to this body meanwhile stay out,
  // and a nested disableBody() returns at once.
  br->inSimulation = false;
  swapRemove(bodies_, br, &BodyRecord::slot);
  const auto shapes = br->shapes;
  for (ShapeRecord* rec : shapes) {
    if (br->inSimulation) return;  // a handler switched it back on
    leaveSimulation(*rec);
  }
  if (!br->inSimulation && br->b2 != nullptr) br->b2->SetEnabled(false);
}

void PhysicsScene::destroyBody(Body& body) {
  BodyRecord* br = body.record_;
  if (br == nullptr) return;
  Busy busy(*this);
  disableBody(body);
  body.record_ = nullptr;
  // A queued move would otherwise leave moves_ pointing at a record that is about to be freed and
  // reused.
  eraseValue(moves_, br);
  // Its shapes fall to the next body up, or become static.
  const auto shapes = br->shapes;
  for (ShapeRecord* rec : shapes) {
    if (rec->shape != nullptr && rec->body == br) reattach(*rec, &body);
  }
  if (br->b2 != nullptr) b2_->DestroyBody(br->b2);
  freeBody(*br);
}

void PhysicsScene::applyBodySettings(Body& body) {
  BodyRecord* br = body.record_;
  if (br == nullptr) return;
  b2Body* b = br->b2;
  const b2BodyType type = typeOf(body.kind());
  if (b->GetType() != type) b->SetType(type);
  if (b->IsFixedRotation() != body.freezeRotation()) b->SetFixedRotation(body.freezeRotation());
  b->SetLinearDamping(finite(body.linearDamping()) ? std::max(0.0f, body.linearDamping()) : 0.0f);
  b->SetAngularDamping(finite(body.angularDamping()) ? std::max(0.0f, body.angularDamping())
                                                     : 0.0f);
  // Last, because changing the type or the fixed rotation makes Box2D recompute the mass from
  // fixtures that all have zero density.
  updateMass(*br);
}

void PhysicsScene::updateMass(BodyRecord& br) {
  b2Body* b = br.b2;
  if (b->GetType() != b2_dynamicBody) return;
  // Solid pieces share the body's mass by area; triggers weigh nothing.
  float area = 0, inertia = 0;
  b2Vec2 center(0, 0);
  for (const ShapeRecord* rec : br.shapes) {
    if (rec->trigger) continue;
    for (const b2Fixture* f : rec->fixtures) {
      b2MassData md;
      // With density 1 the mass equals the area. A segment has none, so a body made only of edges
      // keeps its mass but gets no rotational inertia.
      f->GetShape()->ComputeMass(&md, 1.0f);
      area += md.mass;
      center += md.mass * md.center;
      inertia += md.I;
    }
  }
  const float wanted = br.body != nullptr ? br.body->mass() : 1.0f;
  const float mass = finite(wanted) && wanted > 0 ? wanted : 1.0f;
  b2MassData out;
  out.mass = mass;
  out.center.SetZero();
  out.I = 0;
  if (area > 0 && finite(area) && finite(inertia)) {
    center *= 1.0f / area;
    // md.I is taken about the body's origin, so the parallel axis term is removed here and added
    // back below, as SetMassData() expects. Two unit squares at x = 0 and x = 2 with mass 4 give
    // area 2, centre 1 and inertia 4.333: (4.333 - 2 * 1) * (4 / 2) = 4.667 about the centre, and
    // 8.667 about the origin.
    const float cc = b2Dot(center, center);
    // Inertia about the centre, kept clear of the rounding that would make it vanish when the
    // pieces lie far from the body's origin.
    float aboutCenter = (inertia - area * cc) * (mass / area);
    aboutCenter = std::max(aboutCenter, 1e-4f * mass * (cc + 1e-4f));
    out.center = center;
    out.I = aboutCenter + mass * cc;
  }
  b->SetMassData(&out);
}

void PhysicsScene::teleport(BodyRecord& br, Vec2 position, float radians) {
  // A pose that is not finite is ignored and the body stays where it was.
  if (!finite(position.x) || !finite(position.y) || !finite(radians)) return;
  br.b2->SetTransform({position.x, position.y}, radians);
  // Remembering the pose keeps writeBack() from taking the teleport for simulated motion.
  br.syncedX = position.x;
  br.syncedY = position.y;
  br.syncedAngle = radians;
  if (br.b2->GetType() == b2_staticBody) {
    wakeAround(br.b2);
  } else {
    br.b2->SetAwake(true);
  }
}

void PhysicsScene::syncBody(BodyRecord& br) {
  if (!br.inSimulation) return;
  const Transform& t = br.object->transform();
  if (t.changeStamp() == br.stamp) return;
  br.stamp = t.changeStamp();
  const Pose pose = poseOf(t);
  // The stamp changes for more than the 2D pose. Without this comparison a change of z alone would
  // teleport the body and wake it.
  if (pose.position.x == br.syncedX && pose.position.y == br.syncedY &&
      pose.angle == br.syncedAngle) {
    return;
  }
  teleport(br, fromB2(pose.position), pose.angle);
}

void PhysicsScene::queueMove(BodyRecord& br) {
  if (br.moveQueued) return;
  br.moveQueued = true;
  moves_.push_back(&br);
}

// ---------------------------------------------------------------- stepping

void PhysicsScene::step(float dt) {
  // Transforms come first, so that moves start from the current positions. Poses are written back
  // before handlers run, so handlers see the result of this step, and delivery is last because
  // they may change the scene.
  Busy busy(*this);
  syncTransforms();
  applyMoves(dt);
  // Proxies moved or re-kinded since the last step get their pairs now, so that the step itself
  // updates them rather than the one after.
  const_cast<b2ContactManager&>(b2_->GetContactManager()).FindNewContacts();
  b2_->Step(dt, kVelocityIterations, kPositionIterations);
  restoreMoves();
  writeBack();
  scanContacts();
  contacts_.deliver();
}

void PhysicsScene::syncTransforms() {
  Busy busy(*this);
  for (BodyRecord* br : bodies_) syncBody(*br);
  syncLayers();
  // Handlers run when a shape changes body; shapes they move are queued for the next pass.
  std::vector<ShapeRecord*> moved;
  moved.swap(moved_);
  for (ShapeRecord* rec : moved) {
    // Cleared before syncing, so that a handler moving this shape again can queue it for the next
    // pass.
    rec->queued = false;
    if (rec->shape == nullptr) continue;  // removed since it moved
    // A body entering the simulation brings its shapes in from where they are then.
    if (rec->body != nullptr && !rec->body->inSimulation) continue;
    syncShape(*rec);
  }
  moved.clear();
  if (moved_.empty()) moved_.swap(moved);  // keeps the storage for the next frame
}

void PhysicsScene::syncLayers() {
  // The counter is shared by all objects, so the walk over the shapes is skipped while no layer
  // has changed anywhere.
  if (GameObject::layerChanges() == layerChanges_) return;
  layerChanges_ = GameObject::layerChanges();
  for (ShapeRecord* rec : shapes_) {
    if (rec->object->layer() == rec->layer) continue;
    rec->layer = rec->object->layer();
    for (b2Fixture* f : rec->fixtures) f->Refilter();
  }
}

void PhysicsScene::syncShape(ShapeRecord& rec) {
  const GameObject& go = *rec.object;
  const Transform& t = go.transform();
  const uint64_t stamp = t.changeStamp();
  if (stamp == rec.stamp) return;
  rec.stamp = stamp;
  // A shape on the same object as its body stays with that body wherever the object is reparented,
  // so the search up the hierarchy is spared.
  const bool onOwnBody = rec.body != nullptr && rec.body->object == rec.object;
  if (!onOwnBody) {
    // Reparenting may have put it under another body, or under none.
    const Body* now = findBody(*rec.shape, nullptr);
    if (now != (rec.body != nullptr ? rec.body->body : nullptr)) {
      reattach(rec, nullptr);
      return;
    }
  }
  const Transform& base = rec.body != nullptr ? rec.body->object->transform() : t;
  // Moving together with the body leaves the relative frame as it was, so fixtures are rebuilt
  // only when the shape shifts against its carrier.
  if (!ShapeFrame::between(t, base).nearlyEquals(rec.frame)) rebuild(rec);
  if (rec.ownBody != nullptr) placeOwnBody(rec);
}

void PhysicsScene::applyMoves(float dt) {
  for (BodyRecord* br : moves_) {
    if (!br->moveQueued) continue;
    br->moveQueued = false;
    if (!br->inSimulation || br->b2->GetType() == b2_staticBody) continue;
    const b2Vec2 target(br->moveX, br->moveY);
    const b2Vec2 v = br->b2->GetLinearVelocity();
    br->keptVx = v.x;
    br->keptVy = v.y;
    // The move is made as a velocity for one step, so the body meets obstacles on its way instead
    // of jumping past them. Going from x = 1 to x = 1.5 with dt = 0.02 takes 25 units per second.
    br->b2->SetLinearVelocity((1.0f / dt) * (target - br->b2->GetPosition()));
    br->b2->SetAwake(true);
    br->moving = true;
  }
}

void PhysicsScene::restoreMoves() {
  for (BodyRecord* br : moves_) {
    if (!br->moving) continue;
    br->moving = false;
    // The body gets back the velocity it had before the move. As this precedes scanContacts(), the
    // velocities reported to handlers do not include the move itself.
    br->b2->SetLinearVelocity({br->keptVx, br->keptVy});
  }
  moves_.clear();
}

void PhysicsScene::writeBack() {
  for (BodyRecord* br : bodies_) {
    b2Body* b = br->b2;
    // Asleep or not: a body that fell asleep in this step still moved in it.
    if (b->GetType() == b2_staticBody) continue;
    const b2Vec2 p = b->GetPosition();
    const float a = b->GetAngle();
    const bool moved = p.x != br->syncedX || p.y != br->syncedY;
    const bool turned = a != br->syncedAngle;
    if (!moved && !turned) continue;
    Transform& t = br->object->transform();
    const uint64_t before = br->stamp;
    const bool current = t.changeStamp() == before;
    if (moved) {
      const float z = t.parent() == nullptr ? t.localPosition().z : t.position().z;
      t.setPosition({p.x, p.y, z});
    }
    if (turned) t.setAngle(a * mathf::Rad2Deg);
    br->syncedX = p.x;
    br->syncedY = p.y;
    br->syncedAngle = a;
    // The transform already held a change that had not been synced. Keeping the old stamp makes
    // the next syncBody() look at the pose again.
    if (!current) continue;
    // Only the pose changed: shapes on the body's own object keep their geometry.
    const uint64_t now = t.changeStamp();
    for (ShapeRecord* rec : br->shapes) {
      if (rec->object == br->object && rec->stamp == before) rec->stamp = now;
    }
    // Taking over the new stamp marks this write as known. Otherwise rounding in the trip through
    // degrees could look like a move and teleport the body on the next sync.
    br->stamp = now;
  }
}

void PhysicsScene::scanContacts() {
  contacts_.beginScan();
  for (b2Contact* c = b2_->GetContactList(); c != nullptr; c = c->GetNext()) {
    // Box2D lists a contact as soon as the bounding boxes overlap, so being listed does not mean
    // that the shapes touch.
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    const b2Fixture* fa = c->GetFixtureA();
    const b2Fixture* fb = c->GetFixtureB();
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    CollisionInfo info;
    info.velocityFirst = fromB2(fa->GetBody()->GetLinearVelocity());
    info.velocitySecond = fromB2(fb->GetBody()->GetLinearVelocity());
    if (!trigger) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      info.pointCount = std::min(c->GetManifold()->pointCount, 2);
      for (int i = 0; i < info.pointCount; ++i)
        info.points[static_cast<size_t>(i)] = fromB2(wm.points[i]);
      info.normal = fromB2(wm.normal);
    }
    contacts_.touch(*shapeRecordOf(fa), *shapeRecordOf(fb),
                    trigger ? ContactKind::Trigger : ContactKind::Collision, info);
  }
  // Has to run between beginScan() and endScan(), or the pairs found here would count as ended.
  senseStillBodies();
  contacts_.endScan();
}

void PhysicsScene::senseStillBodies() {
  // The simulation pairs shapes only when one body is dynamic. A trigger must also sense shapes
  // of kinematic and static bodies, so kinematic bodies look around themselves.
  for (BodyRecord* br : bodies_) {
    b2Body* body = br->b2;
    if (body->GetType() != b2_kinematicBody) continue;
    for (ShapeRecord* rec : br->shapes) {
      for (b2Fixture* f : rec->fixtures) {
        queryBox(*b2_, f->GetAABB(0), [&](b2Fixture* g) {
          const b2Body* other = g->GetBody();
          // Pairs with a dynamic body are already in Box2D's contact list. Two kinematic bodies
          // find each other from both sides, and touch() treats that as one pair.
          if (other == body || other->GetType() == b2_dynamicBody) return true;
          if (!f->IsSensor() && !g->IsSensor()) return true;
          ShapeRecord* otherRec = shapeRecordOf(g);
          // A plain box query does not go through LayerFilter, so the layers are checked by hand.
          if (!layers_.interact(rec->layer, otherRec->layer)) return true;
          if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                             other->GetTransform())) {
            return true;
          }
          CollisionInfo info;
          info.velocityFirst = fromB2(body->GetLinearVelocity());
          info.velocitySecond = fromB2(other->GetLinearVelocity());
          contacts_.touch(*rec, *otherRec, ContactKind::Trigger, info);
          return true;
        });
      }
    }
  }
}

// ---------------------------------------------------------------- queries

std::vector<Shape*> PhysicsScene::overlap(const ShapeGeometry& query, uint32_t layerMask,
                                          const Shape* self, bool firstOnly) {
  Busy busy(*this);
  syncTransforms();
  // A fresh mark per query lets a shape made of several pieces be reported once. It is set only on
  // a hit, so a piece that misses does not rule out the shape's other pieces.
  const uint32_t mark = ++queryMark_;
  // Read after the sync, which may have moved the shape to another body. Shapes on the same object
  // or the same body as `self` are left out below.
  const ShapeRecord* selfRec = self != nullptr ? self->record_ : nullptr;
  const BodyRecord* selfBody = selfRec != nullptr ? selfRec->body : nullptr;
  const GameObject* selfObject = self != nullptr ? &self->gameObject() : nullptr;
  std::vector<ShapeRecord*> found;
  b2Transform identity;
  identity.SetIdentity();
  for (const ShapePiece& piece : query.pieces()) {
    const PieceShape shape(piece);
    b2AABB box;
    shape.get()->ComputeAABB(&box, identity, 0);
    queryBox(*b2_, box, [&](b2Fixture* f) {
      ShapeRecord* rec = shapeRecordOf(f);
      if (rec->queryMark == mark || (layerMask & LayerMatrix::bit(rec->layer)) == 0) return true;
      if (selfObject != nullptr &&
          (rec->object == selfObject || (selfBody != nullptr && rec->body == selfBody))) {
        return true;
      }
      if (!overlapsExactly(*shape.get(), identity, *f->GetShape(), f->GetBody()->GetTransform())) {
        return true;
      }
      rec->queryMark = mark;
      found.push_back(rec);
      // Returning false ends only the query for this piece; the break below skips the remaining
      // pieces. With firstOnly the result is whichever hit came first, not the one with the lowest
      // id.
      return !firstOnly;
    });
    if (firstOnly && !found.empty()) break;
  }
  std::sort(found.begin(), found.end(),
            [](const ShapeRecord* a, const ShapeRecord* b) { return a->id < b->id; });
  std::vector<Shape*> out;
  out.reserve(found.size());
  for (const ShapeRecord* rec : found) out.push_back(rec->shape);
  return out;
}

void PhysicsScene::refilterAll() {
  for (ShapeRecord* rec : shapes_) {
    // Box2D keeps the earlier filter decision for an existing contact until its fixture is
    // refiltered. The new decision takes effect when contacts are next updated.
    for (b2Fixture* f : rec->fixtures) f->Refilter();
  }
}

}  // namespace engine
