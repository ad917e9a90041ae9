/*
 * Drives Animator through a TestWorld that steps a simulated clock, and checks states,
 * transitions, cross-fades, clip events and keyed properties. Controllers are written as JSON
 * text, read by controllerFrom and hung on a new object by the fixture's animatorWith; the tests
 * then change parameters, run some seconds and compare the animator and the objects it poses.
 * Swatch and Receiver stand at the receiving end, one storing the colour and sprite that tracks
 * write, the other recording the calls that events make. The last two tests need no world and
 * check how faulty or missing controllers are reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatedTarget.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AssetReader.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// A drawn component as the renderers are: colour with opacity, and a sprite by path.
class Swatch : public Component, public AnimatedTarget {
 public:
  Color color;
  std::string sprite;
  int spriteSets = 0;
  Color animatedColor() const override { return color; }
  void setAnimatedColor(const Color& c) override { color = c; }
  // The view is copied into a string, so the tests can compare the path after the animator's step
  // is over.
  void setAnimatedSprite(std::string_view s) override {
    sprite = s;
    ++spriteSets;
  }
};
// The registered name is what a track's "component" refers to, as the colour track in
// ClipKeysEveryPropertyOnNamedObjects does; the tests look for nothing under the class name.
ENGINE_REGISTER_COMPONENT(Swatch, "AnimatorTestSwatch") {}

// Receives animation events and authored calls.
class Receiver : public Component {
 public:
  std::vector<std::string> calls;
  void ping(std::string arg) { calls.push_back("ping " + arg); }
  void done() { calls.push_back("done"); }
};
// Operations are found by the strings given here: a clip event's "function" names Ping, and the
// onClipEnd call names the component and Done. Renaming one means changing the JSON and calls that
// use it.
ENGINE_REGISTER_COMPONENT(Receiver, "AnimatorTestReceiver") {
  b.op("Ping", &Receiver::ping);
  b.op("Done", &Receiver::done);
}

// Parses the text and builds a controller from it. Without an errors pointer the reading must be
// free of faults, or the calling test fails with the list; with one, the faults are handed over
// unjudged, which is how the fault table can feed in broken controllers.
std::shared_ptr<AnimatorController> controllerFrom(const std::string& text,
                                                   std::string* errors = nullptr) {
  auto json = parseJson(text);
  EXPECT_TRUE(json.has_value()) << text;
  AssetReader reader("test.json");
  auto c = AnimatorController::fromJson(*json, "test", reader);
  if (errors != nullptr)
    *errors = reader.context().errors();
  else
    EXPECT_TRUE(reader.context().ok()) << reader.context().errors();
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Each call creates another object and points both members at it, so in a loop over cases the
  // earlier objects stay in the same world but are no longer looked at. No step is run here, which
  // lets a test add children, receivers or listeners before the animator first advances.
  Animator* animatorWith(const std::string& controllerJson) {
    object = t.world().createObject("Duck");
    animator = object->addComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(controllerFrom(controllerJson), "test");
    return animator;
  }
  void seconds(float s) { t.run(s); }

  testing_support::TestWorld t;
  GameObject* object = nullptr;
  Animator* animator = nullptr;
};

// Idle <-> Run on a flag with a cross-fade, Hop on a trigger from any state and back to Idle at
// the end of its clip.
const char* kDuck = R"({
  "parameters": [{"name": "RunBool", "type": "Bool"}, {"name": "Hop", "type": "Trigger"},
                 {"name": "Idle", "type": "Trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"loop": true, "tracks": [{"property": "angle", "keys": [[0, 0], [1, 0]]}]}},
    {"name": "Run", "clip": {"loop": true, "tracks": [{"property": "angle", "keys": [[0, 10], [1, 10]]}]}},
    {"name": "Hop", "clip": {"tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 2]]]}]}}
  ],
  "transitions": [
    {"from": "Any", "to": "Hop", "conditions": [{"parameter": "Hop"}]},
    {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Idle"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "RunBool"}], "duration": 0.2},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "RunBool", "mode": "IfNot"}]},
    {"from": "Hop", "to": "Idle", "exitTime": 1}
  ]})";

// Hop's clip lifts y from 0 to 2 in 0.5 s, so 0.25 s in it stands near 1. At 0.45 s the clip is
// still running; at 0.55 s it has passed exit time 1, its full length, and the state is Idle
// again. Idle keys only the angle, which is why y stays at 2.
TEST_F(AnimatorTest, TriggerStartsItsStateOnceAndExitTimeReturns) {
  animatorWith(kDuck);
  t.step();
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->setTrigger("Hop");
  t.step();
  EXPECT_EQ(animator->currentState(), "Hop");
  seconds(0.25f);
  // Consumed: the any-state transition did not restart the clip.
  EXPECT_EQ(animator->currentState(), "Hop");
  // The tolerance leaves room for whole steps: y rises 4 units a second, so 0.1 is 0.025 s of
  // movement.
  EXPECT_NEAR(object->transform().localPosition().y, 1.0f, 0.1f);
  seconds(0.2f);
  EXPECT_EQ(animator->currentState(), "Hop");
  seconds(0.1f);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FLOAT_EQ(object->transform().localPosition().y, 2.0f);  // the last pose is held
}

// While a fade runs, currentState is still the state being left and nextState the one being
// entered; they change over when the 0.2 s are up. The second run brings the total to 0.25 s, just
// past that.
TEST_F(AnimatorTest, FlagCrossFadesBothWays) {
  animatorWith(kDuck);
  t.step();
  animator->setBool("RunBool", true);
  EXPECT_TRUE(animator->getBool("RunBool"));
  t.step();
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(animator->nextState(), "Run");
  seconds(0.1f);
  // Half way through the fade the angle is half way between the two clips' poses.
  EXPECT_NEAR(object->transform().localAngle(), 5.0f, 1.0f);
  seconds(0.15f);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(animator->currentState(), "Run");
  EXPECT_FLOAT_EQ(object->transform().localAngle(), 10.0f);
  seconds(1.0f);
  EXPECT_EQ(animator->currentState(), "Run");  // the flag holds the state
  animator->setBool("RunBool", false);
  t.step();
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FALSE(animator->isInTransition());  // no fade on the way back
}

// Exit time counts in clip lengths, not seconds. With a 0.5 s clip, 1.0 falls due at 0.5 s, 0.5 at
// 0.25 s, and 2.0 at 1.0 s, at the end of the second loop; each case looks 0.05 s to either side
// of its moment.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClip) {
  struct Case {
    const char* from;
    float exitTime;
    float before, after;  // seconds at which the state is still A, then B
  };
  const std::vector<Case> cases = {{"A", 1.0f, 0.45f, 0.55f},
                                   {"A", 0.5f, 0.2f, 0.3f},
                                   {"A", 2.0f, 0.95f, 1.05f},
                                   {"Any", 1.0f, 0.45f, 0.55f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.exitTime));
    animatorWith(
        R"({"states": [{"name": "A", "clip": {"loop": true, "length": 0.5}}, {"name": "B"}],
      "transitions": [{"from": ")" +
        std::string(c.from) + R"(", "to": "B", "exitTime": )" + std::to_string(c.exitTime) + "}]}");
    seconds(c.before);
    EXPECT_EQ(animator->currentState(), "A");
    // Both times are measured from the start, so only the difference is run here, for example 0.55
    // - 0.45 = 0.1 s.
    seconds(c.after - c.before);
    EXPECT_EQ(animator->currentState(), "B");
  }
}

// Whatever a transition depends on may change while the animator has long rested in a state.
TEST_F(AnimatorTest, TransitionsFollowChangesAfterARest) {
  const char* controller = R"({
    "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Fast", "type": "Bool"},
                   {"name": "Speed", "type": "Float"}],
    "states": [{"name": "Rest"}, {"name": "Walk", "clip": {"loop": true}},
               {"name": "Run", "clip": {"loop": true}}, {"name": "Fly"}],
    "transitions": [
      {"from": "Any", "to": "Fly", "conditions": [{"parameter": "Go"}]},
      {"from": "Rest", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater"}],
       "duration": 0.2},
      {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Fast"}]},
      {"from": "Run", "to": "Rest", "conditions": [{"parameter": "Fast", "mode": "IfNot"}]}
    ]})";
  struct Case {
    const char* name;
    std::function<void(Animator&)> change;
    float after;  // seconds
    const char* state;
    const char* next;  // of a running cross-fade
  };
  // In the last two cases Fast is still false, so Run's own IfNot transition holds as soon as Run
  // is entered and leads straight back to Rest. "number" stops 0.1 s into the 0.2 s fade, so it
  // sees Rest with Walk as the next state.
  const std::vector<Case> cases = {
      {"trigger", [](Animator& a) { a.setTrigger("Go"); }, 0.01f, "Fly", ""},
      {"any state first",
       [](Animator& a) {
         // Both transitions out of Rest now hold. The any-state one, also listed first, wins, and
         // no fade to Walk is begun.
         a.setFloat("Speed", 1);
         a.setTrigger("Go");
       },
       0.01f, "Fly", ""},
      {"number", [](Animator& a) { a.setFloat("Speed", 1); }, 0.1f, "Rest", "Walk"},
      {"end of a cross-fade",
       [](Animator& a) {
         // Fast has no effect in Rest. Speed starts the fade to Walk, which ends after 0.2 s;
         // there the condition on Fast already holds, so Run is reached before 0.3 s without
         // another change.
         a.setBool("Fast", true);
         a.setFloat("Speed", 1);
       },
       0.3f, "Run", ""},
      {"play", [](Animator& a) { a.play("Run"); }, 0.01f, "Rest", ""},
      {"cross-fade", [](Animator& a) { a.crossFade("Run", 0.1f); }, 0.2f, "Rest", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animatorWith(controller);
    seconds(0.5f);
    ASSERT_EQ(animator->currentState(), "Rest");
    c.change(*animator);
    seconds(c.after);
    EXPECT_EQ(animator->currentState(), c.state);
    EXPECT_EQ(animator->nextState(), c.next);
  }
}

TEST_F(AnimatorTest, EndOfClipRaisesTheEventAndTheAuthoredCalls) {
  // No defaultState is given, so the animator starts in Once, the first state listed.
  animatorWith(R"({"states": [
      {"name": "Once", "clip": {"length": 0.3}},
      {"name": "Loop", "clip": {"length": 0.25, "loop": true}}]})");
  auto* receiver = object->addComponent<Receiver>();
  // An authored call names its target object, the registered component and the operation, with an
  // empty argument here. The clipEnded listener below is the route for code, and both must be told
  // of the same end.
  animator->onClipEnd.calls.push_back({object, "AnimatorTestReceiver", "Done", {}});
  std::vector<std::string> ended;
  animator->clipEnded.add(nullptr, &ended, [&](const std::string& s) { ended.push_back(s); });
  seconds(1.0f);
  EXPECT_EQ(ended, (std::vector<std::string>{"Once"}));  // a clip that does not loop ends once
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"done"}));
  ended.clear();
  animator->play("Loop");
  // 0.8 s holds three full cycles of 0.25 s, ending at 0.25, 0.5 and 0.75 s.
  seconds(0.8f);
  EXPECT_EQ(ended, (std::vector<std::string>{"Loop", "Loop", "Loop"}));  // each cycle
}

TEST_F(AnimatorTest, ClipEventsCallOperationsOnTheObject) {
  animatorWith(R"({"states": [{"name": "Wave", "clip": {"length": 1, "loop": true, "events": [
      {"time": 0, "function": "Ping", "argument": "start"},
      {"time": 0.5, "function": "Ping", "argument": "middle"},
      {"time": 0.7, "function": "Nobody"}]}}]})");
  auto* receiver = object->addComponent<Receiver>();
  // The capture has to exist before the steps that should warn.
  LogCapture log;
  seconds(0.6f);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"ping start", "ping middle"}));
  // This runs on to 1.6 s: the second loop raises start at 1.0 s and middle at 1.5 s. Nobody falls
  // due at 0.7 s, and not again until 1.7 s.
  seconds(1.0f);
  EXPECT_EQ(receiver->calls,
            (std::vector<std::string>{"ping start", "ping middle", "ping start", "ping middle"}));
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);  // an event without a receiver is reported once
  EXPECT_TRUE(log.contains("Nobody"));
}

TEST_F(AnimatorTest, ClipKeysEveryPropertyOnNamedObjects) {
  animatorWith(R"({"states": [{"name": "Show", "clip": {"tracks": [
      {"path": "Body/Head", "property": "position", "keys": [[0, [0, 0, 5]], [1, [2, 4, 5]]]},
      {"path": "Body", "property": "scale", "keys": [[0, 1], [1, 3]]},
      {"path": "Body", "property": "angle", "interpolation": "step", "keys": [[0, 0], [0.6, 90]]},
      {"path": "Body", "component": "AnimatorTestSwatch", "property": "color",
       "keys": [[0, "#000000"], [1, "#FFFFFFFF"]]},
      {"path": "Body/Head", "property": "opacity", "keys": [[0, 1], [1, 0]]},
      {"path": "Body/Head", "property": "sprite", "keys": [[0, "Duck/Open"], [0.55, "Duck/Blink"]]},
      {"path": "Body/Hat", "property": "active", "keys": [[0, false], [0.8, true]]}
  ]}}]})");
  // Track paths are relative to the animator's object, so the names and nesting here must match
  // "Body/Head" and "Body/Hat". The children are made before the first step, so they are there
  // when the clip first poses them.
  GameObject* body = t.world().createObject("Body", &object->transform());
  GameObject* head = t.world().createObject("Head", &body->transform());
  GameObject* hat = t.world().createObject("Hat", &body->transform());
  auto* bodySwatch = body->addComponent<Swatch>();
  auto* headSwatch = head->addComponent<Swatch>();
  // The scale track has one number per key; the odd z of 7 shows that it leaves z alone.
  body->transform().setLocalScale({1, 1, 7});

  // Half way through the clip, linear tracks stand half way between their keys: scale 1 to 3 gives
  // 2, opacity 1 to 0 gives 0.5. The sprite key at 0.55 and the active key at 0.8 are still ahead.
  // The tolerance on y is twice that on x because y moves twice as fast.
  seconds(0.5f);
  EXPECT_NEAR(head->transform().localPosition().x, 1.0f, 0.05f);
  EXPECT_NEAR(head->transform().localPosition().y, 2.0f, 0.1f);
  EXPECT_FLOAT_EQ(head->transform().localPosition().z, 5.0f);
  EXPECT_NEAR(body->transform().localScale().x, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(body->transform().localScale().z, 7.0f);  // a two-number key keeps z
  EXPECT_FLOAT_EQ(body->transform().localAngle(), 0.0f);    // stepped, not yet at 0.6
  EXPECT_NEAR(bodySwatch->color.r, 0.5f, 0.05f);
  EXPECT_NEAR(headSwatch->color.a, 0.5f, 0.05f);
  EXPECT_EQ(headSwatch->sprite, "Duck/Open");
  EXPECT_FALSE(hat->activeSelf());

  // At 1.1 s the clip, which does not loop, is past its last keys and holds their values, so the
  // comparisons can be exact.
  seconds(0.6f);
  EXPECT_FLOAT_EQ(body->transform().localAngle(), 90.0f);
  EXPECT_EQ(headSwatch->sprite, "Duck/Blink");
  EXPECT_TRUE(hat->activeSelf());
  EXPECT_FLOAT_EQ(headSwatch->color.a, 0.0f);
  EXPECT_FLOAT_EQ(bodySwatch->color.g, 1.0f);
}

TEST_F(AnimatorTest, ReenablingStartsOverWithoutPendingTriggers) {
  animatorWith(kDuck);
  animator->setBool("RunBool", true);
  seconds(0.5f);
  ASSERT_EQ(animator->currentState(), "Run");
  object->setActive(false);
  animator->setTrigger("Hop");
  object->setActive(true);
  // Starting over happens on activation itself: the state is already Idle with no step in between.
  EXPECT_EQ(animator->currentState(), "Idle");
  // With the flag down nothing leads from Idle to Run, so a surviving Hop trigger would be what
  // moves the state. Hop lasts 0.5 s, so it would still be showing after 0.2 s.
  animator->setBool("RunBool", false);
  seconds(0.2f);
  EXPECT_EQ(animator->currentState(), "Idle");  // the trigger set while inactive is gone
}

TEST_F(AnimatorTest, PlayAndUnknownNames) {
  animatorWith(kDuck);
  LogCapture log;
  // The second argument is a share of the clip: 0.5 of Hop's 0.5 s starts it at 0.25 s. The change
  // is visible at once, without a step.
  animator->play("Hop", 0.5f);
  EXPECT_EQ(animator->currentState(), "Hop");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
  animator->play("Fly");
  animator->setTrigger("Quack");
  animator->setTrigger("Quack");
  animator->setBool("Hop", true);  // a trigger is not a flag
  EXPECT_FALSE(animator->getBool("Quack"));
  EXPECT_EQ(animator->currentState(), "Hop");
  // One warning each for the state Fly, the parameter Quack and the wrongly typed Hop; the
  // repeated setTrigger and the getBool on Quack add none.
  EXPECT_EQ(log.count(LogLevel::Warning), 3u);  // once per unknown name
  // 0.25 s of the clip were left, so 0.1 s does not reach the exit time back to Idle.
  seconds(0.1f);
  EXPECT_EQ(animator->currentState(), "Hop");  // the misused trigger did not fire
}

TEST_F(AnimatorTest, CopiesStartFreshAndKeepTheirController) {
  animatorWith(kDuck);
  animator->setBool("RunBool", true);
  // Long enough to finish the 0.2 s fade, so the original is in Run when it is copied. The copy
  // takes neither that state nor the flag, but points at the very same controller object.
  seconds(0.5f);
  GameObject* copy = t.world().instantiate(*object);
  auto* copied = copy->getComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->currentState(), "Idle");
  EXPECT_FALSE(copied->getBool("RunBool"));
  EXPECT_EQ(copied->controller.get(), animator->controller.get());
}

// Each fault is a fragment looked for in the collected errors. Those beginning with "$" also pin
// the place, a path into the JSON with indexes counted from 0.
TEST(AnimatorControllerTest, FaultsAreReportedWithTheirPlace) {
  struct Case {
    const char* json;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {R"({"states": []})", "at least one state"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "$.transitions[0].to: no state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]})",
       "no parameter \"X\""},
      {R"({"parameters": [{"name": "T", "type": "Trigger"}], "states": [{"name": "A"}],
          "transitions": [{"to": "A", "conditions": [{"parameter": "T", "mode": "Greater"}]}]})",
       "only be \"If\""},
      {R"({"parameters": [{"name": "T", "type": "Switch"}], "states": [{"name": "A"}]})",
       "$.parameters[0].type: unknown name \"Switch\""},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "wobble", "keys": [[0, 1]]}]}}]})",
       "$.states[0].clip.tracks[0].property: unknown name \"wobble\""},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [[0, "up"]]}]}}]})",
       "$.states[0].clip.tracks[0].keys[0]"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "conditions or an exit time"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
      {R"([1, 2])", "expected a controller object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string errors;
    controllerFrom(c.json, &errors);
    EXPECT_NE(errors.find(c.fault), std::string::npos) << errors;
  }
}

// A failed load is remembered by its path: the second request gives null again but logs no second
// error.
TEST(AnimatorControllerTest, MissingAssetsAreLoggedAndShared) {
  LogCapture log;
  EXPECT_EQ(AnimatorController::loadAsset("Nowhere/Controller"), nullptr);
  EXPECT_EQ(AnimatorController::loadAsset("Nowhere/Controller"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
  // A path climbing out with ".." gives null too. It is tried after the count, so whatever it logs
  // cannot disturb that check.
  EXPECT_EQ(AnimationClip::loadAsset("../secret"), nullptr);
}

}  // namespace
}  // namespace engine
