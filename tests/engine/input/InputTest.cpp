/*
 * Tests how raw input events become the state that game code polls once per frame. Events are
 * pushed through InputEvents, or through ScriptInput for scripted commands; Input::sample then
 * takes them in, and the getters describe that frame until the next sample. Presses and releases
 * are edges that last one frame, while held state carries on. Input is reached through static
 * calls, so its state is shared between tests and has to be reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInput.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Resets on both sides, so a button or key still held at the end of one test is not seen by the
// next, nor by tests outside this fixture.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::reset(); }
  void TearDown() override { Input::reset(); }
};

// touches counts the listed touches, including one that ended in this frame.
struct ButtonFrame {
  bool down, held, up;
  int touches;
};

// frames and expected run in parallel and are indexed together without a check, so expected needs
// an entry for each frame.
struct PointerCase {
  const char* name;
  std::vector<std::function<void()>> frames;  // events pushed before each sampled frame
  std::vector<ButtonFrame> expected;
};

TEST_F(InputTest, PrimaryButtonAcrossFrames) {
  const Vec2 p{10, 20};
  const std::vector<PointerCase> cases = {
      {"press and release in one frame",
       {[&] {
          // Both edges show in the first frame and the button is not held. The touch spreads over
          // two frames, first Began and then Ended, which is why the second frame still lists one.
          InputEvents::pointerDown(p);
          InputEvents::pointerUp(p);
        },
        [] {}, [] {}},
       {{true, false, true, 1}, {false, false, false, 1}, {false, false, false, 0}}},
      {"hold over frames",
       {[&] { InputEvents::pointerDown(p); }, [] {}, [&] { InputEvents::pointerUp(p); }, [] {}},
       {{true, true, false, 1},
        {false, true, false, 1},
        {false, false, true, 1},
        {false, false, false, 0}}},
      {"release then press again in one frame",
       {[&] { InputEvents::pointerDown(p); },
        [&] {
          // The old touch is ending while the new one begins, so this frame lists two touches and
          // reports down, held and up together.
          InputEvents::pointerUp(p);
          InputEvents::pointerDown(p);
        }},
       {{true, true, false, 1}, {true, true, true, 2}}},
      {"right button is not a touch",
       {[&] { InputEvents::pointerDown(p, 1); }},
       {{false, false, false, 0}}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input::reset();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      // Events must be pushed before the sample; pushed after it, they would show up one frame
      // later.
      c.frames[f]();
      Input::sample();
      SCOPED_TRACE("frame " + std::to_string(f));
      EXPECT_EQ(Input::getMouseButtonDown(0), c.expected[f].down);
      EXPECT_EQ(Input::getMouseButton(0), c.expected[f].held);
      EXPECT_EQ(Input::getMouseButtonUp(0), c.expected[f].up);
      EXPECT_EQ(Input::touchCount(), c.expected[f].touches);
    }
  }
}

TEST_F(InputTest, MouseTouchPhasesAndPosition) {
  InputEvents::pointerDown({5, 5});
  InputEvents::pointerUp({5, 5});
  Input::sample();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);  // a tap is never lost
  EXPECT_EQ(Input::touch(0).fingerId, Input::kMouseFingerId);
  // No new event is needed: the release that came with the press was held back for this frame.
  Input::sample();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);

  InputEvents::pointerDown({1, 2});
  Input::sample();
  // The press was sampled at (1, 2), so moving to (4, 6) gives a delta of (3, 4).
  InputEvents::pointerMove({4, 6});
  Input::sample();
  EXPECT_EQ(Input::mousePosition(), Vec3(4, 6, 0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touch(0).deltaPosition, Vec2(3, 4));
  // A frame without movement has to clear the delta, or the last step would be applied again.
  Input::sample();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::touch(0).deltaPosition, Vec2(0, 0));
  // Moving without a press moves the pointer but makes no touch.
  InputEvents::pointerUp({4, 6});
  InputEvents::pointerMove({30, 40});
  Input::sample();
  // The first sample still lists the ended touch; only the second leaves the list empty.
  Input::sample();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vec3(30, 40, 0));
}

TEST_F(InputTest, FingersCountAndTheFirstDrivesThePointer) {
  InputEvents::fingerDown(3, {100, 200});
  Input::sample();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 200, 0));

  // The second finger lands while the first one moves. Touches keep the order in which they came
  // down, and the mouse position follows finger 3 alone.
  InputEvents::fingerDown(4, {300, 300});
  InputEvents::fingerMove(3, {110, 210});
  Input::sample();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touch(0).fingerId, 3);
  EXPECT_EQ(Input::touch(1).fingerId, 4);
  EXPECT_EQ(Input::touch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vec3(110, 210, 0));  // the second finger does not steer

  InputEvents::fingerUp(3, {110, 210});
  Input::sample();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 2);  // the ending touch is still listed this frame
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  Input::sample();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::getMouseButton(0));  // the remaining finger does not take over a press
  InputEvents::fingerUp(4, {300, 300});
  Input::sample();
  // One sample reports the end of the touch, the next removes it.
  Input::sample();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AxesFromArrowsAndWasd) {
  // Each axis ends up as -1, 0 or 1. Opposite keys cancel out, and two keys for the same direction
  // do not add up: "Left" with "A" stays -1.
  struct Case {
    std::vector<std::string> held;
    float horizontal, vertical;
  };
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{"Left"}, -1, 0},
      {{"Right"}, 1, 0},
      {{"A"}, -1, 0},
      {{"d"}, 1, 0},
      {{"Up"}, 0, 1},
      {{"W"}, 0, 1},
      {{"Down"}, 0, -1},
      {{"S"}, 0, -1},
      {{"Left", "Right"}, 0, 0},
      {{"Left", "A"}, -1, 0},
      {{"D", "W"}, 1, 1},
      {{"Q", "E"}, 0, 0},
  };
  for (const Case& c : cases) {
    Input::reset();
    std::string label;
    for (const auto& k : c.held) {
      InputEvents::keyDown(k);
      label += k + " ";
    }
    SCOPED_TRACE(label);
    Input::sample();
    EXPECT_EQ(Input::getAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(Input::getAxis("Vertical"), c.vertical);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), c.horizontal);
  }
  EXPECT_EQ(Input::getAxis("Mouse X"), 0);
}

TEST_F(InputTest, KeysDownHeldUpAndRepeats) {
  InputEvents::keyDown("Return");
  InputEvents::keyDown("a");
  Input::sample();
  EXPECT_TRUE(Input::getKeyDown("Return"));
  // Pressed as "a" and asked for as "A": letter keys match regardless of case.
  EXPECT_TRUE(Input::getKey("A"));
  EXPECT_TRUE(Input::anyKeyDown());
  InputEvents::keyDown("Return");  // a held key's repeat
  Input::sample();
  EXPECT_FALSE(Input::getKeyDown("Return"));
  EXPECT_TRUE(Input::getKey("Return"));
  InputEvents::keyUp("Return");
  // Pressed and released between two samples. Both edges must still appear in that frame, although
  // the key is never seen as held.
  InputEvents::keyDown("Escape");
  InputEvents::keyUp("Escape");
  Input::sample();
  EXPECT_TRUE(Input::getKeyUp("Return"));
  EXPECT_FALSE(Input::getKey("Return"));
  EXPECT_TRUE(Input::getKeyDown("Escape"));
  EXPECT_TRUE(Input::getKeyUp("Escape"));
  EXPECT_FALSE(Input::getKey("Escape"));
  Input::sample();
  EXPECT_FALSE(Input::getKeyUp("Return"));
  EXPECT_TRUE(Input::anyKey());  // "A" is still held
}

TEST_F(InputTest, TypedTextBelongsToOneFrame) {
  InputEvents::text("Pon");
  // Text events of one frame are joined in order, and the non-ASCII letter has to come through
  // whole.
  InputEvents::text("daró");
  Input::sample();
  EXPECT_EQ(Input::inputString(), "Pondaró");
  Input::sample();
  EXPECT_EQ(Input::inputString(), "");
}

// Adds one entry per update, so the list shows what a component sees in each frame.
class PressProbe : public Component {
 public:
  std::vector<bool> downs;
  void update() override { downs.push_back(Input::getMouseButtonDown(0)); }
};

TEST_F(InputTest, WorldSamplesAtTheStartOfEachFrame) {
  World world;
  // Nothing else in this test calls Input::sample; the system does it as part of World::frame.
  world.addSystem(std::make_shared<InputSystem>());
  auto* probe = world.createObject("Probe")->addComponent<PressProbe>();
  world.frame(0.02f);
  InputEvents::pointerDown({1, 1});
  // The press was pushed between frames, so the update sees it only if sampling comes first. The
  // third frame reports no new press although the button is still held.
  world.frame(0.02f);
  world.frame(0.02f);
  EXPECT_EQ(probe->downs, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Input::getMouseButton(0));
}

TEST_F(InputTest, ScriptLinesBecomeInput) {
  using K = ScriptCommand::Kind;
  // Builds a command with just the parts its kind needs; the rest stay zero or empty.
  auto line = [](K kind, float x = 0, float y = 0, std::string text = {}) {
    ScriptCommand c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.text = std::move(text);
    return c;
  };
  // A tap brings both press and release, so one sample shows both edges.
  EXPECT_TRUE(ScriptInput::deliver(line(K::Tap, 40, 50)));
  Input::sample();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(40, 50, 0));

  // Commands delivered before the same sample share one frame, so a press, a held key and typed
  // text can coincide.
  ScriptInput::deliver(line(K::Press, 10, 10));
  ScriptInput::deliver(line(K::KeyDown, 0, 0, "Left"));
  ScriptInput::deliver(line(K::Text, 0, 0, "hi"));
  Input::sample();
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_EQ(Input::getAxis("Horizontal"), -1);
  EXPECT_EQ(Input::inputString(), "hi");
  ScriptInput::deliver(line(K::Move, 90, 10));
  Input::sample();
  EXPECT_EQ(Input::mousePosition(), Vec3(90, 10, 0));
  // The release has a position of its own and moves the pointer there without a Move command.
  ScriptInput::deliver(line(K::Release, 95, 12));
  ScriptInput::deliver(line(K::KeyUp, 0, 0, "Left"));
  Input::sample();
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(95, 12, 0));
  EXPECT_EQ(Input::getAxis("Horizontal"), 0);
  // Returns false for a command that is not input, leaving it to the caller, and queues no event
  // for it.
  EXPECT_FALSE(ScriptInput::deliver(line(K::Screenshot)));
  EXPECT_TRUE(InputEvents::empty());
}

}  // namespace
}  // namespace engine
