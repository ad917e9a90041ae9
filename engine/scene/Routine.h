#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"

namespace engine {

class Component;
class Routine;

// What a suspended routine waits for; the world resumes it in the matching pass of the frame.
enum class RoutineWait { None, Frames, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While };

// Shared by a root routine and every routine it awaits.
struct RoutineState {
  Ref<Component> owner;
  std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait ends
  RoutineWait wait = RoutineWait::None;
  double resumeAt = 0;
  uint64_t resumeFrame = 0;
  uint64_t waitFrame = 0;
  uint64_t waitStep = 0;
  std::function<bool()> condition;
  bool running = false;
  bool done = false;
  bool stopped = false;
  std::unique_ptr<Routine> root;
};

// A waiting routine: a C++20 coroutine owned by a component. Start it with Component::startRoutine;
// inside, `co_await` one of the waits below or another Routine (which runs at once and is awaited).
// GCC 12 may destroy a temporary of a co_await expression twice: a lambda that captures owning
// objects (shared_ptr, strings) must be a named variable before `co_await wait::until(name)`;
// lambdas capturing only `this` or references are safe as temporaries.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }
  Handle handle() const { return handle_; }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names a started routine so that it can be stopped; reads as not running once it ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool running() const;
  std::shared_ptr<RoutineState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace wait {

// Suspends the routine until the world's matching pass finds the wait over.
struct Awaiter {
  RoutineWait kind;
  double amount = 0;
  // Handed over to the routine's state on suspension, so the awaiter holds nothing that a
  // compiler's extra destruction of the temporary could free twice (seen with GCC 12).
  mutable std::function<bool()> condition;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

Awaiter seconds(float s);      // game time
Awaiter realSeconds(float s);  // unscaled time
Awaiter frames(int n);         // resumes after n frames' update pass
Awaiter nextFrame();
Awaiter fixedStep();   // after the next physics step
Awaiter endOfFrame();  // after drawing of this frame
Awaiter until(std::function<bool()> condition);
Awaiter whileTrue(std::function<bool()> condition);

}  // namespace wait
}  // namespace engine
