/*
 * Keeps each running transition in two lists, the global one that Update walks and the one on its
 * target component, which lets a cancel by object find them. To adds to both lists; Update and
 * Reset remove from both. Cancelling only sets a flag, and the next Update does the removal.
 */
#include "sdk/screens/LudexTransition.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "sdk/screens/Transitionable.h"

namespace ludex {
namespace {

// Takes the transition off its target's own list; a target that is gone has no list left to clean.
void forget(const std::shared_ptr<Transition>& transition) {
  if (Transitionable* t = transition->target.get()) {
    auto& own = t->transitions;
    own.erase(std::remove(own.begin(), own.end(), transition), own.end());
  }
}

}  // namespace

LudexLog& LudexTransition::logger() {
  static LudexLog log("LudexTransition");
  return log;
}

std::vector<std::shared_ptr<Transition>>& LudexTransition::transitions() {
  static std::vector<std::shared_ptr<Transition>> all;
  return all;
}

std::shared_ptr<Transition> LudexTransition::To(engine::GameObject* target, float delay, float time,
                                                const TransitionTargets& to) {
  Transitionable* t = target != nullptr ? target->getComponent<Transitionable>() : nullptr;
  if (t == nullptr) {
    logger().Error("Invalid object " + (target != nullptr ? target->name() : std::string("none")) +
                   ", it has no Transitionable component");
    return nullptr;
  }
  auto transition = std::make_shared<Transition>(*t, delay, time, to);
  transitions().push_back(transition);
  t->transitions.push_back(transition);
  return transition;
}

void LudexTransition::Update(float delta) {
  auto& all = transitions();
  // Hooks may start or cancel transitions: walk from the end by index, over a list that grows.
  for (size_t i = all.size(); i-- > 0;) {
    if (i >= all.size()) continue;
    // The copy keeps the transition alive while it is erased from the lists, or while its hooks
    // change them.
    std::shared_ptr<Transition> transition = all[i];
    if (transition->remove || transition->target.get() == nullptr) {
      forget(transition);
      all.erase(std::find(all.begin(), all.end(), transition));
      continue;
    }
    // A transition added by a hook lands behind the current index, so its first advance comes with
    // the next Update.
    transition->Advance(delta);
  }
}

void LudexTransition::Cancel(const std::shared_ptr<Transition>& transition) {
  // Marking instead of erasing lets hooks cancel during Update without disturbing its walk; a
  // marked transition is not advanced by Update again.
  if (transition) transition->remove = true;
}

void LudexTransition::Cancel(Transitionable* transitionable) {
  if (transitionable == nullptr) return;
  for (const auto& transition : transitionable->transitions) transition->remove = true;
}

void LudexTransition::Cancel(engine::GameObject* object) {
  if (object != nullptr) Cancel(object->getComponent<Transitionable>());
}

void LudexTransition::Reset() {
  // The components outlive this list, so their own lists are cleaned before it is emptied.
  for (const auto& transition : transitions()) forget(transition);
  transitions().clear();
}

}  // namespace ludex
