/*
 * Polls the world until an egg exists, then lets that egg's hatch event end the lesson. Run only
 * subscribes HatchEgg and returns; HatchEgg clears the pointers and the overlay and records the
 * lesson. No next block is started from here.
 */
#include "game/tutorial/TutorialOpenFirstEgg.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace pondaro {

void TutorialOpenFirstEgg::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

engine::Routine TutorialOpenFirstEgg::Run() {
  co_await engine::wait::seconds(0.1f);
  firstEgg = engine::World::current()->findObjectOfType<SpawnEgg>();
  while (!firstEgg) {
    co_await engine::wait::seconds(kEggLook);
    firstEgg = engine::World::current()->findObjectOfType<SpawnEgg>();
  }
  firstEgg->OnHatchEgg.add(this, &TutorialOpenFirstEgg::HatchEgg);
  isReady = true;
  engine::log::info("Trigger egg");
}

void TutorialOpenFirstEgg::HatchEgg() {
  hatched = true;
  // The listener is taken off so that the same egg raising its event again does not end the lesson
  // twice.
  if (SpawnEgg* egg = firstEgg.get()) egg->OnHatchEgg.remove(this, &TutorialOpenFirstEgg::HatchEgg);
  if (engine::GameObject* hand = handImage.get()) hand->setActive(false);
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  ShowOverlay(false);
  RecordDone();
}

ENGINE_REGISTER_COMPONENT(TutorialOpenFirstEgg, "TutorialOpenFirstEgg") {
  b.op("HatchEgg", &TutorialOpenFirstEgg::HatchEgg);
}

}  // namespace pondaro
