#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {

class AnimatedTarget;
class GameObject;

// Runs an animator controller on its object: parameters (triggers, flags, numbers), the current
// state and cross-fades, and the pose of the current clips applied every frame. Becoming enabled
// starts over in the default state with no trigger pending (flags and numbers are kept). A trigger
// stays pending until a transition uses it. A non-looping clip holds its last pose.
class Animator : public Component {
 public:
  AssetRef<AnimatorController> controller;
  float speed = 1;
  // Runs on real time, so that it plays on while the game's time is paused or slowed.
  bool unscaledTime = false;
  // Called whenever a state's clip reaches its end (every cycle for a looping clip).
  CallList onClipEnd;

  template <class V>
  void fields(V& v) {
    v("controller", controller);
    v("speed", speed);
    v("unscaledTime", unscaledTime);
    v("onClipEnd", onClipEnd);
  }

  Animator() = default;
  // Copies the authored fields; a copy starts in its default state.
  Animator(const Animator& other)
      : Component(other),
        controller(other.controller),
        speed(other.speed),
        unscaledTime(other.unscaledTime),
        onClipEnd(other.onClipEnd) {}

  // The state's name, raised when its clip reaches its end.
  Event<const std::string&> clipEnded;

  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  bool hasParameter(const std::string& name) const;

  // Switches to the state at once (normalised time 0 = its start); unknown names do nothing.
  void play(const std::string& state, float normalizedTime = 0);
  void crossFade(const std::string& state, float duration);
  bool hasState(const std::string& state) const;

  // The state being left while a transition runs.
  const std::string& currentState() const;
  // The state being entered; empty outside a transition.
  const std::string& nextState() const;
  // Time in the current state over its clip's length (1 = one full run of the clip).
  float normalizedTime() const;
  bool isInTransition() const { return next_.has_value(); }

  // One step of the given frame time (update() steps by the frame's time).
  void advance(float dt);

 protected:
  void onEnable() override;
  void update() override;

 private:
  struct Playback {
    int state = -1;
    float time = 0;
    bool fresh = true;  // nothing played yet: events at time 0 still fire
  };
  struct PoseValue {
    const AnimationTrack* track = nullptr;
    AnimationKey key;
  };
  struct Notice {
    const AnimationEvent* event = nullptr;  // null: the end of the state's clip
    std::string state;
  };

  bool bind() const;
  void restart() const;
  int parameter(const std::string& name, AnimatorParameterType type) const;
  void setValue(const std::string& name, AnimatorParameterType type, float value);
  float value(const std::string& name, AnimatorParameterType type) const;
  const AnimatorState& stateOf(const Playback& p) const;

  void step(Playback& p, float dt, std::vector<Notice>& notices);
  bool conditionsHold(const AnimatorTransition& t) const;
  bool transitionDue(const AnimatorTransition& t) const;
  bool checkTransitions();
  void begin(int state, float duration);

  void collect(const Playback& p, std::vector<PoseValue>& out) const;
  void applyPose();
  void apply(const PoseValue& v);
  GameObject* resolve(const std::string& path);
  static AnimatedTarget* targetOn(GameObject& go, const std::string& component);
  void deliver(const std::vector<Notice>& notices);

  mutable std::shared_ptr<AnimatorController> bound_;
  mutable std::vector<float> values_;
  mutable Playback current_;
  mutable std::optional<Playback> next_;
  mutable float fadeDuration_ = 0;
  mutable float fadeElapsed_ = 0;
  // Set by whatever a transition without exit time depends on (a parameter, the state, a
  // cross-fade's start or end); while clear, only exit times can make a transition due.
  mutable bool recheck_ = true;
  mutable std::set<std::string, std::less<>> warned_;
  std::unordered_map<std::string, Ref<GameObject>> bindings_;
  std::vector<PoseValue> pose_, nextPose_;
};

}  // namespace engine
