/*
 * Turns the lessons below one object into a sequence that can be resumed. On creation the series
 * is loaded, the active blocks are listed and the first one without a stored mark is started, in
 * that order, as each step works on the result of the one before. A block whose object is not
 * active yet is parked in firstBlock_ until start() triggers it. Finish writes the marks that this
 * search reads on a later run.
 */
#include "game/tutorial/TutorialManager.h"

#include <utility>

#include "engine/content/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/tutorial/TutorialBlock.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

engine::Ref<TutorialManager> TutorialManager::main;
std::optional<std::string> TutorialManager::seriesOverride;

namespace {
// Whether the object and every ancestor up to `root` are switched on.
bool activeUpTo(const engine::GameObject& object, const engine::GameObject& root) {
  // The switches of the object itself and of `root` count too, while anything above `root` is
  // ignored.
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
    if (&t->gameObject() == &root) return true;
  }
  return true;
}
}  // namespace

void TutorialManager::awake() {
  // Set first, so that a block started from TriggerFirstBlock below can already reach the manager
  // through it.
  main = this;
  LoadSeries();
  CollectBlocks();
  TriggerFirstBlock();
}

void TutorialManager::start() {
  // The overlay may have been switched on by the scene after this manager was created.
  if (hideOverlay_) HideOverlay();
  // Taking the parked block also clears it, so it is triggered once at most; with none parked the
  // null skips the call.
  if (TutorialBlock* block = std::exchange(firstBlock_, nullptr).get()) Trigger(block);
}

void TutorialManager::LoadSeries() {
  if (seriesOverride) {
    // The chosen series runs alone: series placed in the scene are switched off.
    for (engine::Transform* child : gameObject().transform().children()) {
      // Children without a lesson below them keep their state. CollectBlocks later leaves out the
      // lessons switched off here, because activeUpTo meets the cleared switch.
      if (!child->gameObject().getComponentsInChildren<TutorialBlock>(true).empty())
        child->gameObject().setActive(false);
    }
  }
  const std::string path = seriesOverride.value_or(series);
  if (path.empty()) return;
  engine::GameObject* original = engine::AssetLibrary::current().templateObject(path);
  if (original == nullptr) {
    engine::log::error("no tutorial series \"" + path + "\"");
    return;
  }
  engine::GameObject* lessons = world().instantiate(*original, &transform());
  lessons->setName(original->name());
}

void TutorialManager::CollectBlocks() {
  tutorialBlocks.clear();
  // While the scene is created the children are not active yet; their own switches decide.
  for (TutorialBlock* block : gameObject().getComponentsInChildren<TutorialBlock>(true)) {
    if (activeUpTo(block->gameObject(), gameObject())) tutorialBlocks.emplace_back(block);
  }
}

TutorialCanvas* TutorialManager::GetTutorialCanvas() const { return tutorialCanvas.get(); }

// With the default prefix, a block on an object named Walk is stored under TutorialStep_Walk.
// Blocks of the same name share one mark, and renaming an object loses its progress.
std::string TutorialManager::StepKey(const TutorialBlock& block) const {
  return tutorialKey + block.gameObject().name();
}

void TutorialManager::TriggerFirstBlock() {
  engine::Prefs& prefs = engine::prefs();
  const int finished = prefs.getInt(tutorialFinishedKey, 0);
  if (tutorialBlocks.empty() || finished == 1) {
    engine::log::info("Tutorial finished " + std::to_string(finished));
    tutorialFinished = true;
    HideOverlay();
    return;
  }
  // The first live block without a mark wins, whatever follows it: with A and C marked out of A, B
  // and C, B is started.
  for (const auto& ref : tutorialBlocks) {
    TutorialBlock* block = ref.get();
    if (block == nullptr) continue;
    const std::string name = block->gameObject().name();
    if (prefs.getInt(StepKey(*block), 0) == 1) {
      engine::log::info("Block " + name + " is finished");
      continue;
    }
    engine::log::info("lastBlock " + name);
    if (block->isActiveAndEnabled()) {
      Trigger(block);
    } else {
      firstBlock_ = block;
    }
    return;
  }
  // No live block is left unmarked, so the tutorial is over for this run; the stored finished key
  // is not written here.
  tutorialFinished = true;
  HideOverlay();
}

void TutorialManager::HideOverlay() {
  hideOverlay_ = true;
  if (TutorialCanvas* canvas = tutorialCanvas.get()) canvas->gameObject().setActive(false);
}

void TutorialManager::Trigger(TutorialBlock* tutorialBlock) {
  if (tutorialBlock != nullptr) tutorialBlock->OnTrigger();
}

void TutorialManager::Finish(TutorialBlock* tutorialBlock) {
  if (tutorialBlock == nullptr) return;
  engine::Prefs& prefs = engine::prefs();
  prefs.setInt(StepKey(*tutorialBlock), 1);
  // Being last in the list is what counts here; the marks of earlier blocks are not checked.
  if (!tutorialBlocks.empty() && tutorialBlocks.back().get() == tutorialBlock) {
    tutorialFinished = true;
    prefs.setInt(tutorialFinishedKey, 1);
  }
}

ENGINE_REGISTER_COMPONENT(TutorialManager, "TutorialManager") {}

}  // namespace pondaro
