#pragma once

namespace engine {

// A subsystem that the world drives at fixed points of its frame (physics, drawing, input, sound).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void beginFrame() {}               // input is sampled
  virtual void physicsStep(float /*dt*/) {}  // after every component's fixed update
  virtual void afterUpdate() {}              // after the per-frame updates
  virtual void draw() {}                     // after the late updates
  virtual void endFrame() {}                 // after destructions
  virtual void sceneCleared() {}             // every non-persistent object is gone
};

}  // namespace engine
