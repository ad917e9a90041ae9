/*
 * Provides a component that turns the hooks it receives into text, so that tests can compare their
 * order as a list of strings. The journal belongs to the class, not to an object, so entries from
 * different objects keep their common order, and a test must clear what earlier ones left.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace scene_test {

// Writes "<object>.<hook>" into a shared journal for every life-cycle hook.
class Recorder : public engine::Component {
 public:
  static std::vector<std::string>& journal();

  engine::Ref<engine::GameObject> link;  // a reference that copies must re-target
  int value = 0;

  // Shows each field to a visitor under its name.
  template <class V>
  void fields(V& v) {
    v("link", link);
    v("value", value);
  }

  void Ping() { note("Ping"); }
  void Add(int n) { value += n; }

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationFocus(bool f) override { note(f ? "focus+" : "focus-"); }
  void onApplicationQuit() override { note("quit"); }

 private:
  void note(const std::string& hook);
};

}  // namespace scene_test
