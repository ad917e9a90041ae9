// A farm-like world (2,000 static plots with trigger areas, 300 dynamic drops, 100 ducks, one
// farmer carrying a pile) stepped 1,000 times through the engine, next to the same world in Box2D
// alone. Both are driven the same way every step; the engine also keeps objects in step with
// their bodies and delivers contact notifications to the components. BM_FarmEngineOverRaw runs
// both in each iteration and reports their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace {

using engine::Vec2;

constexpr int kPlotsX = 50;
constexpr int kPlotsY = 40;
constexpr int kDrops = 300;
constexpr int kDucks = 100;
constexpr int kSteps = 1000;
constexpr int kKicksPerStep = 3;
constexpr float kDt = engine::Time::kFixedDeltaTime;
constexpr float kPi = 3.14159265f;

// Plots stand one unit apart, so a half width of 0.45 leaves a gap of 0.1 between neighbours. A
// drop is 0.3 across and spans that gap, so it overlaps at least one plot wherever it lies inside
// the grid.
constexpr float kPlotHalf = 0.45f;
constexpr float kDropRadius = 0.15f;
constexpr float kDropDamping = 1.0f;
constexpr float kDuckRadius = 0.3f;
constexpr float kDuckSense = 0.6f;
constexpr float kFarmerHalf = 0.3f;
constexpr float kPileHalf = 0.3f;
constexpr float kPileHeight = 0.8f;
constexpr float kFriction = 0.4f;  // the engine's default for shapes

// ---------------------------------------------------------------- the farm's script

Vec2 plotAt(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
// Scatters the drops without a random generator, so both worlds start alike. The moduli are primes
// larger than kDrops, so no two drops share an x or a y. Drop 14 gives 518 % 487 = 31 and 742 %
// 389 = 353, hence (3.4, 35.6).
Vec2 dropStart(int i) {
  return {0.3f + static_cast<float>(i * 37 % 487) * 0.1f,
          0.3f + static_cast<float>(i * 53 % 389) * 0.1f};
}
// Ten ducks to a row; the integer division picks the row. Duck 37 is in column 7 of row 3, at
// (33.9, 12.1).
Vec2 duckStart(int i) {
  return {1.0f + static_cast<float>(i % 10) * 4.7f, 1.0f + static_cast<float>(i / 10) * 3.7f};
}
Vec2 heading(float angle, float speed) {
  return {std::cos(angle) * speed, std::sin(angle) * speed};
}
// Ducks turn every second.
Vec2 duckVelocity(int i, uint64_t step) {
  // The integer division holds a heading for 50 steps, then turns it by an eighth of a circle, so
  // the pattern repeats after 400 steps. Duck 3 at step 120 has turn (2 + 3) % 8 = 5. The index is
  // also added to the angle in radians, which keeps the ducks from sharing eight common
  // directions.
  const float turn = static_cast<float>((step / 50 + static_cast<uint64_t>(i)) % 8);
  return heading(turn * kPi / 4 + static_cast<float>(i), 0.8f);
}
// A few drops are knocked about every step (bumped, thrown out of a harvest).
int kickedDrop(uint64_t step, int k) {
  // Walks through the drops in order, three a step, so each drop has its turn once in 100 steps.
  // Step 101 with k = 2 gives 305 % 300 = 5. The result is a valid index as long as k is not
  // negative.
  return static_cast<int>((step * kKicksPerStep + static_cast<uint64_t>(k)) % kDrops);
}
// The result replaces the drop's velocity in both worlds and is not added to it, so repeated kicks
// cannot build up speed beyond 2 units a second.
Vec2 kick(int drop, uint64_t step) {
  return heading(static_cast<float>(drop) * 2.4f + static_cast<float>(step) * 0.7f, 2.0f);
}
// The farmer walks a wide circle over the plots.
Vec2 farmerAt(uint64_t step) {
  // The path is an ellipse around (25, 20) that stays within x 10 to 40 and y 8 to 32, inside the
  // plot grid. At 0.01 radians a step, 1,000 steps cover 10 radians, a little over one and a half
  // rounds.
  const float a = static_cast<float>(step) * 0.01f;
  return {25 + 15 * std::cos(a), 20 + 12 * std::sin(a)};
}

// ---------------------------------------------------------------- Box2D alone

void setMassOne(b2Body* body, float radius) {
  // The circles are created with zero density and bring no mass of their own, so it is set here:
  // mass 1 and the inertia of a solid disc about its centre, r * r / 2. For a drop that is
  // 0.01125.
  b2MassData md;
  md.mass = 1;
  md.center.SetZero();
  md.I = 0.5f * radius * radius;
  body->SetMassData(&md);
}

// The farm built directly on Box2D, as the baseline for EngineFarm. Sizes, friction, damping and
// movement must match that class, or the ratio compares two different worlds. The b2World owns the
// bodies; the pointers kept here are valid as long as it lives.
class RawFarm {
 public:
  RawFarm() : world_(b2Vec2(0, 0)) {
    for (int x = 0; x < kPlotsX; ++x) {
      for (int y = 0; y < kPlotsY; ++y) {
        // A default b2BodyDef is a static body. Box2D makes contacts only where at least one body
        // is dynamic, so plots meet drops and ducks but not the kinematic farmer.
        b2BodyDef def;
        const Vec2 p = plotAt(x, y);
        def.position.Set(p.x, p.y);
        b2Body* plot = world_.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(kPlotHalf, kPlotHalf);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = kFriction;
        fd.isSensor = true;
        plot->CreateFixture(&fd);
      }
    }
    for (int i = 0; i < kDrops; ++i) {
      b2Body* drop = dynamicAt(dropStart(i));
      drop->SetLinearDamping(kDropDamping);
      addCircle(drop, kDropRadius, false);
      setMassOne(drop, kDropRadius);
      drops_.push_back(drop);
    }
    for (int i = 0; i < kDucks; ++i) {
      b2Body* duck = dynamicAt(duckStart(i));
      // Must come before setMassOne: SetFixedRotation recomputes the mass from the fixtures and
      // would overwrite the mass set by hand.
      duck->SetFixedRotation(true);
      addCircle(duck, kDuckRadius, false);
      addCircle(duck, kDuckSense, true);
      setMassOne(duck, kDuckRadius);
      ducks_.push_back(duck);
    }
    b2BodyDef def;
    def.type = b2_kinematicBody;
    const Vec2 f = farmerAt(0);
    def.position.Set(f.x, f.y);
    farmer_ = world_.CreateBody(&def);
    b2PolygonShape body, pile;
    body.SetAsBox(kFarmerHalf, kFarmerHalf);
    // The pile's box is centred 0.8 above the farmer, so it covers 0.5 to 1.1 and does not touch
    // the body's box, which ends at 0.3.
    pile.SetAsBox(kPileHalf, kPileHalf, b2Vec2(0, kPileHeight), 0);
    b2FixtureDef fd;
    fd.shape = &body;
    fd.friction = kFriction;
    farmer_->CreateFixture(&fd);
    fd.shape = &pile;
    // The definition is reused, and CreateFixture has already copied it for the solid body, so the
    // sensor flag applies to the pile alone.
    fd.isSensor = true;
    farmer_->CreateFixture(&fd);
  }

  void step(uint64_t s) {
    for (int i = 0; i < kDucks; ++i) {
      const Vec2 v = duckVelocity(i, s);
      ducks_[static_cast<size_t>(i)]->SetLinearVelocity({v.x, v.y});
    }
    for (int k = 0; k < kKicksPerStep; ++k) {
      const int d = kickedDrop(s, k);
      const Vec2 v = kick(d, s);
      drops_[static_cast<size_t>(d)]->SetLinearVelocity({v.x, v.y});
    }
    // A kinematic body moves by its velocity, so the velocity is the distance to the next point
    // divided by the step length. Measuring from the body's actual position keeps rounding errors
    // from adding up over the run.
    const Vec2 target = farmerAt(s + 1);
    const b2Vec2 at = farmer_->GetPosition();
    farmer_->SetLinearVelocity({(target.x - at.x) / kDt, (target.y - at.y) / kDt});
    world_.Step(kDt, 8, 3);
    farmer_->SetLinearVelocity({0, 0});
  }

 private:
  b2Body* dynamicAt(Vec2 p) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x, p.y);
    return world_.CreateBody(&def);
  }
  static void addCircle(b2Body* body, float radius, bool sensor) {
    b2CircleShape c;
    c.m_radius = radius;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.friction = kFriction;
    fd.isSensor = sensor;
    fd.density = 0;
    body->CreateFixture(&fd);
  }

  b2World world_;
  std::vector<b2Body*> drops_;
  std::vector<b2Body*> ducks_;
  b2Body* farmer_ = nullptr;
};

// ---------------------------------------------------------------- through the engine

class PlotControl : public engine::Component {
 public:
  int visits = 0;
  void onTriggerEnter(const engine::Contact&) override { ++visits; }
};

class DropControl : public engine::Component {
 public:
  int bumps = 0;
  void onCollisionEnter(const engine::Contact&) override { ++bumps; }
};

class DuckControl : public engine::Component {
 public:
  explicit DuckControl(int index) : index_(index) {}
  int meals = 0;
  void onTriggerEnter(const engine::Contact&) override { ++meals; }

 protected:
  // The body is looked up once, and fixedUpdate uses it without a check, so a Body has to be on
  // the same object.
  void start() override { body_ = getComponent<engine::Body>(); }
  void fixedUpdate() override {
    body_->setVelocity(duckVelocity(index_, engine::Time::fixedStepCount()));
  }

 private:
  int index_;
  engine::Body* body_ = nullptr;
};

class DropKicker : public engine::Component {
 public:
  // Filled by EngineFarm before the first step. It needs kDrops entries in dropStart order,
  // because fixedUpdate indexes it with kickedDrop and no bounds check.
  std::vector<engine::Body*> drops;

 protected:
  void fixedUpdate() override {
    const uint64_t s = engine::Time::fixedStepCount();
    for (int k = 0; k < kKicksPerStep; ++k) {
      const int d = kickedDrop(s, k);
      drops[static_cast<size_t>(d)]->setVelocity(kick(d, s));
    }
  }
};

class FarmerControl : public engine::Component {
 protected:
  void start() override { body_ = getComponent<engine::Body>(); }
  // Aims one step ahead, as RawFarm::step does, so that the step about to run ends on that point.
  void fixedUpdate() override { body_->moveTo(farmerAt(engine::Time::fixedStepCount() + 1)); }

 private:
  engine::Body* body_ = nullptr;
};

// The same farm built from engine objects. Movement comes from the components' fixedUpdate instead
// of a loop here, using the same script functions as RawFarm. A change to a shape or body here
// needs its counterpart there.
class EngineFarm {
 public:
  EngineFarm() {
    engine::World& w = *world_;
    engine::GameObject* field = w.createObject("Field");
    for (int x = 0; x < kPlotsX; ++x) {
      for (int y = 0; y < kPlotsY; ++y) {
        // Created inactive and switched on once position, shape and components are set, so it does
        // not go live half configured. Drops, ducks and the farmer follow the same order.
        engine::GameObject* plot = w.createObject("Crop", &field->transform(), false);
        plot->transform().setPosition(plotAt(x, y));
        auto* area = plot->addComponent<engine::BoxShape>();
        // setSize is given full widths where Box2D's SetAsBox takes half widths, hence the
        // doubling: 0.9 by 0.9 for a plot.
        area->setSize({2 * kPlotHalf, 2 * kPlotHalf});
        area->setTrigger(true);
        plots_.push_back(plot->addComponent<PlotControl>());
        plot->setActive(true);
      }
    }
    engine::GameObject* kicker = w.createObject("Kicker");
    auto* kick = kicker->addComponent<DropKicker>();
    for (int i = 0; i < kDrops; ++i) {
      engine::GameObject* drop = w.createObject("DropItem", nullptr, false);
      drop->transform().setPosition(dropStart(i));
      auto* body = drop->addComponent<engine::Body>();
      body->setLinearDamping(kDropDamping);
      drop->addComponent<engine::CircleShape>()->setRadius(kDropRadius);
      drop->addComponent<DropControl>();
      drop->setActive(true);
      kick->drops.push_back(body);
    }
    for (int i = 0; i < kDucks; ++i) {
      engine::GameObject* duck = w.createObject("Duck", nullptr, false);
      duck->transform().setPosition(duckStart(i));
      duck->addComponent<engine::Body>()->setFreezeRotation(true);
      duck->addComponent<engine::CircleShape>()->setRadius(kDuckRadius);
      auto* sense = duck->addComponent<engine::CircleShape>();
      sense->setRadius(kDuckSense);
      sense->setTrigger(true);
      duck->addComponent<DuckControl>(i);
      duck->setActive(true);
    }
    engine::GameObject* farmer = w.createObject("Farmer", nullptr, false);
    farmer->transform().setPosition(farmerAt(0));
    farmer->addComponent<engine::Body>()->setKind(engine::BodyKind::Kinematic);
    farmer->addComponent<engine::BoxShape>()->setSize({2 * kFarmerHalf, 2 * kFarmerHalf});
    farmer->addComponent<FarmerControl>();
    // In RawFarm the pile is a second fixture on the farmer's body; here it is a child object with
    // its own shape and no Body.
    engine::GameObject* pile = w.createObject("Pile", &farmer->transform());
    pile->transform().setLocalPosition({0, kPileHeight, 0});
    auto* pileArea = pile->addComponent<engine::BoxShape>();
    pileArea->setSize({2 * kPileHalf, 2 * kPileHalf});
    pileArea->setTrigger(true);
    farmer->setActive(true);
  }

  void step() { world_->frame(kDt); }

  // What the farm did, to show that the run is a busy one.
  size_t touchingPairs() { return engine::PhysicsWorld::of(*world_).contactCount(); }
  int plotEnters() const {
    int n = 0;
    for (const PlotControl* p : plots_) n += p->visits;
    return n;
  }

 private:
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
  std::vector<PlotControl*> plots_;
};

// Times kSteps steps with a monotonic clock. The farm is built by the caller, so construction is
// not counted.
template <class Farm, class Step>
double runSeconds(Farm& farm, Step step) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int s = 0; s < kSteps; ++s) step(farm, static_cast<uint64_t>(s));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void stepRaw(RawFarm& farm, uint64_t s) { farm.step(s); }
// The step number is dropped because the engine's components read it from Time::fixedStepCount.
void stepEngine(EngineFarm& farm, uint64_t) { farm.step(); }

void BM_FarmRawBox2D(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto farm = std::make_unique<RawFarm>();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) farm->step(static_cast<uint64_t>(s));
    // Timing is paused while the farm is torn down as well as while it is built, leaving the 1,000
    // steps alone in the measurement.
    state.PauseTiming();
    farm.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_FarmRawBox2D)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FarmEngine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto farm = std::make_unique<EngineFarm>();
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) farm->step();
    state.PauseTiming();
    // Read before the farm is destroyed. Each iteration overwrites the counters, so the last one's
    // values are reported: pairs touching at the end, and plot entries over the whole run.
    state.counters["touching_pairs"] = static_cast<double>(farm->touchingPairs());
    state.counters["plot_enters"] = farm->plotEnters();
    farm.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_FarmEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both in every iteration, alternating, so that the ratio compares like with like.
void BM_FarmEngineOverRaw(benchmark::State& state) {
  double raw = 0, eng = 0;
  for (auto _ : state) {
    auto rawFarm = std::make_unique<RawFarm>();
    raw += runSeconds(*rawFarm, stepRaw);
    // Destroyed before the engine's farm is built, so the two worlds do not exist at the same
    // time.
    rawFarm.reset();
    auto engineFarm = std::make_unique<EngineFarm>();
    eng += runSeconds(*engineFarm, stepEngine);
  }
  const double n = static_cast<double>(state.iterations());
  // The benchmark's own time here also includes building and destroying both farms; the counters
  // hold the stepping alone. With totals of 2.0 s raw and 2.5 s engine over 5 iterations they read
  // 400, 500 and 1.25.
  state.counters["raw_ms"] = raw / n * 1e3;
  state.counters["engine_ms"] = eng / n * 1e3;
  state.counters["ratio"] = eng / raw;
}
BENCHMARK(BM_FarmEngineOverRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
