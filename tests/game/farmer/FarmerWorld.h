#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "game/core/ICollidable.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/support/GameContent.h"

namespace farmer_test {

// A farm object that notes how it is acted on.
class ContactProbe : public engine::Component, public pondaro::ICollidable {
 public:
  std::vector<std::string> calls;
  engine::AssetRef<engine::Sprite> icon;

  template <class V>
  void fields(V&) {}

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override {
    calls.push_back((obj ? obj->name() : std::string("none")) + ":" + type);
  }
  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return icon; }
  engine::Transform* GetTransform() override { return &transform(); }
};

// The farm scene's working parts on a small content folder: the managers, a farm grid with its
// plot holder, the farmer with its marker, tool and animations, the camera, sounds and effects.
// The pointer is driven by queued platform events.
class FarmerTest : public game_test::GameTest {
 protected:
  FarmerTest();
  ~FarmerTest() override;

  pondaro::PlayerControl& Farmer() { return *farmer; }
  pondaro::ToolClass& Tool(const std::string& name);
  void Hold(pondaro::ToolClass& tool);
  // A farm object with a contract and a box shape (a trigger unless `solid`).
  ContactProbe* Probe(const std::string& name, const std::string& tag, engine::Vec2 at,
                      bool solid = false);
  // A moved hold along `direction` (screen pixels from the middle) for `frames` frames, released.
  void Steer(engine::Vec2 direction, int frames);
  void Tap();
  std::string AnimState() const;
  int Played(const std::string& sound) const { return audio->playCount(sound); }
  std::vector<engine::GameObject*> Plots() const;

  std::shared_ptr<engine::RecordingAudioOutput> audio;
  pondaro::PlayerControl* farmer = nullptr;
};

}  // namespace farmer_test
