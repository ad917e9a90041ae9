/*
 * Checks the simulated ad service from initialising and loading to showing an ad and reporting how
 * it ended. The fixture writes a small view template to a temporary folder and makes it loadable
 * through the current asset library, then AdListener collects each answer as text. Answers depend
 * on game time, so tests call the service, run the world past the delay in question and compare
 * the list. Ready does the first two stages, which must come in this order, for tests that are
 * about showing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ResourceStore.h"
#include "engine/scene/World.h"
#include "engine/services/SimulatedAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

using engine::AdsShowCompletion;
using Outcome = engine::SimulatedAds::Outcome;

// Writes down every answer it gets, in order.
class AdListener : public engine::Component,
                   public engine::AdsInitializationListener,
                   public engine::AdsLoadListener,
                   public engine::AdsShowListener {
 public:
  // Errors and end states are written by their enum names, so a test can compare whole answers as
  // plain strings.
  std::vector<std::string> heard;
  void OnInitializationComplete() override { heard.push_back("ready"); }
  void OnInitializationFailed(engine::AdsInitializationError, const std::string&) override {
    heard.push_back("init failed");
  }
  void OnAdLoaded(const std::string& id) override { heard.push_back("loaded " + id); }
  void OnAdFailedToLoad(const std::string& id, engine::AdsLoadError e,
                        const std::string&) override {
    heard.push_back("load failed " + id + " " + std::string(engine::enumName(e)));
  }
  void OnShowFailure(const std::string& id, engine::AdsShowError e, const std::string&) override {
    heard.push_back("show failed " + id + " " + std::string(engine::enumName(e)));
  }
  void OnShowStart(const std::string& id) override { heard.push_back("started " + id); }
  void OnShowClick(const std::string& id) override { heard.push_back("clicked " + id); }
  void OnShowComplete(const std::string& id, AdsShowCompletion state) override {
    heard.push_back("ended " + id + " " + std::string(engine::enumName(state)));
  }
};

// The smallest view the tests can work with. The fixture finds the children by the names
// "Countdown" and "Close" and reads the Text and presses the Button on them, so names and
// component types must match its helpers.
constexpr const char* kView = R"({"kind": "Template", "root": {"name": "AdView",
  "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
  "children": [
    {"name": "Countdown", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}})";

class SimulatedAdsTest : public ::testing::Test {
 protected:
  // The file has to be on disk before any ad is shown. The template is named by its path below the
  // content folder, without the ".json" ending.
  SimulatedAdsTest() {
    const std::filesystem::path file = content_.path() / "Ads/AdView.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << kView;
    // The current library is shared state, so the one it replaces is kept and put back by the
    // destructor. Otherwise later tests would look for assets in a deleted folder.
    previous_ = engine::AssetLibrary::setCurrent(
        std::make_shared<engine::AssetLibrary>(engine::ResourceStore(content_.path())));
    ads.setViewTemplate("Ads/AdView");
    listener = tw.world().createObject("Listener")->addComponent<AdListener>();
  }
  ~SimulatedAdsTest() override { engine::AssetLibrary::setCurrent(previous_); }

  // Initialised, with the unit loaded.
  void Ready() {
    ads.Initialize("1234", false, listener);
    // The extra 0.05 s takes the run clearly past the delay, so the result does not hang on
    // rounding of frame times.
    tw.run(engine::SimulatedAds::kInitializeDelay + 0.05f);
    ads.Load("unit", listener);
    tw.run(engine::SimulatedAds::kLoadDelay + 0.05f);
    // Drops the answers to initialising and loading, so that tests list only what the show brings.
    listener->heard.clear();
  }
  // The view is an instance of the template, hence the "(Clone)" in its name. It gives null while
  // no ad is on screen, which the tests use as a check.
  engine::GameObject* View() { return tw.world().find("AdView(Clone)"); }
  std::string Countdown() {
    return View()->transform().find("Countdown")->gameObject().getComponent<engine::Text>()->text();
  }
  void Close() {
    View()->transform().find("Close")->gameObject().getComponent<engine::Button>()->click();
  }
  using Heard = std::vector<std::string>;

  // Members are destroyed in reverse order, so the folder goes only after the service and the
  // world that used its content.
  testing_support::TempFolder content_;
  std::shared_ptr<engine::AssetLibrary> previous_;
  testing_support::TestWorld tw;
  engine::SimulatedAds ads;
  AdListener* listener = nullptr;
};

TEST_F(SimulatedAdsTest, AnswersArriveLaterNeverInsideTheCall) {
  ads.Initialize("1234", false, listener);
  // Asked while initialising is still under way, so this load has to fail.
  ads.Load("unit", listener);
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_FALSE(ads.IsInitialized());
  tw.run(engine::SimulatedAds::kInitializeDelay + 0.05f);
  EXPECT_TRUE(ads.IsInitialized());
  tw.run(engine::SimulatedAds::kLoadDelay);
  EXPECT_EQ(listener->heard, (Heard{"ready", "load failed unit INITIALIZE_FAILED"}))
      << "a load asked before the service was ready fails";
}

TEST_F(SimulatedAdsTest, TheAdCountsDownInAFullScreenViewAndTheCloseButtonSkipsIt) {
  Ready();
  ads.Show("unit", listener);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Countdown(), "5");
  tw.run(2.05f);
  // 5 s less 2.05 s leaves 2.95 s, which is shown as 3.
  EXPECT_EQ(Countdown(), "3");
  Close();
  tw.step();
  EXPECT_EQ(listener->heard, (Heard{"started unit", "ended unit SKIPPED"}));
  EXPECT_EQ(View(), nullptr);
  // Shows the same unit again without a new load in between.
  ads.Show("unit", listener);
  tw.step();
  EXPECT_EQ(listener->heard.back(), "show failed unit NOT_READY") << "a shown ad is spent";
}

TEST_F(SimulatedAdsTest, FixedOutcomes) {
  struct Case {
    Outcome outcome;
    bool pressClose;
    Heard heard;
  };
  // Only the interactive ad depends on what the player does; left alone, it runs to its end and
  // completes. The fixed outcomes hold whatever happens, which is why Close is pressed in the
  // Complete case and still does not lead to SKIPPED.
  const Case cases[] = {
      {Outcome::Interactive, false, {"started unit", "ended unit COMPLETED"}},
      {Outcome::Complete, true, {"started unit", "ended unit COMPLETED"}},
      {Outcome::Skip, false, {"started unit", "ended unit SKIPPED"}},
      {Outcome::Fail, false, {"show failed unit VIDEO_PLAYER_ERROR"}},
  };
  for (const Case& c : cases) {
    // Adds the outcome's number to failure messages, as all cases share the same checks.
    SCOPED_TRACE(static_cast<int>(c.outcome));
    ads.setOutcome(Outcome::Interactive);
    // Each round needs a fresh load because showing uses up the loaded ad.
    Ready();
    ads.setOutcome(c.outcome);
    ads.Show("unit", listener);
    tw.step();
    if (c.pressClose) Close();
    // Runs past the full length of the ad, so each case has ended by the time of the checks.
    tw.run(engine::SimulatedAds::kAdSeconds + 0.1f);
    EXPECT_EQ(listener->heard, c.heard);
    EXPECT_FALSE(ads.showing());
  }
}

TEST_F(SimulatedAdsTest, ASecondShowWhileOneRunsFailsAndADestroyedListenerIsSkipped) {
  Ready();
  ads.Show("unit", listener);
  // Loading works while another ad is on screen. With "other" loaded, the refusal below can only
  // come from the ad that is running, not from a missing load.
  ads.Load("other", listener);
  tw.run(engine::SimulatedAds::kLoadDelay + 0.05f);
  ads.Show("other", listener);
  tw.step();
  EXPECT_EQ(listener->heard.back(), "show failed other ALREADY_SHOWING");
  tw.world().destroy(&listener->gameObject());
  // The listener goes at the end of this frame, while its ad is still running, so the end of the
  // ad finds nobody to call.
  tw.step();
  tw.run(engine::SimulatedAds::kAdSeconds);
  EXPECT_FALSE(ads.showing()) << "the ad ended without anyone to tell";
}

TEST_F(SimulatedAdsTest, OutcomesByName) {
  EXPECT_EQ(engine::SimulatedAds::outcomeFromName("complete"), Outcome::Complete);
  EXPECT_EQ(engine::SimulatedAds::outcomeFromName("skip"), Outcome::Skip);
  EXPECT_EQ(engine::SimulatedAds::outcomeFromName("fail"), Outcome::Fail);
  // A name that matches no fixed outcome falls back to Interactive.
  EXPECT_EQ(engine::SimulatedAds::outcomeFromName("other"), Outcome::Interactive);
}

}  // namespace
