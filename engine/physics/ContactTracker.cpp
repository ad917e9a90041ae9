/*
 * Turns the touches found by a physics scan into enter, stay and exit notifications. A scan runs
 * beginScan(), touch() for each contact and endScan(), which fill exits_ and events_; deliver()
 * then calls the components. Pairs live in reusable slots of pairs_, and a generation number tells
 * a queued event whether its slot still holds the same pair. When a shape leaves, detach() removes
 * its pairs at once and deliverEnded() reports their ends. Handlers can change or destroy what is
 * being reported, so validity is checked again after each call.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Body.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
constexpr uint32_t kNoPair = std::numeric_limits<uint32_t>::max();

// Callers pass the lower id first, so two shapes have one key whatever order they are reported in.
// Ids 3 and 7 give 3 in the upper half and 7 in the lower.
uint64_t keyOf(const ShapeRecord& a, const ShapeRecord& b) {
  return (static_cast<uint64_t>(a.id) << 32) | b.id;
}
}  // namespace

// The conditions under which a delivery may go on. Parts left at their defaults are not tested:
// deliverEvent() watches the pair, while the exit paths, whose pair is already released, watch the
// epochs of both shapes.
struct ContactTracker::Validity {
  const ContactTracker& tracker;
  uint32_t pair = kNoPair;
  uint32_t generation = 0;
  const ShapeRecord* a = nullptr;
  uint64_t epochA = 0;
  const ShapeRecord* b = nullptr;
  uint64_t epochB = 0;
  std::array<std::shared_ptr<Object>, 2> watched;  // kept alive so that a destroyed one can be seen

  bool holds() const {
    if (pair != kNoPair) {
      const Pair& p = tracker.pairs_[pair];
      if (!p.live || p.generation != generation) return false;
    }
    if (a != nullptr && a->epoch != epochA) return false;
    if (b != nullptr && b->epoch != epochB) return false;
    for (const auto& w : watched) {
      if (w && w->isDestroyed()) return false;
    }
    return true;
  }
};

ContactTracker::ContactTracker() = default;

// ---------------------------------------------------------------- pairs

uint32_t ContactTracker::createPair(ShapeRecord& a, ShapeRecord& b, ContactKind kind) {
  uint32_t index;
  // A reused slot keeps its raised generation, so events queued for its former pair do not match
  // the new one.
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(pairs_.size());
    pairs_.emplace_back();
  }
  Pair& p = pairs_[index];
  p.a = &a;
  p.b = &b;
  p.key = keyOf(a, b);
  // Marking the pair as seen makes further touches of the same shapes in this scan return early,
  // and keeps endScan() from ending it.
  p.seen = scan_;
  p.kind = kind;
  p.heard = 0;
  p.ending = false;
  p.live = true;
  // The pair remembers its position in each list, so release() can unlink it without searching.
  p.slotA = static_cast<uint32_t>(a.pairs.size());
  a.pairs.push_back(index);
  p.slotB = static_cast<uint32_t>(b.pairs.size());
  b.pairs.push_back(index);
  p.activeSlot = static_cast<uint32_t>(active_.size());
  active_.push_back(index);
  byKey_.set(p.key, index);
  return index;
}

// Each list is closed up by moving its last entry into the gap and correcting that entry's stored
// slot. Removing pair 4 from [4, 9, 6] leaves [6, 9], with pair 6 now in slot 0.
void ContactTracker::release(uint32_t index) {
  Pair& p = pairs_[index];
  auto unlink = [&](ShapeRecord& rec, uint32_t slot) {
    const uint32_t moved = rec.pairs.back();
    rec.pairs[slot] = moved;
    rec.pairs.pop_back();
    if (moved != index) {
      Pair& m = pairs_[moved];
      (m.a == &rec ? m.slotA : m.slotB) = slot;
    }
  };
  unlink(*p.a, p.slotA);
  unlink(*p.b, p.slotB);
  const uint32_t movedActive = active_.back();
  active_[p.activeSlot] = movedActive;
  pairs_[movedActive].activeSlot = p.activeSlot;
  active_.pop_back();
  // The index is passed along with the key because, after a change of kind, touch() has already
  // entered a newer pair under the same key.
  byKey_.erase(p.key, index);
  p.live = false;
  // Events still queued for this pair become stale here.
  ++p.generation;
  free_.push_back(index);
}

// ---------------------------------------------------------------- scanning

void ContactTracker::beginScan() {
  ++scan_;
  exits_.clear();
  events_.clear();
}

void ContactTracker::touch(ShapeRecord& first, ShapeRecord& second, ContactKind kind,
                           const CollisionInfo& info) {
  ShapeRecord* a = &first;
  ShapeRecord* b = &second;
  CollisionInfo oriented = info;
  // Sides are ordered by id, so a swap must also reverse the normal and exchange the velocities to
  // keep them matched to their shapes.
  if (a->id > b->id) {
    std::swap(a, b);
    oriented.normal = -info.normal;
    std::swap(oriented.velocityFirst, oriented.velocitySecond);
  }
  const uint64_t key = keyOf(*a, *b);
  if (const uint32_t found = byKey_.find(key); found != PairIndex::kNone) {
    Pair& p = pairs_[found];
    if (p.seen == scan_) return;  // another piece of the same two shapes
    p.seen = scan_;
    if (p.kind == kind) {
      events_.push_back({found, p.generation, Phase::Stay, kind, oriented});
      return;
    }
    // A shape switched between trigger and solid: the old contact ends, a new one begins.
    p.ending = true;
    // The exit carries the old kind, so the hooks that heard the enter also hear the end.
    exits_.push_back({found, p.generation, Phase::Exit, p.kind, {}});
  }
  const uint32_t index = createPair(*a, *b, kind);
  events_.push_back({index, pairs_[index].generation, Phase::Enter, kind, oriented});
}

void ContactTracker::endScan() {
  for (uint32_t index : active_) {
    Pair& p = pairs_[index];
    // The pair is only queued here. Releasing it would reorder active_ during this loop, and
    // deliverExit() does that later.
    if (p.ending || p.seen == scan_) continue;
    p.ending = true;
    exits_.push_back({index, p.generation, Phase::Exit, p.kind, {}});
  }
}

// ---------------------------------------------------------------- delivery

ContactTracker::Hook ContactTracker::hookFor(ContactKind kind, Phase phase) {
  if (kind == ContactKind::Trigger) {
    switch (phase) {
      case Phase::Enter:
        return &Component::onTriggerEnter;
      case Phase::Stay:
        return &Component::onTriggerStay;
      case Phase::Exit:
        return &Component::onTriggerExit;
    }
  }
  switch (phase) {
    case Phase::Enter:
      return &Component::onCollisionEnter;
    case Phase::Stay:
      return &Component::onCollisionStay;
    case Phase::Exit:
      break;
  }
  return &Component::onCollisionExit;
}

// Exits go first, so a pair that switched between trigger and solid reports its old contact's end
// before the new one's beginning.
void ContactTracker::deliver() {
  ++depth_;
  // Handlers cannot start a scan, so the lists stay as they are while they run.
  for (size_t i = 0; i < exits_.size(); ++i) deliverExit(exits_[i]);
  for (size_t i = 0; i < events_.size(); ++i) deliverEvent(events_[i]);
  exits_.clear();
  events_.clear();
  --depth_;
}

void ContactTracker::deliverEvent(const Event& e) {
  const Pair& p = pairs_[e.pair];
  // An earlier handler may have removed a shape and thereby released this pair.
  if (!p.live || p.generation != e.generation) return;
  Validity valid{*this};
  valid.pair = e.pair;
  valid.generation = e.generation;
  ShapeRecord& a = *p.a;
  ShapeRecord& b = *p.b;
  const Hook hook = hookFor(e.kind, e.phase);
  const CollisionInfo* info = &e.info;
  if (e.phase == Phase::Enter) {
    // The bit is set before the call. If the first side's handler ends the pair, detach() then
    // records that this side heard the enter and the second did not, so only the first gets an
    // exit.
    pairs_[e.pair].heard |= 1;
    if (!notifySide(a, b, true, hook, info, valid)) return;
    pairs_[e.pair].heard |= 2;
    notifySide(b, a, false, hook, info, valid);
    return;
  }
  // A stay goes only to a side that was told of the enter.
  if ((p.heard & 1) != 0 && !notifySide(a, b, true, hook, info, valid)) return;
  if ((pairs_[e.pair].heard & 2) != 0) notifySide(b, a, false, hook, info, valid);
}

void ContactTracker::deliverExit(const Event& e) {
  const Pair& p = pairs_[e.pair];
  if (!p.live || p.generation != e.generation) return;  // already ended when a shape left
  ShapeRecord& a = *p.a;
  ShapeRecord& b = *p.b;
  const uint8_t heard = p.heard;
  // Released before any handler runs, so a handler that removes one of the shapes cannot have the
  // same pair ended a second time. What is needed afterwards is copied first.
  release(e.pair);
  Validity valid{*this};
  valid.a = &a;
  valid.epochA = a.epoch;
  valid.b = &b;
  valid.epochB = b.epoch;
  const Hook hook = hookFor(e.kind, Phase::Exit);
  if ((heard & 1) != 0 && !notifySide(a, b, true, hook, nullptr, valid)) return;
  if ((heard & 2) != 0) notifySide(b, a, false, hook, nullptr, valid);
}

// Unlinks all pairs of the record without calling handlers, returning what deliverEnded() needs to
// report them.
std::vector<ContactTracker::EndedPair> ContactTracker::detach(ShapeRecord& rec) {
  std::vector<EndedPair> ended;
  ended.reserve(rec.pairs.size());
  while (!rec.pairs.empty()) {
    const uint32_t index = rec.pairs.back();
    const Pair& p = pairs_[index];
    const bool selfIsA = p.a == &rec;
    ShapeRecord* other = selfIsA ? p.b : p.a;
    const bool aHeard = (p.heard & 1) != 0, bHeard = (p.heard & 2) != 0;
    // The heard bits are stored by side a and b, and are turned here into self and other. If rec
    // is b and only bit 1 is set, selfHeard is false and otherHeard is true.
    ended.push_back(
        {other, other->epoch, p.kind, selfIsA ? aHeard : bHeard, selfIsA ? bHeard : aHeard});
    release(index);
  }
  return ended;
}

void ContactTracker::deliverEnded(ShapeRecord& rec, const std::vector<EndedPair>& ended) {
  if (ended.empty()) return;
  ++depth_;
  Validity valid{*this};
  valid.a = &rec;
  valid.epochA = rec.epoch;
  // The leaving side may be in the middle of its own destruction; a handler that finishes it off
  // must not leave the remaining notifications pointing at freed objects.
  valid.watched[0] = rec.object->shared_from_this();
  // A body on another object is notified too, so that object must be kept alive as well.
  if (rec.body != nullptr && rec.body->object != rec.object) {
    valid.watched[1] = rec.body->object->shared_from_this();
  }
  for (const EndedPair& end : ended) {
    // With b cleared, the first check concerns the leaving side alone and ends the loop; the
    // second adds the other shape and skips just this pair.
    valid.b = nullptr;
    if (!valid.holds()) break;  // the leaving side itself is gone
    valid.b = end.other;
    valid.epochB = end.otherEpoch;
    if (!valid.holds()) continue;
    const Hook hook = hookFor(end.kind, Phase::Exit);
    if (end.selfHeard && !notifySide(rec, *end.other, true, hook, nullptr, valid)) continue;
    if (end.otherHeard) notifySide(*end.other, rec, false, hook, nullptr, valid);
  }
  --depth_;
}

// Calls the hook on one side's components and returns false as soon as a handler has broken the
// validity; the caller must then leave both records alone.
bool ContactTracker::notifySide(ShapeRecord& self, ShapeRecord& other, bool selfIsFirst, Hook hook,
                                const CollisionInfo* info, const Validity& valid) {
  Contact c;
  c.shape = self.shape;
  c.otherShape = other.shape;
  c.otherObject = other.object;
  c.otherBody = other.body != nullptr ? other.body->body : nullptr;
  // Exits pass no info, so their contact keeps zero points.
  if (info != nullptr) {
    c.pointCount = info->pointCount;
    c.points = info->points;
    // The stored normal points from first to second. With normal {1, 0}, first moving at {2, 0}
    // and second at rest, the first side gets {1, 0} and relative velocity {-2, 0}, the second
    // {-1, 0} and {2, 0}.
    c.normal = selfIsFirst ? info->normal : -info->normal;
    c.relativeVelocity = selfIsFirst ? info->velocitySecond - info->velocityFirst
                                     : info->velocityFirst - info->velocitySecond;
  }
  GameObject* bodyObject = self.body != nullptr ? self.body->object : nullptr;
  // When shape and body share an object it is listed once, so its components are not called twice.
  GameObject* targets[2] = {self.object, bodyObject != self.object ? bodyObject : nullptr};
  // The side's own shape and body do not listen; passing them by spares reading them.
  const Component* shape = self.shape;
  const Component* body = self.body != nullptr ? self.body->body : nullptr;
  for (GameObject* go : targets) {
    if (go == nullptr) continue;
    // Components added by a handler hear from the next notification on.
    const size_t count = go->components().size();
    // The size is read again on each pass because a handler may remove components.
    for (size_t i = 0; i < count && i < go->components().size(); ++i) {
      Component* comp = go->components()[i].get();
      if (comp == shape || comp == body || comp->isDestroyed()) continue;
      (comp->*hook)(c);
      // Checked before anything else is read, since the handler may have destroyed this object.
      if (!valid.holds()) return false;
    }
  }
  return true;
}

}  // namespace engine
