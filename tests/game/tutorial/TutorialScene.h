#pragma once

#include <string>

#include "engine/scene/World.h"

namespace tutorial_test {

// Scene pieces that the lesson fixtures share: the managers, the overlay with its blockers, frame
// and two hands (under "Overlay"), and the alert (under "Alert").
std::string ManagersJson();
std::string OverlayJson();
std::string AlertJson();
// The tutorial manager, its overlay "Overlay", with `lessons` (block objects) below it.
std::string TutorialJson(const std::string& lessons);
// The tool selector cycling `tools` (asset paths, quoted and comma-separated), its icon at
// (400, 120).
std::string ToolSelectorJson(const std::string& tools);
// The seed selector "Seed" at (600, 80).
std::string SeedSelectorJson();
// The farmer with a compass, a "Field" holding `plots` (objects), and the tutorial manager with
// `lesson` (one block object) followed by a probe block named `probe`.
std::string FieldLessonJson(const std::string& plots, const std::string& lesson,
                            const std::string& probe);
// `count` store tiles with a button each, 50 apart from (100, 500).
std::string StoreTilesJson(int count);
// The shown hand's name, place and frame size ("" when none is shown).
std::string ShownHand(engine::World& world);

}  // namespace tutorial_test
