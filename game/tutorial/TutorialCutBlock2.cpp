/*
 * Puts a tool in the farmer's hand, then follows the cutting frame by frame, with the compass on
 * the first grass plot left. The loop compares the plots still in grass with its own count and
 * ends once enough is cut or dropped. The next lesson is then started and this one recorded.
 */
#include "game/tutorial/TutorialCutBlock2.h"

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/farm/CropControl.h"
#include "game/screens/ToolSelector.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"

namespace pondaro {

void TutorialCutBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

void TutorialCutBlock2::GuideToFirstGrass() {
  const std::vector<CropControl*> grass = LessonWorld::Plots(CropControl::states::grass);
  Guide(grass.empty() ? nullptr : &grass.front()->gameObject());
}

engine::Routine TutorialCutBlock2::Run() {
  ShowOverlay(true);
  ShowBlocker(true, true);
  co_await engine::wait::seconds(0.1f);
  ToolSelector* selector = ToolSelector::main.get();
  // Index 1 exists only when the selector has at least two tools.
  if (selector != nullptr && selector->tools.size() > 1)
    selector->SetTool(selector->tools[1].get());
  co_await engine::wait::seconds(0.2f);
  GameManager::SetState(GameManager::gamestate::Play);
  const int initial = int(LessonWorld::Plots(CropControl::states::grass).size());
  int remaining = initial;
  GuideToFirstGrass();
  while (true) {
    const int count = int(LessonWorld::Plots(CropControl::states::grass).size());
    if (count != remaining) {
      // Steps down by one per pass: if two plots are cut at once, 12 becomes 11 and then 10, with
      // the compass refreshed each time.
      remaining -= 1;
      Unguide();
      engine::log::info("Cut " + std::to_string(remaining) + " " + std::to_string(count));
      co_await engine::wait::seconds(0.05f);
      GuideToFirstGrass();
    }
    NoteFirstCut("FirstCutGrass");
    const int drops = LessonWorld::DropCount(LessonWorld::kGrassDropId);
    // Any one condition is enough: plenty of grass drops, no grass left, or `kEnoughCuts` plots
    // cut since the start.
    if (drops > kEnoughDrops || remaining <= 0 || initial >= remaining + kEnoughCuts) break;
    co_await engine::wait::nextFrame();
  }
  engine::log::info("Step completed");
  AnalyticsManager::SendAnalytic("EndCutGrass");
  Unguide();
  StartNext(nextBlock.get());
  RecordDone();
}

ENGINE_REGISTER_COMPONENT(TutorialCutBlock2, "TutorialCutBlock2") {}

}  // namespace pondaro
