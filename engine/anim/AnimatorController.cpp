/*
 * Builds an animator's state machine from its JSON document and keeps one shared controller per
 * resource path. Reading goes parameters, states, then transitions, because a transition names
 * entries of the other two lists and is stored with their indices. Faults go to the AssetReader
 * while reading carries on, so one load can report several. Once the lists are full, a table of
 * outgoing transitions per state is built from them. The content check registered here runs the
 * same reading code as loading.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <mutex>

#include "engine/anim/AssetFiles.h"
#include "engine/anim/AssetReader.h"

namespace engine {
namespace {

// The initialiser runs for its side effect, the registration. The controller that the check builds
// is thrown away; only the faults left in r count.
[[maybe_unused]] const bool kChecked = AssetFiles::addCheck(
    "AnimatorController", [](const Json& doc, const std::string& path, AssetReader& r) {
      AnimatorController::fromJson(doc, path, r);
    });

}  // namespace

// A state's position in states_ is its identity in transitions, exits_ and defaultState_, so
// states must not be removed or reordered once transitions have been read.
int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Conditions store the index found here, so the order of parameters_ is fixed once the first
// transition is read.
int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorController::readParameter(const Json& json, AssetReader& r) {
  r.checkKeys(json, {"name", "type", "default"});
  AnimatorParameter p;
  p.name = r.text(json, "name");
  if (p.name.empty()) {
    r.fail("a parameter needs a \"name\"");
    return;
  }
  // Names are the only way conditions refer to parameters, and a lookup stops at the first match,
  // so a second declaration could not be reached. The first one stays.
  if (parameterIndex(p.name) >= 0) {
    r.fail("parameter \"" + p.name + "\" is declared twice");
    return;
  }
  p.type = r.enumeration(json, "type", AnimatorParameterType::Trigger);
  // Defaults of all types share one float: true becomes 1, false 0, and numbers are kept as read.
  // A trigger stays at 0, and a "default" given for it is accepted but not used.
  if (p.type == AnimatorParameterType::Bool) {
    p.defaultValue = r.flag(json, "default", false) ? 1.0f : 0.0f;
  } else if (p.type != AnimatorParameterType::Trigger) {
    p.defaultValue = r.number(json, "default", 0);
  }
  parameters_.push_back(std::move(p));
}

// Appends one state. Only a missing or repeated name drops it; other faults are reported and the
// state is kept, so transitions that name it still resolve.
void AnimatorController::readState(const Json& json, AssetReader& r) {
  r.checkKeys(json, {"name", "clip", "speed"});
  AnimatorState s;
  s.name = r.text(json, "name");
  if (s.name.empty()) {
    r.fail("a state needs a \"name\"");
    return;
  }
  if (stateIndex(s.name) >= 0) {
    r.fail("state \"" + s.name + "\" is declared twice");
    return;
  }
  s.speed = r.number(json, "speed", 1);
  if (auto it = json.find("clip"); it != json.end() && !it->is_null()) {
    // A text is the path of a clip asset; anything else is read as an inline clip named after the
    // state. If a path cannot be loaded, the clip stays null and the state counts as one second
    // long.
    r.at("clip", [&] {
      if (it->is_string()) {
        s.clip = AnimationClip::loadAsset(it->get<std::string>());
        if (!s.clip) r.fail("clip \"" + it->get<std::string>() + "\" could not be loaded");
      } else {
        s.clip = AnimationClip::fromJson(*it, s.name, r);
      }
    });
  }
  states_.push_back(std::move(s));
}

int AnimatorController::stateByMember(const Json& json, std::string_view key, bool allowAny,
                                      AssetReader& r) const {
  const std::string name = r.text(json, key);
  // With allowAny, a missing name means the same as "Any", so a state that is itself called "Any"
  // cannot be picked as a source by name.
  if (allowAny && (name.empty() || name == "Any")) return AnimatorTransition::kAnyState;
  const int index = stateIndex(name);
  // Failing inside at() adds the key to the fault's path, for example $.transitions[2].to instead
  // of $.transitions[2].
  if (index < 0) r.at(key, [&] { r.fail("no state \"" + name + "\""); });
  return index;
}

std::optional<AnimatorCondition> AnimatorController::readCondition(const Json& json,
                                                                   AssetReader& r) const {
  r.checkKeys(json, {"parameter", "mode", "threshold"});
  AnimatorCondition c;
  const std::string name = r.text(json, "parameter");
  c.parameter = parameterIndex(name);
  // A missing "parameter" ends here too: it reads as an empty name, which readParameter() never
  // stores.
  if (c.parameter < 0) {
    r.fail("no parameter \"" + name + "\"");
    return std::nullopt;
  }
  c.mode = r.enumeration(json, "mode", AnimatorConditionMode::If);
  c.threshold = r.number(json, "threshold", 0);
  const auto type = parameters_[static_cast<size_t>(c.parameter)].type;
  const bool flagMode =
      c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
  const bool flagType =
      type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
  // This must be tested apart from the comparison below: a trigger with "IfNot" has flagMode and
  // flagType both true and would pass there.
  if (type == AnimatorParameterType::Trigger && c.mode != AnimatorConditionMode::If) {
    r.fail("a trigger condition can only be \"If\"");
    return std::nullopt;
  }
  // Bool takes If and IfNot, Float and Int take the comparisons. Since "mode" defaults to If, a
  // Float condition without a mode gives true against false and is refused.
  if (flagMode != flagType) {
    r.fail("mode does not fit the parameter's type");
    return std::nullopt;
  }
  return c;
}

void AnimatorController::readTransition(const Json& json, AssetReader& r) {
  r.checkKeys(json, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
  AnimatorTransition t;
  t.from = stateByMember(json, "from", true, r);
  t.to = stateByMember(json, "to", false, r);
  if (t.to < 0 || (t.from < 0 && t.from != AnimatorTransition::kAnyState)) return;
  bool ok = true;
  // The loop goes on after a bad condition so that the faults of the later ones are reported as
  // well.
  r.each(json, "conditions", [&](const Json& c) {
    if (auto cond = readCondition(c, r)) {
      t.conditions.push_back(*cond);
    } else {
      ok = false;
    }
  });
  if (!ok) return;  // a transition missing a condition would fire when it should not
  // The key's presence turns the exit time on; a value of the wrong kind is reported and counts as
  // 1.
  if (json.contains("exitTime")) {
    t.hasExitTime = true;
    t.exitTime = r.number(json, "exitTime", 1);
  }
  t.duration = std::max(0.0f, r.number(json, "duration", 0));
  t.canTransitionToSelf = r.flag(json, "canTransitionToSelf", false);
  // With neither, nothing would hold the transition back and it could fire as soon as its source
  // state is entered.
  if (t.conditions.empty() && !t.hasExitTime) {
    r.fail("a transition needs conditions or an exit time");
    return;
  }
  transitions_.push_back(std::move(t));
}

// Needs the final states_ and transitions_. With transitions 0 from Any, 1 from state 0 and 2 from
// Any, state 0 gets {0, 2, 1}, every other state {0, 2}, and anyStateCount_ is 2.
void AnimatorController::indexExits() {
  exits_.assign(states_.size(), Exits{});
  std::vector<int> anyState;
  for (size_t i = 0; i < transitions_.size(); ++i) {
    if (transitions_[i].from == AnimatorTransition::kAnyState)
      anyState.push_back(static_cast<int>(i));
  }
  anyStateCount_ = anyState.size();
  for (size_t s = 0; s < states_.size(); ++s) {
    Exits& e = exits_[s];
    e.transitions = anyState;
    for (size_t i = 0; i < transitions_.size(); ++i) {
      if (transitions_[i].from == static_cast<int>(s)) e.transitions.push_back(static_cast<int>(i));
    }
    // The any-state entries count here too, so one any-state transition with an exit time sets the
    // flag for all states.
    for (int i : e.transitions)
      e.exitTime = e.exitTime || transitions_[static_cast<size_t>(i)].hasExitTime;
  }
}

// Never returns null: after a fault the caller gets whatever could be read. For a document that is
// not an object, that is a controller without states whose defaultState_ is still -1.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& json,
                                                                 const std::string& name,
                                                                 AssetReader& r) {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name;
  if (!json.is_object()) {
    r.fail("expected a controller object");
    return c;
  }
  r.checkKeys(json, {"parameters", "defaultState", "states", "transitions"});
  r.each(json, "parameters", [&](const Json& p) { c->readParameter(p, r); });
  r.each(json, "states", [&](const Json& s) { c->readState(s, r); });
  r.each(json, "transitions", [&](const Json& t) { c->readTransition(t, r); });
  c->indexExits();
  if (c->states_.empty()) {
    r.fail("a controller needs at least one state");
  } else if (json.contains("defaultState")) {
    // An unknown name is reported and comes back as -1, which max() turns into the first state.
    c->defaultState_ = std::max(0, c->stateByMember(json, "defaultState", false, r));
  } else {
    c->defaultState_ = 0;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::loadAsset(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> cache;
  // The lock is held during the load, so threads asking for one path at once share a single load
  // and a single controller.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<AnimatorController> controller;
  if (auto json = AssetFiles::loadJson(path, "animator controller")) {
    AssetReader reader(path + ".json");
    controller = fromJson(*json, path, reader);
    reader.finish();
    // Reported faults alone do not reject a controller, but one without states has nothing to run
    // and counts as not loaded.
    if (controller->states().empty()) controller.reset();
  }
  // Failures are cached as null, so a bad path is searched for and logged only once.
  cache.emplace(path, controller);
  return controller;
}

}  // namespace engine
