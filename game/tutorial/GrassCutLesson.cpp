/*
 * Sends the first-cut event once: firstCutGrassEvent blocks repeats, and a count other than one
 * sends nothing.
 */
#include "game/tutorial/GrassCutLesson.h"

#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"

namespace pondaro {

void GrassCutLesson::NoteFirstCut(const std::string& event) {
  if (firstCutGrassEvent || LessonWorld::DropCount(LessonWorld::kGrassDropId) != 1) return;
  firstCutGrassEvent = true;
  AnalyticsManager::SendAnalytic(event);
}

}  // namespace pondaro
