/*
 * Runs the rewarded-ad buttons of a small farm scene against a simulated ad service and checks
 * rewards, game state, loading and analytics. The fixture makes the simulation the current service
 * before a scene is loaded; a test then picks an outcome, taps a button and advances simulated
 * time past the service's delays to see the effect. A tap shows an ad only once the service has
 * been initialised and the button's ad is loaded, which Start() waits for. The current service is
 * shared by the process, so the fixture clears it again afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/AdsService.h"
#include "engine/services/SimulatedAds.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/farm/SpawnEgg.h"
#include "game/services/AdEggHatch.h"
#include "game/services/AdManager.h"
#include "game/services/RewardedAdsButton.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"

namespace {

using Outcome = engine::SimulatedAds::Outcome;
using State = pondaro::GameManager::gamestate;

// One button of every kind, each on its own unit, the farmer, and a popup the generic button
// opens.
constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "GameManager"}]},
  {"name": "Services", "components": [{"type": "InitAdManager"}, {"type": "AdManager"}]},
  {"name": "Yard", "children": [{"name": "Farmer", "transform": {"position": [2, 3, 0]},
      "components": [{"type": "PlayerControl"}]}]},
  {"name": "Prize", "components": [{"type": "PopupClass"}]},
  {"name": "AdCloud", "components": [{"type": "Button"}, {"type": "AdCloud", "fields": {
      "_showAdButton": "AdCloud", "_androidAdUnitId": "unit_cloud", "value": 3}}]},
  {"name": "AdPoop", "components": [{"type": "Button"}, {"type": "AdPoop", "fields": {
      "_showAdButton": "AdPoop", "_androidAdUnitId": "unit_poop", "value": 2}}]},
  {"name": "AdEggHatch", "components": [{"type": "Button"}, {"type": "SpawnEgg",
      "fields": {"time": 60}}, {"type": "AdEggHatch", "fields": {
      "_showAdButton": "AdEggHatch", "_androidAdUnitId": "unit_egg"}}]},
  {"name": "AdRepairTools", "components": [{"type": "Button"}, {"type": "AdRepairTools",
      "fields": {"_showAdButton": "AdRepairTools", "_androidAdUnitId": "unit_tools"}}]},
  {"name": "AdReroll", "components": [{"type": "Button"}, {"type": "AdReroll", "fields": {
      "_showAdButton": "AdReroll", "_androidAdUnitId": "unit_reroll"}}]},
  {"name": "AdGenericCall", "components": [{"type": "Button"}, {"type": "AdGenericCall",
      "fields": {"_showAdButton": "AdGenericCall", "_androidAdUnitId": "unit_generic",
        "callEvent": [{"target": "Prize", "component": "PopupClass", "operation": "HardOn"}]}}]}]})";

// An entry is at once the name of the scene object, the trace label and the name expected in the
// analytics line, so a rename must be made in kScene as well.
const char* const kButtons[] = {"AdCloud",       "AdPoop",   "AdEggHatch",
                                "AdRepairTools", "AdReroll", "AdGenericCall"};

class RewardedAdsTest : public game_test::GameTest {
 protected:
  // No scene is loaded here, because some tests look at the time before the service is ready and
  // call LoadScene() themselves instead of Start().
  RewardedAdsTest() {
    ads = std::make_shared<engine::SimulatedAds>();
    engine::AdsService::setCurrent(ads);
    content.write("Scenes/Farm.json", kScene);
    // Bare templates are enough: the rewards are checked by counting spawned objects of these
    // names.
    content.write("Prefabs/Cloud.json", R"({"kind": "Template", "root": {"name": "Cloud"}})");
    content.write("Prefabs/PoopAd.json", R"({"kind": "Template", "root": {"name": "PoopAd"}})");
  }
  ~RewardedAdsTest() override { engine::AdsService::setCurrent(nullptr); }

  // One simulated second is longer than the initialise and load delays together; the retry test
  // below sees the first load answered at 0.8 s.
  void Start() {
    LoadScene("Farm");
    tw.run(1.0f);  // initialised and loaded
  }
  // Asks for the base class, so it finds whichever kind of ad button the object carries. Gives
  // null when the object isn't found, as with a cloud button that has hidden itself.
  pondaro::RewardedAdsButton* AdButton(const std::string& name) {
    engine::GameObject* object = world().find(name);
    return object ? object->getComponent<pondaro::RewardedAdsButton>() : nullptr;
  }
  // The object must be found, as the result is used unchecked. The click goes to the engine's
  // Button, so the link from there to the ad component is tested too.
  engine::Button* Tap(const std::string& name) {
    engine::Button* button = world().find(name)->getComponent<engine::Button>();
    button->click();
    return button;
  }
  // Names are compared whole, so "AdCloud" doesn't count as "Cloud". Walking the full object list
  // finds several copies with the same name, where find() gives one.
  int Count(const std::string& name) {
    int n = 0;
    for (engine::GameObject* o : world().allObjects()) n += o->name() == name ? 1 : 0;
    return n;
  }
  std::vector<std::string> Analytics() { return game_test::AnalyticsLines(); }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  size_t Logged(const std::string& text) {
    size_t n = 0;
    for (const auto& line : tw.log().lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  std::shared_ptr<engine::SimulatedAds> ads;
};

TEST_F(RewardedAdsTest, EachOutcomeForEachButtonKind) {
  for (const Outcome outcome : {Outcome::Complete, Outcome::Skip, Outcome::Fail}) {
    for (const char* kind : kButtons) {
      SCOPED_TRACE(std::string(kind) + " outcome " + std::to_string(static_cast<int>(outcome)));
      ads->setOutcome(outcome);
      // Loading the scene again brings back a button that hid itself in an earlier round and drops
      // the clouds spawned there.
      Start();
      pondaro::RewardedAdsButton* button = AdButton(kind);
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->adReady);
      // The analytics file lives through the whole loop, so a round is judged by how much the file
      // grows, not by its total length.
      const size_t sentBefore = Analytics().size();
      Tap(kind);
      EXPECT_EQ(pondaro::GameManager::state, State::Menu) << "the ad covers the game";
      EXPECT_FALSE(button->_showAdButton->interactable);
      // The first wait ends just after the ad does. The next ad is loading by then, and the second
      // wait below gives it time to arrive.
      tw.run(engine::SimulatedAds::kAdSeconds + 0.2f);
      const bool rewarded = outcome == Outcome::Complete;
      EXPECT_EQ(pondaro::GameManager::state, State::Play);
      EXPECT_FALSE(ads->showing());
      tw.run(engine::SimulatedAds::kLoadDelay + 0.1f);
      EXPECT_TRUE(button->adReady) << "the next ad is loaded";

      const std::string name = kind;
      const bool spawns = name == "AdCloud" || name == "AdPoop";
      // The numbers are the "value" fields of kScene. A completed AdPoop round must give 2 PoopAd
      // and 0 Cloud; a skipped or failed one gives 0 of both.
      EXPECT_EQ(Count("Cloud"), rewarded && name == "AdCloud" ? 3 : 0);
      EXPECT_EQ(Count("PoopAd"), rewarded && name == "AdPoop" ? 2 : 0);
      if (spawns) {
        EXPECT_EQ(world().find(name) == nullptr, rewarded) << "hides itself";
      }
      if (name == "AdEggHatch") {
        EXPECT_EQ(world().find(name)->getComponent<pondaro::SpawnEgg>()->Hatching(), rewarded);
      }
      if (name == "AdGenericCall") {
        // The popup can't be found until the button's callEvent has run HardOn on it.
        EXPECT_EQ(world().find("Prize") != nullptr, rewarded);
      }
      const std::vector<std::string> sent = Analytics();
      const bool reports = rewarded && name != "AdGenericCall";
      // Must stop the test on failure, because the check below reads sent.back(), which needs at
      // least one line. The generic button rewards without sending an event.
      ASSERT_EQ(sent.size(), sentBefore + (reports ? 1 : 0));
      if (reports) {
        EXPECT_NE(sent.back().find(R"("event":"AdShowed","parameters":{"name":")" + name + "\"}"),
                  std::string::npos)
            << sent.back();
      }
    }
  }
}

TEST_F(RewardedAdsTest, SelectingACountingEggOffersItsAdAndTheWatchedAdHatchesIt) {
  ads->setOutcome(Outcome::Complete);
  Start();
  engine::GameObject* egg = world().find("AdEggHatch");
  auto* spawnEgg = egg->getComponent<pondaro::SpawnEgg>();
  EXPECT_EQ(spawnEgg->ad.get(), egg->getComponent<pondaro::AdEggHatch>()) << "found on start";
  // The farmer in kScene has no tag, so a tagged one is made for the collision check.
  engine::GameObject* farmer = world().createObject("Farmer");
  farmer->setTag("Farmer");
  spawnEgg->CollisionCheck(farmer, "ActionSelect");
  EXPECT_TRUE(ads->showing()) << "the ad is offered on selection";
  EXPECT_FALSE(spawnEgg->Hatching());
  tw.run(engine::SimulatedAds::kAdSeconds + 0.2f);
  EXPECT_TRUE(spawnEgg->Hatching());
}

TEST_F(RewardedAdsTest, AnEggReadyToHatchNoLongerOffersItsAd) {
  Start();
  engine::GameObject* egg = world().find("AdEggHatch");
  // Raises the signal directly instead of running the egg's 60 seconds.
  egg->getComponent<pondaro::SpawnEgg>()->onBirthReady.raise();
  EXPECT_FALSE(egg->getComponent<pondaro::AdEggHatch>()->enabled());
}

// An accepted tap would set Menu at once, so a state still at Play shows that the tap was dropped.
TEST_F(RewardedAdsTest, TappingBeforeTheAdLoadedDoesNothing) {
  LoadScene("Farm");
  tw.step();
  Tap("AdCloud");
  EXPECT_FALSE(AdButton("AdCloud")->adReady);
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  EXPECT_FALSE(ads->showing());
}

TEST_F(RewardedAdsTest, ButtonsEnabledBeforeTheServiceIsReadyLoadInTheOrderTheyWereEnabled) {
  LoadScene("Farm");
  tw.step();
  EXPECT_FALSE(pondaro::AdManager::instance->Initialized());
  EXPECT_EQ(Logged("Loading Ad: "), 0u);
  tw.run(engine::SimulatedAds::kInitializeDelay + 0.05f);
  std::vector<std::string> order;
  for (const auto& line : tw.log().lines()) {
    // "Loading Ad: " is 12 characters long, so "Loading Ad: unit_cloud" leaves "unit_cloud".
    if (line.text.starts_with("Loading Ad: ")) order.push_back(line.text.substr(12));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"unit_cloud", "unit_poop", "unit_egg", "unit_tools",
                                             "unit_reroll", "unit_generic"}));
}

// Early stands before Services in the scene, so its button comes up while there is no AdManager to
// ask.
TEST_F(RewardedAdsTest, AButtonCreatedBeforeTheAdManagerStillLoads) {
  content.write("Scenes/Early.json", R"({"kind": "Scene", "objects": [
    {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "GameManager"}]},
    {"name": "Early", "components": [{"type": "Button"}, {"type": "AdGenericCall",
        "fields": {"_showAdButton": "Early"}}]},
    {"name": "Services", "components": [{"type": "InitAdManager"}, {"type": "AdManager"}]}]})");
  LoadScene("Early");
  tw.run(1.0f);
  EXPECT_TRUE(AdButton("Early")->adReady);
}

// The service outlives the scene and is already initialised, so the new manager must know of it
// after one step, without a second initialise delay.
TEST_F(RewardedAdsTest, AfterASceneReloadTheFreshManagerLearnsTheServiceIsReady) {
  Start();
  world().reloadScene();
  tw.step();
  ASSERT_NE(pondaro::AdManager::instance.get(), nullptr);
  EXPECT_TRUE(pondaro::AdManager::instance->Initialized());
  tw.run(engine::SimulatedAds::kLoadDelay + 0.1f);
  for (const char* kind : kButtons) EXPECT_TRUE(AdButton(kind)->adReady) << kind;
}

TEST_F(RewardedAdsTest, AFailedLoadIsRetriedAfterACappedGrowingPauseAndLeavesTheStateAlone) {
  EXPECT_FLOAT_EQ(pondaro::RewardedAdsButton::RetryDelay(1), 1);
  EXPECT_FLOAT_EQ(pondaro::RewardedAdsButton::RetryDelay(2), 2);
  EXPECT_FLOAT_EQ(pondaro::RewardedAdsButton::RetryDelay(4), 8);
  EXPECT_FLOAT_EQ(pondaro::RewardedAdsButton::RetryDelay(30),
                  pondaro::RewardedAdsButton::kMaxRetry);
  ads->setOutcome(Outcome::FailLoad);
  LoadScene("Farm");
  tw.step();
  // A state other than Play, which the end of an ad restores, would give away a failed load that
  // touches it.
  pondaro::GameManager::SetState(State::Tutorial);
  tw.run(10.0f);
  // Loads at 0.8 s, then 1, 2 and 4 s later: four tries in ten seconds, not hundreds.
  EXPECT_EQ(Logged("Error loading Ad Unit unit_cloud: NO_FILL - no ad to serve"), 4u);
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial) << "this button never set Menu";
  ads->setOutcome(Outcome::Complete);
  // After four failures the pause is RetryDelay(4), 8 s. RetryDelay(5) is no shorter, so with one
  // second more the next try has come and its ad is loaded.
  tw.run(pondaro::RewardedAdsButton::RetryDelay(5) + 1.0f);
  EXPECT_TRUE(AdButton("AdCloud")->adReady);
}

TEST_F(RewardedAdsTest, ACompletedAdOfAnotherUnitIsThatButtonsBusiness) {
  Start();
  pondaro::RewardedAdsButton* cloud = AdButton("AdCloud");
  // Menu is set by hand, so that a button wrongly taking the other unit's ad as its own would show
  // by going back to Play.
  pondaro::GameManager::SetState(State::Menu);
  cloud->OnShowComplete("unit_poop", engine::AdsShowCompletion::COMPLETED);
  tw.step();
  EXPECT_EQ(Count("Cloud"), 0) << "no reward";
  EXPECT_EQ(pondaro::GameManager::state, State::Menu) << "the state stays";
}

}  // namespace
