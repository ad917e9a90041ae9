/*
 * Plays an animator controller on its object. Public calls bind the controller lazily, then change
 * parameter values or the playing states; advance() does the rest in a fixed order: step the clock
 * of the current state and of any state fading in, apply the blended pose, take at most one
 * transition, then deliver the events and clip ends gathered on the way. Parameter values sit in
 * values_, indexed like the controller's parameters, and recheck_ tells the transition check when
 * something it depends on has changed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedTarget.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// A long frame on a short looping clip runs at most this many cycles' events.
constexpr int kMaxCyclesPerStep = 4;

// Returned by reference where there is no state to name, so it has to outlive the call.
const std::string kNoState;
// Whole cycles are taken off, so the phase within the loop stays put. For a 0.5 second loop, a
// time just over 2048 seconds drops to just over 1024.
constexpr float kWrapCycles = 2048;

// The range excludes `from`, so a mark exactly on the boundary of two steps fires once, in the
// earlier one. A fresh playback includes it, as no earlier step could have fired it.
bool crossed(float mark, float from, float to, bool fresh) {
  return fresh ? (mark >= from && mark <= to) : (mark > from && mark <= to);
}

}  // namespace

// ---------------------------------------------------------------- binding and parameters

bool Animator::bind() const {
  // Asked every frame: the plain pointer spares the shared count's atomic traffic.
  if (controller.get() == bound_.get()) return bound_ != nullptr;
  // Changing the controller resets the parameters to their defaults and restarts playback, because
  // old indices into states and parameters mean nothing in the new one.
  bound_ = controller.shared();
  values_.clear();
  if (bound_) {
    for (const auto& p : bound_->parameters()) values_.push_back(p.defaultValue);
  }
  restart();
  return bound_ != nullptr;
}

// Const, with mutable state behind it, because even a getter may be the first call to bind a
// controller. State -1 means there is nothing to play.
void Animator::restart() const {
  current_ = Playback{bound_ ? bound_->defaultState() : -1, 0, true};
  next_.reset();
  fadeDuration_ = fadeElapsed_ = 0;
  recheck_ = true;
}

// Gives the index only when name and type both match, else -1. The mismatch is logged once per
// name; having no controller is silent.
int Animator::parameter(const std::string& name, AnimatorParameterType type) const {
  if (!bind()) return -1;
  const int index = bound_->parameterIndex(name);
  const bool fits = index >= 0 && bound_->parameters()[static_cast<size_t>(index)].type == type;
  if (!fits && warned_.insert(name).second) {
    log::warning("Animator on \"" + gameObject().name() + "\": controller \"" + bound_->name() +
                 "\" has no " +
                 std::string(EnumNames<AnimatorParameterType>::names()[static_cast<size_t>(type)]) +
                 " parameter \"" + name + "\"");
  }
  return fits ? index : -1;
}

void Animator::setValue(const std::string& name, AnimatorParameterType type, float value) {
  const int index = parameter(name, type);
  if (index < 0) return;
  // The recheck is requested even when the value is unchanged.
  values_[static_cast<size_t>(index)] = value;
  recheck_ = true;
}

float Animator::value(const std::string& name, AnimatorParameterType type) const {
  const int index = parameter(name, type);
  return index >= 0 ? values_[static_cast<size_t>(index)] : 0.0f;
}

void Animator::setTrigger(const std::string& name) {
  setValue(name, AnimatorParameterType::Trigger, 1);
}
void Animator::resetTrigger(const std::string& name) {
  setValue(name, AnimatorParameterType::Trigger, 0);
}
void Animator::setBool(const std::string& name, bool v) {
  setValue(name, AnimatorParameterType::Bool, v ? 1.0f : 0.0f);
}
bool Animator::getBool(const std::string& name) const {
  return value(name, AnimatorParameterType::Bool) != 0;
}
void Animator::setFloat(const std::string& name, float v) {
  setValue(name, AnimatorParameterType::Float, v);
}
float Animator::getFloat(const std::string& name) const {
  return value(name, AnimatorParameterType::Float);
}
// Integers are stored as floats, which are exact only up to 16777216 in magnitude.
void Animator::setInteger(const std::string& name, int v) {
  setValue(name, AnimatorParameterType::Int, static_cast<float>(v));
}
int Animator::getInteger(const std::string& name) const {
  return static_cast<int>(value(name, AnimatorParameterType::Int));
}
bool Animator::hasParameter(const std::string& name) const {
  return bind() && bound_->parameterIndex(name) >= 0;
}

// ---------------------------------------------------------------- states

const AnimatorState& Animator::stateOf(const Playback& p) const {
  // Needs a bound controller and a state index that is not -1; callers check both first.
  return bound_->states()[static_cast<size_t>(p.state)];
}

bool Animator::hasState(const std::string& state) const {
  return bind() && bound_->stateIndex(state) >= 0;
}

void Animator::play(const std::string& state, float normalizedTime) {
  if (!bind()) return;
  const int index = bound_->stateIndex(state);
  if (index < 0) {
    if (warned_.insert("state " + state).second) {
      log::warning("Animator on \"" + gameObject().name() + "\": no state \"" + state + "\"");
    }
    return;
  }
  // Any running cross-fade is abandoned. The start is given in clip lengths: 0.5 on a 0.4 second
  // clip starts at 0.2, and events before that point are not fired.
  next_.reset();
  const float time =
      std::max(0.0f, normalizedTime) * bound_->states()[static_cast<size_t>(index)].length();
  current_ = Playback{index, time, true};
  recheck_ = true;
}

void Animator::crossFade(const std::string& state, float duration) {
  if (!bind()) return;
  const int index = bound_->stateIndex(state);
  if (index >= 0) begin(index, duration);
}

const std::string& Animator::currentState() const {
  if (!bind() || current_.state < 0) return kNoState;
  return stateOf(current_).name;
}

const std::string& Animator::nextState() const {
  if (!bind() || !next_) return kNoState;
  return stateOf(*next_).name;
}

float Animator::normalizedTime() const {
  if (!bind() || current_.state < 0) return 0;
  return current_.time / stateOf(current_).length();
}

// Without a duration this is a cut. Otherwise current_ keeps playing as the state being left; a
// fade begun during another replaces only the state being entered and counts from zero again.
void Animator::begin(int state, float duration) {
  recheck_ = true;
  if (duration <= 0) {
    current_ = Playback{state, 0, true};
    next_.reset();
    return;
  }
  next_ = Playback{state, 0, true};
  fadeDuration_ = duration;
  fadeElapsed_ = 0;
}

// ---------------------------------------------------------------- stepping

void Animator::onEnable() {
  if (!bind()) return;
  // bind() restarts only when the controller has changed, so re-enabling with the same one needs
  // this call.
  restart();
  for (size_t i = 0; i < values_.size(); ++i) {
    if (bound_->parameters()[i].type == AnimatorParameterType::Trigger) values_[i] = 0;
  }
}

void Animator::update() { advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::step(Playback& p, float dt, std::vector<Notice>& notices) {
  const AnimatorState& s = stateOf(p);
  const float length = s.length();
  const float from = p.time;
  // Time never runs backwards: a negative speed holds the state where it is.
  const float to = from + std::max(0.0f, dt * s.speed);
  const bool fresh = p.fresh;
  p.time = to;
  p.fresh = false;
  if (to == from && !fresh) return;
  // Time is not wrapped at each loop, so an event has one mark per cycle. With length 0.5, a step
  // from 0.4 to 1.2 covers cycles 0 to 2; an event at 0.1 has marks 0.1, 0.6 and 1.1, and the last
  // two fire.
  const int firstCycle = static_cast<int>(std::floor(from / length));
  const int lastCycle =
      s.loop() ? std::min(static_cast<int>(std::floor(to / length)), firstCycle + kMaxCyclesPerStep)
               : 0;
  if (s.clip) {
    for (int cycle = s.loop() ? firstCycle : 0; cycle <= lastCycle; ++cycle) {
      for (const AnimationEvent& e : s.clip->events()) {
        // An authored length may cut events off; in a loop they would otherwise fire during the
        // following cycle.
        if (e.time > length) continue;
        if (crossed(e.time + static_cast<float>(cycle) * length, from, to, fresh)) {
          notices.push_back({&e, s.name});
        }
      }
    }
  }
  // A loop reports one end per step, even if the step spans several cycles.
  const bool ended = s.loop() ? std::floor(to / length) > std::floor(from / length)
                              : (from < length && to >= length);
  if (ended) notices.push_back({nullptr, s.name});
  // A long-running loop keeps its time small enough for float steps, and its normalised time
  // above any exit time.
  if (s.loop() && p.time > kWrapCycles * 2 * length) p.time -= kWrapCycles * length;
}

// All conditions must hold, so a transition without conditions passes and depends on its exit time
// alone, if it has one.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v != 0;
        break;
      case AnimatorConditionMode::IfNot:
        holds = v == 0;
        break;
      case AnimatorConditionMode::Greater:
        holds = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = v == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = v != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// For a transition that can leave the current state.
bool Animator::transitionDue(const AnimatorTransition& t) const {
  // Without this, an any-state transition whose flag stays set would keep restarting the state it
  // leads to, also while that state is still fading in.
  if (t.from == AnimatorTransition::kAnyState) {
    const bool toSelf = t.to == current_.state || (next_ && t.to == next_->state);
    if (toSelf && !t.canTransitionToSelf) return false;
  }
  // Exit time counts clip lengths and loop time runs on past 1, so an exit time of 2.5 waits for
  // two and a half cycles.
  if (t.hasExitTime && current_.time / stateOf(current_).length() < t.exitTime) return false;
  return conditionsHold(t);
}

bool Animator::checkTransitions() {
  if (!recheck_ && !bound_->exitTimeFrom(current_.state)) return false;
  // Cleared before begin(), which sets it again so that the new state's transitions get their turn
  // on the next step.
  recheck_ = false;
  // The any-state transitions have to come first in this list, as a running fade looks only at
  // that many entries. The first one due wins.
  const std::vector<int>& exits = bound_->transitionsFrom(current_.state);
  // A state's own transitions wait for a running cross-fade to finish.
  const size_t count = next_ ? bound_->anyStateTransitionCount() : exits.size();
  const AnimatorTransition* chosen = nullptr;
  for (size_t i = 0; i < count && chosen == nullptr; ++i) {
    const AnimatorTransition& t = bound_->transitions()[static_cast<size_t>(exits[i])];
    if (transitionDue(t)) chosen = &t;
  }
  if (chosen == nullptr) return false;
  // Only the triggers of the chosen transition are used up; others stay pending.
  for (const AnimatorCondition& c : chosen->conditions) {
    if (bound_->parameters()[static_cast<size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger) {
      values_[static_cast<size_t>(c.parameter)] = 0;
    }
  }
  begin(chosen->to, chosen->duration);
  return true;
}

void Animator::advance(float dt) {
  if (!bind() || current_.state < 0) return;
  const float scaled = std::max(0.0f, dt * speed);
  std::vector<Notice> notices;
  step(current_, scaled, notices);
  if (next_) {
    step(*next_, scaled, notices);
    fadeElapsed_ += scaled;
    if (fadeElapsed_ >= fadeDuration_) {
      // The entered state keeps the time it gained during the fade. The recheck is needed because
      // its own transitions were passed over until now, though the flag may have been cleared
      // meanwhile.
      current_ = *next_;
      next_.reset();
      recheck_ = true;
    }
  }
  // The state's pose at this time first, so that a state left at its end leaves its last pose;
  // then the pose of a state entered at once.
  applyPose();
  // After a cut next_ is empty, and the new state's pose shows in this same frame. A fade starts
  // blending on the next step.
  if (checkTransitions() && !next_) applyPose();
  // Comes last because receivers may call back into this animator, for instance to play another
  // state.
  if (!notices.empty()) deliver(notices);
}

// ---------------------------------------------------------------- pose

void Animator::collect(const Playback& p, std::vector<PoseValue>& out) const {
  out.clear();
  const AnimatorState& s = stateOf(p);
  if (!s.clip) return;
  const float length = s.length();
  // A loop at exactly its length samples time 0; a clip that does not loop stays on its end.
  const float t = s.loop() ? std::fmod(p.time, length) : std::min(p.time, length);
  for (const AnimationTrack& track : s.clip->tracks()) out.push_back({&track, track.sample(t)});
}

void Animator::applyPose() {
  collect(current_, pose_);
  if (next_) {
    const float w = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    collect(*next_, nextPose_);
    for (PoseValue& d : nextPose_) {
      auto same = std::find_if(pose_.begin(), pose_.end(),
                               [&](const PoseValue& s) { return s.track->sameBinding(*d.track); });
      // A track found only in the entered clip applies in full from the start of the fade, and one
      // found only in the clip being left keeps its full value.
      if (same == pose_.end()) {
        pose_.push_back(d);
      } else if (d.track->discrete() || same->track->discrete()) {
        // Stepped values cannot be mixed, so they switch halfway. Others blend: 0.05 into a 0.2
        // second fade w is 0.25, and opacity going from 1 to 0 gives 0.75.
        if (w >= 0.5f) *same = d;
      } else {
        for (size_t i = 0; i < same->key.value.size(); ++i) {
          same->key.value[i] += (d.key.value[i] - same->key.value[i]) * w;
        }
      }
    }
  }
  for (const PoseValue& v : pose_) apply(v);
}

GameObject* Animator::resolve(const std::string& path) {
  if (path.empty()) return &gameObject();
  // The hierarchy is searched only while the cached reference is empty, so a path with no match is
  // looked up again each time.
  Ref<GameObject>& ref = bindings_[path];
  if (GameObject* go = ref.get()) return go;
  Transform* t = transform().find(path);
  ref = t != nullptr ? &t->gameObject() : nullptr;
  return ref.get();
}

AnimatedTarget* Animator::targetOn(GameObject& go, const std::string& component) {
  // The first live component that is an AnimatedTarget wins; an empty name accepts any type.
  for (const auto& c : go.components()) {
    if (c->isDestroyed() || (!component.empty() && c->typeName() != component)) continue;
    if (auto* t = dynamic_cast<AnimatedTarget*>(c.get())) return t;
  }
  return nullptr;
}

void Animator::apply(const PoseValue& pv) {
  GameObject* go = resolve(pv.track->path);
  if (go == nullptr) return;
  const auto& v = pv.key.value;
  Transform& tr = go->transform();
  switch (pv.track->property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale: {
      const bool position = pv.track->property == AnimatedProperty::Position;
      const Vec3 old = position ? tr.localPosition() : tr.localScale();
      // Tracks of two numbers leave z alone. The setters are skipped when nothing changes.
      const Vec3 now(v[0], v[1], pv.track->width >= 3 ? v[2] : old.z);
      if (now.x == old.x && now.y == old.y && now.z == old.z) return;
      position ? tr.setLocalPosition(now) : tr.setLocalScale(now);
      return;
    }
    case AnimatedProperty::Angle:
      if (tr.localAngle() != v[0]) tr.setLocalAngle(v[0]);
      return;
    case AnimatedProperty::Active:
      if (go->activeSelf() != (v[0] >= 0.5f)) go->setActive(v[0] >= 0.5f);
      return;
    default:
      break;
  }
  AnimatedTarget* target = targetOn(*go, pv.track->component);
  if (target == nullptr) return;
  switch (pv.track->property) {
    case AnimatedProperty::Color:
      target->setAnimatedColor(Color(v[0], v[1], v[2], v[3]));
      break;
    case AnimatedProperty::Opacity:
      target->setAnimatedOpacity(v[0]);
      break;
    case AnimatedProperty::Sprite:
      target->setAnimatedSprite(pv.key.sprite);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- notifications

void Animator::deliver(const std::vector<Notice>& notices) {
  // Handlers may destroy this animator, so the reference is tested again before its members are
  // used.
  const Ref<Animator> self(this);
  for (const Notice& n : notices) {
    if (!self) return;
    if (n.event == nullptr) {
      clipEnded.raise(n.state);
      if (self) onClipEnd.invoke();
      continue;
    }
    // A copy, because an operation may add or remove components while the loop runs.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
    bool received = false;
    for (const Ref<Component>& r : receivers) {
      Component* c = r.get();
      if (c == nullptr) continue;
      const ComponentType* type = ComponentRegistry::instance().typeOf(*c);
      const Operation* op = type != nullptr ? type->operation(n.event->function) : nullptr;
      if (op == nullptr) continue;
      received = true;
      (*op)(*c, n.event->argument);
    }
    if (!received && self && warned_.insert("event " + n.event->function).second) {
      log::warning("Animation event \"" + n.event->function + "\" of state \"" + n.state +
                   "\" has no receiver on \"" + gameObject().name() + "\"");
    }
  }
}

ENGINE_REGISTER_COMPONENT(Animator, "Animator") {
  b.op("SetTrigger", &Animator::setTrigger);
  b.op("ResetTrigger", &Animator::resetTrigger);
  // Wrapped since play() takes a second parameter; an argument that is not a string is ignored.
  b.op("Play", [](Component& c, const CallArg& a) {
    if (const auto* s = std::get_if<std::string>(&a)) static_cast<Animator&>(c).play(*s);
  });
}

}  // namespace engine
