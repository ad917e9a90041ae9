#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/EnumNames.h"
#include "engine/json/Json.h"

namespace engine {

class AssetReader;

enum class AnimatorParameterType { Trigger, Bool, Float, Int };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;
};

struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

// From a state (or from any state, `from` = kAnyState) to another when every condition holds and,
// with an exit time, once the source's normalised time has reached it. `duration` is the
// cross-fade in seconds.
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: an empty state one second long
  float speed = 1;
  float length() const { return clip ? clip->length() : 1.0f; }
  bool loop() const { return clip && clip->loop(); }
};

// The state machine an Animator runs, a JSON asset:
//   {"parameters": [{"name": "Enter", "type": "Trigger"}, {"name": "RunBool", "type": "Bool"}],
//    "defaultState": "Hidden",
//    "states": [{"name": "Hidden", "clip": "Showcase/Animations/PopupHidden"},
//               {"name": "Enter", "clip": {...inline clip...}, "speed": 1}],
//    "transitions": [{"from": "Any", "to": "Enter", "conditions": [{"parameter": "Enter"}]},
//                    {"from": "Pet", "to": "Idle", "exitTime": 1, "duration": 0.1}]}
// Condition modes: "If" (bool set / trigger fired; the default), "IfNot", "Greater", "Less",
// "Equals", "NotEqual" with a "threshold". Any-state transitions are checked first.
class AnimatorController {
 public:
  static std::shared_ptr<AnimatorController> loadAsset(const std::string& path);
  static std::shared_ptr<AnimatorController> fromJson(const Json& json, const std::string& name,
                                                      AssetReader& reader);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  // The transitions that can leave the state, as indices into transitions() in the order they are
  // checked: the any-state ones first (the first anyStateTransitionCount()), then its own.
  const std::vector<int>& transitionsFrom(int state) const {
    return exits_[static_cast<size_t>(state)].transitions;
  }
  size_t anyStateTransitionCount() const { return anyStateCount_; }
  // Whether a transition that can leave the state waits for an exit time.
  bool exitTimeFrom(int state) const { return exits_[static_cast<size_t>(state)].exitTime; }
  int stateIndex(std::string_view name) const;
  int parameterIndex(std::string_view name) const;

 private:
  void readParameter(const Json& json, AssetReader& r);
  void readState(const Json& json, AssetReader& r);
  void readTransition(const Json& json, AssetReader& r);
  std::optional<AnimatorCondition> readCondition(const Json& json, AssetReader& r) const;
  int stateByMember(const Json& json, std::string_view key, bool allowAny, AssetReader& r) const;
  void indexExits();

  struct Exits {
    std::vector<int> transitions;
    bool exitTime = false;
  };

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = -1;
  std::vector<Exits> exits_;  // per state
  size_t anyStateCount_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorParameterType, "Trigger", "Bool", "Float", "Int");
ENGINE_ENUM_NAMES(engine::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals",
                  "NotEqual");
