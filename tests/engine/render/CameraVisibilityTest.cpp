// Objects that ask to be told when they come into view follow the main camera's view.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/physics/Visibility.h"
#include "engine/physics/VisibilityBox.h"
#include "engine/render/Camera.h"

namespace {

// Keeps the calls in order, so that a missing or repeated one shows up in the comparison.
class SeenLog : public engine::Component {
 public:
  std::vector<std::string> heard;
  void onBecameVisible() override { heard.push_back("Visible"); }
  void onBecameInvisible() override { heard.push_back("Invisible"); }
};

TEST(CameraVisibilityTest, TheMainCameraViewDecidesWhatIsSeen) {
  engine::testing::OffscreenWorld ow(540, 960);
  engine::World& world = ow.world();
  engine::GameObject* cam = world.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<engine::Camera>()->orthographicSize = 5;  // 5.6 x 10 world units in view

  engine::GameObject* duck = world.createObject("Duck");
  duck->transform().setPosition(engine::Vec3{20, 0, 0});
  auto* log = duck->addComponent<SeenLog>();
  duck->addComponent<engine::VisibilityBox>()->setSize({1, 1});
  // The view reaches only 5 * 540 / 960 = 2.81 to each side, far short of the duck at 20.
  ow.frame(2);
  EXPECT_TRUE(log->heard.empty());

  // The view now spans about x 16.2 to 21.8 and holds the whole duck, 19.5 to 20.5. Only the
  // camera has moved.
  cam->transform().setPosition(engine::Vec3{19, 0, -10});
  ow.frame(2);
  EXPECT_EQ(log->heard, std::vector<std::string>{"Visible"});
  cam->transform().setPosition(engine::Vec3{0, 0, -10});
  // Two frames again, yet one event: staying out of view is not reported twice.
  ow.frame(2);
  EXPECT_EQ(log->heard, (std::vector<std::string>{"Visible", "Invisible"}));
}

}  // namespace
