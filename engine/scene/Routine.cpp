/*
 * Moves control along a chain of coroutines that share one RoutineState. Awaiting a child makes it
 * the leaf and jumps into it; when it ends, control jumps back to its parent, and the end of the
 * root marks the state done. A wait stores its kind and deadline in the state and suspends the
 * leaf.
 */
#include "engine/scene/Routine.h"

#include <exception>

#include "engine/runtime/Time.h"
#include "engine/util/Log.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  // Without a continuation this is the root. The no-op handle gives control back to whoever
  // resumed the chain, and the finished frame stays until its Routine destroys it.
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

// The exception goes no further than the log. The routine then reaches its final suspend, so an
// awaiting parent continues as if the child had returned normally.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::error(std::string("routine failed: ") + e.what());
  } catch (...) {
    log::error("routine failed with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& p = child.promise();
  // Must be set before the child runs, since the child's own waits find the state through its
  // promise.
  p.state = parent.promise().state;
  p.continuation = parent;
  if (p.state) p.state->leaf = child;
  return child;
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->done && !s->stopped;
}

namespace wait {

bool Awaiter::await_ready() const {
  // A condition that already holds lets the routine go on at once.
  if (kind == RoutineWait::Until) return condition && condition();
  // An empty condition counts as false in both cases: While goes on at once, Until suspends.
  if (kind == RoutineWait::While) return !condition || !condition();
  return false;
}

void Awaiter::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  if (s == nullptr) return;
  s->leaf = h;
  s->wait = kind;
  s->waitFrame = Time::frameCount();
  s->waitStep = Time::fixedStepCount();
  s->condition = std::move(condition);
  switch (kind) {
    case RoutineWait::Seconds:
      s->resumeAt = Time::timeAsDouble() + amount;
      break;
    case RoutineWait::RealSeconds:
      s->resumeAt = static_cast<double>(Time::unscaledTime()) + amount;
      break;
    case RoutineWait::Frames:
      // Waits at least one frame: in frame 10, frames(3) resumes at 13 and frames(0) at 11.
      s->resumeFrame = Time::frameCount() + static_cast<uint64_t>(amount < 1 ? 1 : amount);
      break;
    default:
      break;
  }
}

Awaiter seconds(float s) { return {RoutineWait::Seconds, s, {}}; }
Awaiter realSeconds(float s) { return {RoutineWait::RealSeconds, s, {}}; }
Awaiter frames(int n) { return {RoutineWait::Frames, static_cast<double>(n), {}}; }
Awaiter nextFrame() { return frames(1); }
Awaiter fixedStep() { return {RoutineWait::FixedStep, 0, {}}; }
Awaiter endOfFrame() { return {RoutineWait::EndOfFrame, 0, {}}; }
Awaiter until(std::function<bool()> condition) {
  return {RoutineWait::Until, 0, std::move(condition)};
}
Awaiter whileTrue(std::function<bool()> condition) {
  return {RoutineWait::While, 0, std::move(condition)};
}

}  // namespace wait
}  // namespace engine
