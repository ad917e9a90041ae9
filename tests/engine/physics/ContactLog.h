#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Contact.h"
#include "engine/scene/Component.h"

namespace physics_test {

// Records every contact and visibility notification its object hears, with the physics step it
// arrived in. `react` runs after recording, for tests whose handlers change the scene.
class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string event;  // "TriggerEnter", "CollisionStay", "Visible", ...
    std::string other;  // the other object's name
    uint64_t step = 0;
    engine::Contact contact;
  };

  std::vector<Entry> entries;
  std::function<void(const std::string& event, const engine::Contact& contact)> react;

  int count(std::string_view event) const;
  int count(std::string_view event, std::string_view other) const;
  // Events in order, as "Event:Other".
  std::vector<std::string> sequence() const;
  const Entry* first(std::string_view event) const;
  const Entry* last(std::string_view event) const;
  void clear() { entries.clear(); }

  void onTriggerEnter(const engine::Contact& c) override { record("TriggerEnter", c); }
  void onTriggerStay(const engine::Contact& c) override { record("TriggerStay", c); }
  void onTriggerExit(const engine::Contact& c) override { record("TriggerExit", c); }
  void onCollisionEnter(const engine::Contact& c) override { record("CollisionEnter", c); }
  void onCollisionStay(const engine::Contact& c) override { record("CollisionStay", c); }
  void onCollisionExit(const engine::Contact& c) override { record("CollisionExit", c); }
  void onBecameVisible() override { record("Visible", {}); }
  void onBecameInvisible() override { record("Invisible", {}); }

 private:
  void record(const std::string& event, const engine::Contact& c);
};

}  // namespace physics_test
