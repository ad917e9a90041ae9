/*
 * Translates one scripted command into queued input events. Nothing takes effect until the queue
 * is next sampled.
 */
#include "engine/input/ScriptInput.h"

#include "engine/input/InputEvents.h"

namespace engine {

bool ScriptInput::deliver(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  const Vec2 at{c.x, c.y};
  switch (c.kind) {
    case K::Press:
      InputEvents::pointerMove(at);
      InputEvents::pointerDown(at);
      return true;
    case K::Move:
      InputEvents::pointerMove(at);
      return true;
    case K::Release:
      InputEvents::pointerMove(at);
      InputEvents::pointerUp(at);
      return true;
    case K::Tap:
      // Sampled in one batch, this touch shows Began now and Ended a frame later.
      InputEvents::pointerMove(at);
      InputEvents::pointerDown(at);
      InputEvents::pointerUp(at);
      return true;
    case K::KeyDown:
      InputEvents::keyDown(c.text);
      return true;
    case K::KeyUp:
      InputEvents::keyUp(c.text);
      return true;
    case K::Key:
      // Within one batch the key reads as down and up, but not as held.
      InputEvents::keyDown(c.text);
      InputEvents::keyUp(c.text);
      return true;
    case K::Text:
      InputEvents::text(c.text);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
