/*
 * Builds the JSON scene pieces that the lesson tests join into whole scenes, and reads the shown
 * hand back as text for comparison. The builders return objects without a comma at either end, so
 * the caller has to put commas between them. Pieces refer to one another by object path, such as
 * "Overlay/Down", so renaming an object means changing the fields that name it as well.
 */
#include "TutorialScene.h"

#include "engine/ui/RectTransform.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace tutorial_test {

std::string ManagersJson() {
  return R"({"name": "Managers", "components": [{"type": "EventManager"},
      {"type": "TimeManager"}, {"type": "UserManager"}, {"type": "GameManager"}]})";
}

// The overlay starts switched off, so a test sees it only after the manager has shown it. Blocker
// is on and FullBlocker off beneath it, and both hands name the same Frame, which lets one lookup
// give the frame size for either.
std::string OverlayJson() {
  return R"({"name": "Overlay", "active": false, "components": [{"type": "TutorialCanvas",
      "fields": {"hands": ["Overlay/Select", "Overlay/Down"], "blocker": "Overlay/Blocker",
          "fullBlocker": "Overlay/FullBlocker"}}],
   "children": [
     {"name": "Blocker"},
     {"name": "FullBlocker", "active": false},
     {"name": "Frame", "components": [{"type": "RectTransform"}]},
     {"name": "Select", "active": false, "components": [{"type": "RectTransform"},
        {"type": "HandMaskUI", "fields": {"blackBackground": "Overlay/Frame"}}]},
     {"name": "Down", "active": false, "components": [{"type": "RectTransform"},
        {"type": "HandMaskUI", "fields": {"blackBackground": "Overlay/Frame"}}]}]})";
}

// The popup's group and the two text fields point into this same object, and tests read the shown
// note from Title and Text.
std::string AlertJson() {
  return R"({"name": "Alert", "components": [{"type": "CanvasGroup"},
      {"type": "PopupClass", "fields": {"popupGroup": "Alert"}},
      {"type": "AlertPopup", "fields": {"title": "Alert/Title", "text": "Alert/Text"}}],
   "children": [{"name": "Title", "components": [{"type": "Text"}]},
                {"name": "Text", "components": [{"type": "Text"}]}]})";
}

// The order of the lessons in the string is the order in which the manager lists them, and the
// overlay must be added to the scene separately.
std::string TutorialJson(const std::string& lessons) {
  return R"({"name": "Tutorial", "components": [{"type": "TutorialManager",
      "fields": {"tutorialCanvas": "Overlay"}}], "children": [)" +
         lessons + "]}";
}

// The icon's place matters to the tests, because the lessons put their hand at or just above it.
std::string ToolSelectorJson(const std::string& tools) {
  return R"({"name": "Selector", "components": [{"type": "ToolSelector", "fields": {
      "toolIcon": "Selector/Icon", "tools": [)" +
         tools + R"(]}}],
   "children": [{"name": "Icon", "transform": {"position": [400, 120, 0]},
      "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
}

std::string SeedSelectorJson() {
  return R"({"name": "Seed", "transform": {"position": [600, 80, 0]},
   "components": [{"type": "RectTransform"}, {"type": "SeedSelector"}]})";
}

// Yields three objects: farmer, field and tutorial. The lesson comes before the probe, so it is
// the one to start, and its nextBlock has to be "Tutorial/" followed by the probe's name.
std::string FieldLessonJson(const std::string& plots, const std::string& lesson,
                            const std::string& probe) {
  return R"({"name": "Farmer", "components": [{"type": "PlayerControl"},
      {"type": "CompassController"}]},
  {"name": "Field", "children": [)" +
         plots + "]}," +
         TutorialJson(lesson + R"(, {"name": ")" + probe +
                      R"(", "components": [{"type": "ProbeBlock"}]})");
}

// With a count of 3 the tiles are Tile0, Tile1 and Tile2 at x = 100, 150 and 200. A count of 0
// gives an empty string, which still fits into a JSON list.
std::string StoreTilesJson(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    list += std::string(i ? "," : "") + R"({"name": "Tile)" + std::to_string(i) +
            R"(", "transform": {"position": [)" + std::to_string(100 + 50 * i) +
            R"(, 500, 0]}, "components": [{"type": "RectTransform"}, {"type": "Button"}]})";
  }
  return list;
}

// Needs a running tutorial manager with a canvas, and an active "Overlay/Frame" whenever a hand is
// shown.
std::string ShownHand(engine::World& world) {
  pondaro::HandMaskUI* hand = pondaro::TutorialManager::main->GetTutorialCanvas()->CurrentHand();
  // Checks the whole hierarchy, so a hand that is on under a switched-off overlay counts as not
  // shown.
  if (hand == nullptr || !hand->gameObject().activeInHierarchy()) return "";
  const engine::Vec3 p = hand->transform().position();
  const engine::Vec2 s = world.find("Overlay/Frame")->getComponent<engine::RectTransform>()->size();
  // The casts drop fractions, so a hand at (400, 120.5) with a frame of 200 by 200 reads "Down
  // 400,120 200x200"; tests that care about half units must compare positions directly.
  return hand->name() + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " " +
         std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
}

}  // namespace tutorial_test
