/*
 * Checks the life of popups: how they register by name, open and close, move the game state and
 * fill their parts, along with the alert, the hold button, the menu manager and the list tile
 * built around them. The fixture copies the authored animations, templates and pictures into the
 * test content, so the real assets are what gets tested. Make builds a small popup by hand, with
 * or without an animator. Opening and closing change the state and pointer blocking at once, while
 * the alpha of an animated popup follows over time, which is why many checks run the clock first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScreensWorld.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetLibrary.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/LogCapture.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/ButtonHoldAction.h"
#include "game/screens/GenericUIDisplay.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using engine::GameObject;
using pondaro::GameManager;
using pondaro::MenuManager;
using pondaro::PopupClass;
using screens_test::ScreensTest;
using State = pondaro::GameManager::gamestate;

// Counts the hub's menu-on events.
class MenuOnCounter : public engine::Component {
 public:
  int count = 0;
  template <class V>
  void fields(V&) {}
  void Count() { ++count; }

 protected:
  // Subscribes on start, so the counter needs a frame before the first popup opens; the fixture
  // steps once for that.
  void start() override { pondaro::EventManager::main->onMenuOn.add(this, &MenuOnCounter::Count); }
};

// The popups' animations, the popup templates and their pictures as the game authors them.
class PopupTest : public ScreensTest {
 protected:
  PopupTest() {
    const std::filesystem::path assets = std::filesystem::path(PONDARO_SOURCE_DIR) / "assets";
    for (const char* folder : {"Animations/Popup", "Popups", "Sprites/UI"}) {
      for (const auto& file : std::filesystem::directory_iterator(assets / folder)) {
        // Binary mode copies pictures byte for byte, where text mode could alter line endings on
        // some platforms.
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The folder is kept in the name, so that asset paths such as "Animations/Popup/Popup"
        // resolve just as in the game.
        content.write(std::string(folder) + "/" + file.path().filename().string(), text.str());
      }
    }
    Start();
    counter = world().createObject("Counter")->addComponent<MenuOnCounter>();
    tw.step();
  }
  // The chosen building is held in a static, which would otherwise reach into the next test.
  ~PopupTest() override { GameManager::upgrade.reset(); }

  // A popup with a group, and with the authored animation unless `animated` is false.
  PopupClass& Make(const std::string& name, bool menuCheck, bool animated = true) {
    // Kept inactive while it is put together, so the popup finds its group and animator when it
    // wakes. The frame after activation lets it register and hide.
    GameObject* go = world().createObject(name, nullptr, false);
    world().createObject("Panel", &go->transform());
    auto* popup = go->addComponent<PopupClass>();
    popup->popupGroup = go->addComponent<engine::CanvasGroup>();
    if (animated) {
      auto* animator = go->addComponent<engine::Animator>();
      animator->controller = engine::AssetRef<engine::AnimatorController>("Animations/Popup/Popup");
      popup->anim = animator;
    }
    popup->menuCheck = menuCheck;
    go->setActive(true);
    tw.step();
    return *popup;
  }
  static float Alpha(const PopupClass& p) { return p.popupGroup->alpha; }
  static bool Blocks(const PopupClass& p) { return p.popupGroup->blocksRaycasts; }

  MenuOnCounter* counter = nullptr;
};

TEST_F(PopupTest, ARegisteredPopupIsHiddenAndLetsThePointerThrough) {
  PopupClass& animated = Make("Store", true);
  PopupClass& plain = Make("Plain", true, false);
  for (PopupClass* p : {&animated, &plain}) {
    EXPECT_FALSE(p->IsOpen());
    EXPECT_EQ(Alpha(*p), 0);
    EXPECT_FALSE(Blocks(*p));
    EXPECT_EQ(MenuManager::GetMenu(p->gameObject().name()), p);
  }
  EXPECT_TRUE(animated.gameObject().activeSelf()) << "on, so that its animation can bring it in";
  EXPECT_FALSE(plain.gameObject().activeSelf());
  EXPECT_EQ(MenuManager::main->menus.size(), 2u);
}

TEST_F(PopupTest, OpeningAndClosingMoveTheGameStateAsATableSays) {
  enum class Act { OnMenu, OffMenu, HardOn, PetEnter, Other };
  // The last two acts go through CallAnim, where the trigger's name decides: "PetEnter" contains
  // Enter and opens, "Bounce" does not and closes.
  struct Case {
    const char* what;
    State before;
    bool menuCheck;
    Act act;
    State after;
    bool open;
    int menuOn;
  };
  // OffMenu leads to Play even from the tutorial, but closing by another trigger leaves the state
  // alone, as the last row shows.
  const Case cases[] = {
      {"a menu opens: Menu", State::Play, true, Act::OnMenu, State::Menu, true, 1},
      {"not a menu: the state stays", State::Play, false, Act::OnMenu, State::Play, true, 1},
      {"not a menu in the tutorial", State::Tutorial, false, Act::OnMenu, State::Tutorial, true, 1},
      {"a menu from the tutorial", State::Tutorial, true, Act::OnMenu, State::Menu, true, 1},
      {"closing: Play", State::Menu, true, Act::OffMenu, State::Play, false, 0},
      {"closing from the tutorial: Play", State::Tutorial, false, Act::OffMenu, State::Play, false,
       0},
      {"forced open: the state stays", State::Tutorial, true, Act::HardOn, State::Tutorial, true,
       1},
      {"a trigger with Enter opens", State::Play, true, Act::PetEnter, State::Menu, true, 1},
      {"another trigger closes", State::Menu, true, Act::Other, State::Menu, false, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PopupClass& popup = Make("Popup" + std::to_string(n++), c.menuCheck);
    // The closing rows need an open popup. It is opened before the state is set, because OnMenu
    // itself changes the state and would spoil the row's starting point.
    if (c.act == Act::OffMenu || c.act == Act::Other) popup.OnMenu();
    GameManager::state = c.before;
    GameManager::prevState = State::Play;
    int closed = 0;
    popup.OnOffMenu.add(nullptr, &closed, [&] { ++closed; });
    // Reset after the preparation, so the opening done there is not counted.
    counter->count = 0;
    switch (c.act) {
      case Act::OnMenu:
        popup.OnMenu();
        break;
      case Act::OffMenu:
        popup.OffMenu();
        break;
      case Act::HardOn:
        popup.HardOn();
        break;
      case Act::PetEnter:
        popup.CallAnim("PetEnter");
        break;
      case Act::Other:
        popup.CallAnim("Bounce");
        break;
    }
    EXPECT_EQ(GameManager::state, c.after);
    // prevState takes the old state only when the state really changes: Tutorial to Menu leaves
    // Tutorial in it, while a row that stays in Tutorial keeps the Play set above.
    EXPECT_EQ(GameManager::prevState, c.after == c.before ? State::Play : c.before);
    EXPECT_EQ(popup.IsOpen(), c.open);
    EXPECT_EQ(Blocks(popup), c.open);
    EXPECT_EQ(counter->count, c.menuOn);
    EXPECT_EQ(closed, c.act == Act::OffMenu ? 1 : 0) << "OnOffMenu follows OffMenu only";
  }
}

TEST_F(PopupTest, EnterEndsOpaqueExitEndsTransparentAndAHiddenPopupGetsNoExit) {
  PopupClass& popup = Make("Store", true);
  engine::Animator& animator = *popup.anim;
  popup.OnMenu();
  // Half a second is enough for the Enter animation to bring the alpha to its end value.
  tw.run(0.5f);
  EXPECT_EQ(Alpha(popup), 1);
  EXPECT_EQ(animator.currentState(), "Enter");
  popup.OffMenu();
  // The state is back in Play before the Exit animation has run, so the game does not wait for the
  // picture.
  EXPECT_EQ(GameManager::state, State::Play);
  tw.run(0.5f);
  EXPECT_EQ(Alpha(popup), 0);
  EXPECT_EQ(animator.currentState(), "Exit");
  EXPECT_TRUE(popup.gameObject().activeSelf()) << "the animation hid it";
  // Closing a hidden popup leaves no "Exit" waiting to cut the next opening short.
  popup.OffMenu();
  tw.run(0.5f);
  popup.OnMenu();
  tw.run(0.5f);
  EXPECT_EQ(animator.currentState(), "Enter");
  EXPECT_EQ(Alpha(popup), 1);
  // Opened and closed in one frame, it ends hidden rather than shown but dead to the pointer.
  PopupClass& quick = Make("Quick", true);
  quick.OnMenu();
  quick.OffMenu();
  tw.run(0.8f);
  EXPECT_EQ(Alpha(quick), 0);
  EXPECT_FALSE(quick.IsOpen());
}

TEST_F(PopupTest, AnAnimatedPopupForcedOpenIsSeenNotAnInvisibleWall) {
  PopupClass& popup = Make("Offer", false);
  // The popup gets further frames to settle in its hidden state, so that being forced open has to
  // bring it out of that state.
  tw.step(2);
  popup.HardOn();
  tw.run(0.5f);
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_EQ(Alpha(popup), 1) << "an open popup that takes the pointer must be shown";
}

TEST_F(PopupTest, APopupWithoutAnimationShowsAndHidesByItsObject) {
  PopupClass& popup = Make("Plain", true, false);
  popup.OnMenu();
  EXPECT_TRUE(popup.gameObject().activeSelf());
  EXPECT_EQ(Alpha(popup), 1);
  popup.OffMenu();
  EXPECT_FALSE(popup.gameObject().activeSelf());
  // The flag gives the wanted result: true switches the object on and false switches it off, with
  // no animator needed.
  popup.CallMenuAnim("Enter", true);
  EXPECT_TRUE(popup.gameObject().activeSelf());
  popup.CallMenuAnim("Leave", false);
  EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(PopupTest, PopupsOfOneNameAllReactButTheRegistryKeepsTheFirst) {
  PopupClass& first = Make("Shop", true);
  PopupClass& second = Make("Shop", true);
  PopupClass& other = Make("Barn", false);
  EXPECT_EQ(PopupClass::pops.at("Shop").get(), &first);
  EXPECT_EQ(MenuManager::GetMenu("Shop"), &first);
  // Calls by name reach both popups called Shop, although the registry holds just the first.
  MenuManager::MenuCall("Shop", "Enter");
  EXPECT_TRUE(first.IsOpen());
  EXPECT_TRUE(second.IsOpen());
  EXPECT_FALSE(other.IsOpen());
  // QuickMenuCall toggles: the two open shops close here, and the closed Barn opens below.
  MenuManager::QuickMenuCall("Shop");
  EXPECT_FALSE(first.IsOpen());
  EXPECT_FALSE(second.IsOpen());
  MenuManager::QuickMenuCall("Barn");
  EXPECT_TRUE(other.IsOpen());
  MenuManager::MenuCall("Ghost", "Enter");  // no popup of that name: nothing
  EXPECT_EQ(MenuManager::GetMenu("Ghost"), nullptr);
  MenuManager::MenuCall("Shop", "Enter");
  // Set by hand so that the return to Play is seen to come from CloseMenus.
  GameManager::SetState(State::Menu);
  MenuManager::CloseMenus();
  for (PopupClass* p : {&first, &second, &other}) EXPECT_FALSE(p->IsOpen());
  EXPECT_EQ(GameManager::state, State::Play);
  // A popup that is gone gives its name to the next one.
  world().destroy(&first.gameObject());
  // The frame completes the destruction and frees the name. The second Shop is still alive but
  // does not move up; the newly made third one takes the place.
  tw.step();
  PopupClass& third = Make("Shop", true);
  EXPECT_EQ(MenuManager::GetMenu("Shop"), &third);
}

TEST_F(PopupTest, TwoOpenMenusAndOneClosesThePlayStateIsBack) {
  PopupClass& store = Make("Store", true);
  PopupClass& pet = Make("Pet", true);
  store.OnMenu();
  pet.OnMenu();
  EXPECT_EQ(GameManager::state, State::Menu);
  pet.OffMenu();
  EXPECT_EQ(GameManager::state, State::Play) << "closing any popup returns to play";
  EXPECT_TRUE(store.IsOpen());
}

TEST_F(PopupTest, NamedPartsGetTextsAndIconsTheFirstOfANameOnly) {
  PopupClass& popup = Make("Reward", true);
  auto* a = NewLabel("TitleTxt");
  auto* b = NewLabel("TitleTxt");
  auto* icon = NewImage("Icon");
  popup.texts = {a, b};
  popup.imgs = {icon};
  popup.SetTxt("TitleTxt", "New Veggies!");
  // No label has this name, so the call changes nothing.
  popup.SetTxt("Nothing", "x");
  EXPECT_EQ(a->text(), "New Veggies!");
  EXPECT_EQ(b->text(), "");
  popup.SetIcon("Icon", engine::AssetRef<engine::Sprite>("Icons/A"));
  EXPECT_EQ(icon->sprite.path(), "Icons/A");
}

TEST_F(PopupTest, TheAuthoredPopupsRegisterHiddenAndOpenWithTheirAnimations) {
  const auto found = engine::AssetLibrary::current().findTemplate("Popups/Popups");
  // The template is dereferenced on the next line, so the test must stop here if it did not load.
  ASSERT_EQ(found.state, engine::AssetLibrary::TemplateState::Ready);
  GameObject* popups = world().instantiate(*found.object);
  // Set before the first frame, because the exit popup's version label is filled when the new
  // popups start.
  engine::Application::setVersion("4.5.6");
  tw.step();
  for (const char* name :
       {"BFD", "ToolAction", "SeedStore", "StorePopup", "UpgradePopup", "DressUp", "PetPopup",
        "ExitPopUp", "RateUs", "Poop_Ad", "Cloud_Ad", "Alert"}) {
    SCOPED_TRACE(name);
    PopupClass* popup = MenuManager::GetMenu(name);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(Alpha(*popup), 0);
    // Each authored popup must have its main button wired, or a player could not close it that
    // way.
    EXPECT_NE(popup->acceptButton.get(), nullptr);
  }
  PopupClass& bfd = *MenuManager::GetMenu("BFD");
  bfd.CallMenuAnim("PetEnter", true);
  tw.run(0.7f);
  EXPECT_EQ(Alpha(bfd), 1);
  EXPECT_EQ(GameManager::state, State::Menu);
  bfd.acceptButton->click();
  tw.run(0.4f);
  EXPECT_EQ(Alpha(bfd), 0) << "its main button closes it";
  EXPECT_EQ(GameManager::state, State::Play);
  const engine::Transform* version = popups->transform().find("ExitPopUp/Panel/VersionTxt");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->gameObject().getComponent<engine::Text>()->text(), "4.5.6");
}

TEST_F(PopupTest, AnAlertShowsItsWordsAndATimedOneClosesAtItsLatestTime) {
  pondaro::AlertPopup::CallAlert("Early", "Not yet");  // no alert popup yet: nothing
  const auto found = engine::AssetLibrary::current().findTemplate("Popups/Popups");
  world().instantiate(*found.object);
  tw.step();
  PopupClass& alert = *MenuManager::GetMenu("Alert");
  pondaro::AlertPopup::CallAlert("Oops", "The bin is full", 2);
  EXPECT_TRUE(alert.IsOpen());
  EXPECT_EQ(pondaro::AlertPopup::main->title->text(), "Oops");
  EXPECT_EQ(pondaro::AlertPopup::main->text->text(), "The bin is full");
  tw.run(1);
  // The first alert would close at 2 seconds, the second at 1 + 2 = 3. It is therefore still open
  // at 2.5 seconds and gone at 3.2.
  pondaro::AlertPopup::CallAlert("Oops", "Still full", 2);
  tw.run(1.5f);
  EXPECT_TRUE(alert.IsOpen()) << "the first timer no longer closes it";
  tw.run(0.7f);
  EXPECT_FALSE(alert.IsOpen());
}

TEST_F(PopupTest, TheMenuManagerShowsCoinsAndTheNextUpgradeCost) {
  auto* coins = NewLabel("CurrencyTxt");
  auto* cost = NewLabel("UpgradeCost");
  auto* other = NewLabel("Other");
  MenuManager& manager = *MenuManager::main;
  manager.textDisplays = {coins, cost, other};
  Own("Coins", 1234);
  manager.SetDisplayValues();
  EXPECT_EQ(coins->text(), "1234");
  EXPECT_EQ(cost->text(), "") << "no building chosen";
  auto* building = world().createObject("Barn")->addComponent<pondaro::UpgradableControl>();
  building->configs.resize(3);
  // The label shows the cost of the next config, not the current one: stage 0 reads configs[1]
  // with 250, stage 1 reads configs[2] with 0 and shows "Free", and stage 2 is the last, so
  // nothing is left to buy.
  building->configs[1].cost = 250;
  building->configs[2].cost = 0;
  GameManager::upgrade = building;
  const std::pair<int, const char*> stages[] = {
      {0, "250<sprite=7>"}, {1, "Free"}, {2, "Completed!"}};
  for (const auto& [stage, shown] : stages) {
    building->currentconfig = stage;
    // The label is refreshed through the hub's event here, not by calling SetDisplayValues as
    // above.
    pondaro::EventManager::main->Updatetxt();
    EXPECT_EQ(cost->text(), shown) << stage;
  }
  EXPECT_EQ(other->text(), "");
  engine::prefs().setInt("Level", 3);
  manager.ClearPref();
  EXPECT_FALSE(engine::prefs().hasKey("Level"));
}

TEST_F(PopupTest, AHeldButtonOpensItsPopupOnceWhenTheHoldCompletes) {
  PopupClass& popup = Make("Sell", true);
  GameObject* go = world().createObject("Hold");
  auto* hold = go->addComponent<pondaro::ButtonHoldAction>();
  // Progress grows by 0.5 a second, so 1 second gives 0.5 and the hold is complete after 2.
  hold->fillTime = 0.5f;
  hold->fill = NewImage("Ring");
  hold->popup = &popup;
  tw.step();
  hold->HoldDown();
  tw.run(1);
  EXPECT_NEAR(hold->hold, 0.5f, 0.02f);
  // The ring's fill and its opacity both follow the progress, so it fades in as it fills.
  EXPECT_NEAR(hold->fill->fillAmount, hold->hold, 1e-6f);
  EXPECT_NEAR(hold->fill->color.a, hold->hold, 1e-6f);
  hold->HoldUp();
  EXPECT_EQ(hold->hold, 0) << "releasing resets the progress";
  EXPECT_EQ(hold->fill->fillAmount, 0);
  EXPECT_FALSE(popup.IsOpen());
  engine::LogCapture log;
  hold->HoldDown();
  // 1.95 seconds give 0.975, just short of 1; the further 0.1 second takes it past the end and
  // opens the popup.
  tw.run(1.95f);
  EXPECT_FALSE(popup.IsOpen());
  tw.run(0.1f);
  EXPECT_TRUE(popup.IsOpen());
  // The button stays held for another second, in which a second opening would show up in the count
  // below.
  tw.run(1);
  hold->HoldUp();
  int opened = 0;
  // Openings are counted by the exact line OnMenu logs, so changing that text breaks this count.
  for (const auto& line : log.lines()) opened += line.text == "PopupClass.OnMenu Sell" ? 1 : 0;
  EXPECT_EQ(opened, 1);

  // The outside driver counts too, but not while the tutorial runs for a tutorial-bound button.
  popup.OffMenu();
  hold->hold = 0;
  hold->returnInTutorial = true;
  pondaro::TutorialManager::main->tutorialFinished = false;
  hold->HoldDown();
  // Both the button's own update and the outside calls run here, and the progress has to stay at 0
  // for as long as the tutorial is unfinished.
  for (int frame = 0; frame < 150; ++frame) {
    hold->HoldDownCount();
    tw.step();
  }
  EXPECT_EQ(hold->hold, 0);
  pondaro::TutorialManager::main->tutorialFinished = true;
  // HoldDown is not called again: the button is still held from before, and counting begins once
  // the tutorial is finished. The loop gives up after 125 frames.
  for (int frame = 0; frame < 125 && !popup.IsOpen(); ++frame) {
    hold->HoldDownCount();
    tw.step();
  }
  EXPECT_TRUE(popup.IsOpen());
}

TEST_F(PopupTest, AListTileSetsItsPartsByName) {
  auto* tile = world().createObject("Tile")->addComponent<pondaro::GenericUIDisplay>();
  tile->group = tile->gameObject().addComponent<engine::CanvasGroup>();
  auto* icon = NewImage("Icon");
  auto* amount = NewLabel("AmountTxt");
  tile->images = {icon};
  tile->text = {amount};
  tile->SetIcon(engine::AssetRef<engine::Sprite>("Icons/A"), "Icon");
  EXPECT_EQ(icon->sprite.path(), "Icons/A");
  EXPECT_EQ(icon->color.a, 1);
  // An empty reference hides the picture by its alpha and leaves the object itself active.
  tile->SetIcon(engine::AssetRef<engine::Sprite>(), "Icon");
  EXPECT_EQ(icon->color.a, 0) << "no icon: transparent";
  EXPECT_EQ(tile->newColor.a, 0);
  tile->SetText("x3", "AmountTxt");
  EXPECT_EQ(amount->text(), "x3");
  // Switches off the named part alone; the icon stays on.
  tile->SetObj(false, "AmountTxt");
  EXPECT_FALSE(amount->gameObject().activeSelf());
  EXPECT_TRUE(icon->gameObject().activeSelf());
  // The whole tile is hidden through its group's alpha, not by deactivating the object.
  tile->OnOff(false);
  EXPECT_EQ(tile->group->alpha, 0);
  tile->OnOff(true);
  EXPECT_EQ(tile->group->alpha, 1);
}

}  // namespace
