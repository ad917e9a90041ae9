/*
 * Runs typed developer commands. TextEnter passes the input's text to Command, which looks for a
 * known word, takes the piece after the first dash as the argument and calls the matching action.
 * Outside developer runs, awake removes the whole game object. The managers are looked up at each
 * use, and a missing one just skips its part.
 */
#include "game/core/CheatManager.h"

#include <array>
#include <string_view>

#include "engine/runtime/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/MobObj.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/TimeManager.h"
#include "game/persistence/UserManager.h"

namespace pondaro {

namespace {

// wordIn casts an index of kWords to this type, so both must keep the same order, with None after
// the last word.
enum class Word { Coins, Rank, Make, Delay, Love, Clock, None };

// In this order: the first word the text contains wins.
constexpr std::array<std::string_view, 6> kWords = {"ñG0ldz",    "ñR4nkM0r", "ñM4k3s",
                                                    "ñD3layM1n", "ñL0v3z",   "ñCl0k"};

Word wordIn(const std::string& text) {
  for (size_t i = 0; i < kWords.size(); ++i) {
    if (text.find(kWords[i]) != std::string::npos) return static_cast<Word>(i);
  }
  return Word::None;
}

void playCoins() {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("Coins");
}

}  // namespace

void CheatManager::awake() {
  // A console that hands out coins has no place in a player's run.
  if (engine::Application::developerRun()) return;
  gameObject().setActive(false);
  world().destroy(&gameObject());
}

void CheatManager::TextEnter() {
  engine::InputField* input = textEnter.get();
  if (input == nullptr) return;
  // Taken out first, so that the next command never lands behind this one.
  const std::string text = input->text();
  input->setText("");
  Command(text);
}

void CheatManager::Answer(const std::string& line) {
  engine::log::info(line);
  if (engine::Text* label = answerTxt.get()) label->setText(line);
}

void CheatManager::Command(const std::string& text) {
  cheat = text;
  if (engine::Text* label = answerTxt.get()) label->setText("");
  // Empty text is not reported as unknown; it only clears the label.
  if (!cheat.empty() && wordIn(cheat) == Word::None) Answer("Unknown command: " + cheat);
  const std::vector<std::string> pieces = engine::text::split(cheat, '-');
  // Commands that ignore their argument need the dash as well; the word alone stops here.
  if (pieces.size() < 2) return;
  int32_t n = 0;
  // An argument that isn't a number counts as 0, which the coin and rank commands replace with
  // 1000. The dash is the separator, so a negative number can't be entered.
  if (!engine::text::tryParseInt(pieces[1], n)) n = 0;
  switch (wordIn(cheat)) {
    case Word::Coins:
      AddCoins(n);
      break;
    case Word::Rank:
      if (EventManager* hub = EventManager::main.get()) hub->LevelUp(n != 0 ? n : 1000);
      break;
    case Word::Make:
      // Takes the piece as text, not as a number; a template name with a dash in it would be cut
      // there.
      MakeObject(pieces[1]);
      break;
    case Word::Delay:
      if (GameManager* game = GameManager::main.get()) game->newMinutes = n;
      break;
    case Word::Love:
      FillDucks();
      break;
    case Word::Clock:
      playCoins();
      TimeManager::SetDate(GameManager::kReloadStampKey, 0, 0);
      break;
    case Word::None:
      break;
  }
  engine::log::info(cheat + " / Called");
  if (EventManager* hub = EventManager::main.get()) hub->Updatetxt();
}

void CheatManager::AddCoins(int n) {
  playCoins();
  if (UserManager* user = UserManager::main.get()) {
    // Not saved here: the next save of the user data writes it.
    if (UserManager::Item* coins = user->GetItemByName("Coins", true)) {
      coins->SetAmount(n != 0 ? n : 1000);
    }
  }
  if (ParticleManager* particles = ParticleManager::main.get()) {
    particles->Emit("CoinSplash", transform().position(), n);
  }
}

void CheatManager::MakeObject(const std::string& templateName) {
  GameManager* game = GameManager::main.get();
  PlayerControl* farmer = GameManager::farmer.get();
  // Nothing is created unless CheckSpawns accepts the name, so GetSpawn is never asked for a
  // refused one.
  if (game == nullptr || !game->CheckSpawns(templateName)) return;
  const FarmManager* farm = FarmManager::main.get();
  // Without a farmer the object is created at the default position, and without a farm it gets a
  // null parent.
  const engine::Vec3 at = farmer ? farmer->transform().position() : engine::Vec3();
  game->SpawnObj(game->GetSpawn(templateName), farm ? farm->spawnField() : nullptr, at);
}

void CheatManager::FillDucks() {
  for (MobObj* duck : world().findObjectsOfType<MobObj>()) {
    // Each object is raised to its own maximum, so ducks with different limits end with different
    // values.
    duck->growthNow = duck->maxGrowth;
    duck->lifeNow = duck->maxLife;
  }
}

ENGINE_REGISTER_COMPONENT(CheatManager, "CheatManager") {
  b.op("TextEnter", &CheatManager::TextEnter);
}

}  // namespace pondaro
