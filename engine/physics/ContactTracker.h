#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/PairIndex.h"
#include "engine/physics/ShapeRecord.h"

namespace engine {

class Component;
class Object;
struct Contact;

enum class ContactKind : uint8_t { Trigger, Collision };

// What the simulation reports about one touching pair in one step. The normal points from the
// first shape towards the second.
struct CollisionInfo {
  int pointCount = 0;
  std::array<Vec2, 2> points{};
  Vec2 normal;
  Vec2 velocityFirst, velocitySecond;
};

// Turns the pairs that touch after each physics step into enter, stay and exit notifications, and
// delivers them outside the simulation so that handlers may change the scene freely. A pair is one
// notification per step however many pieces of the two shapes touch.
class ContactTracker {
 public:
  // A pair that ended because one of its shapes left the simulation.
  struct EndedPair {
    ShapeRecord* other = nullptr;
    uint64_t otherEpoch = 0;
    ContactKind kind = ContactKind::Trigger;
    bool selfHeard = false;
    bool otherHeard = false;
  };

  ContactTracker();

  void beginScan();
  void touch(ShapeRecord& first, ShapeRecord& second, ContactKind kind, const CollisionInfo& info);
  // Pairs that were not reported since beginScan() end.
  void endScan();
  // Exits first, then enters and stays, in the order they were found.
  void deliver();

  // A shape leaves the simulation: its pairs end now. Deliver the exits once its geometry is gone.
  std::vector<EndedPair> detach(ShapeRecord& rec);
  void deliverEnded(ShapeRecord& rec, const std::vector<EndedPair>& ended);

  bool delivering() const { return depth_ > 0; }
  size_t pairCount() const { return active_.size(); }

 private:
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Pair {
    ShapeRecord* a = nullptr;  // a->id < b->id
    ShapeRecord* b = nullptr;
    uint64_t key = 0;
    uint32_t generation = 0;
    uint32_t seen = 0;
    uint32_t slotA = 0, slotB = 0, activeSlot = 0;
    ContactKind kind = ContactKind::Trigger;
    uint8_t heard = 0;  // bit 0: a was told it entered; bit 1: b
    bool ending = false;
    bool live = false;
  };
  struct Event {
    uint32_t pair = 0;
    uint32_t generation = 0;
    Phase phase = Phase::Enter;
    ContactKind kind = ContactKind::Trigger;
    CollisionInfo info;
  };
  using Hook = void (Component::*)(const Contact&);
  // A check that the notification being delivered still makes sense after a handler ran.
  struct Validity;

  uint32_t createPair(ShapeRecord& a, ShapeRecord& b, ContactKind kind);
  void release(uint32_t index);
  void deliverEvent(const Event& e);
  void deliverExit(const Event& e);
  // Calls the hook on every component of the side's shape object and body object; false when a
  // handler made the notification void.
  bool notifySide(ShapeRecord& self, ShapeRecord& other, bool selfIsFirst, Hook hook,
                  const CollisionInfo* info, const Validity& valid);
  static Hook hookFor(ContactKind kind, Phase phase);

  std::vector<Pair> pairs_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;
  PairIndex byKey_;
  std::vector<Event> exits_;
  std::vector<Event> events_;
  uint32_t scan_ = 0;
  int depth_ = 0;
};

}  // namespace engine
