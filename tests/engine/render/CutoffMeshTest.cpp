#include <gtest/gtest.h>

#include <memory>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CutoffMesh.h"
#include "engine/render/CutoffSpriteRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoffImage.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using testing::near;
using testing::OffscreenWorld;

const Color kBackground{0.1f, 0.2f, 0.3f, 1};

std::shared_ptr<Material> cutoff(float value, float smoothing) {
  auto m = std::make_shared<Material>();
  m->setFloat(CutoffMesh::kCutoff, value);
  m->setFloat(CutoffMesh::kSmoothing, smoothing);
  return m;
}

TEST(MaterialTest, FloatsAreReadWrittenAndAddedByName) {
  Material m;
  EXPECT_FALSE(m.hasFloat("_Cutoff"));
  EXPECT_FLOAT_EQ(m.getFloat("_Cutoff", 7), 7);
  m.setFloat("_Cutoff", 0.5f);
  m.setFloat("_Cutoff", 1.5f);
  EXPECT_TRUE(m.hasFloat("_Cutoff"));
  EXPECT_FLOAT_EQ(m.getFloat("_Cutoff"), 1.5f);
  EXPECT_EQ(m.floats.size(), 1u);
}

// The wipe's three states: at rest (2, +0.2) nothing shows, covering (rising, -0.2) shows below
// the threshold, uncovering (rising, +0.2) shows above it.
TEST(CutoffMeshTest, CoverageFollowsTheThresholdAndTheSignOfTheSmoothing) {
  struct Case {
    float mask, cutoff, smoothing, coverage;
  };
  const Case cases[] = {
      {0.0f, 2, 0.2f, 0},       {1.0f, 2, 0.2f, 0},  {0.0f, 0, -0.2f, 0}, {0.5f, 1, -0.2f, 1},
      {0.9f, 1, -0.2f, 0.5f},   {1.0f, 1, -0.2f, 0}, {0.5f, -1, 0.2f, 1}, {0.5f, 0.6f, 0.2f, 0},
      {0.7f, 0.6f, 0.2f, 0.5f}, {0.3f, 0.3f, 0, 1},  {0.2f, 0.3f, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CutoffMesh::Coverage(c.mask, c.cutoff, c.smoothing), c.coverage, 1e-5f)
        << c.mask << " " << c.cutoff << " " << c.smoothing;
  }
}

// The radial grid of a wipe over a 100 x 200 rectangle with the whole picture.
bool buildWipe(CutoffMesh& mesh, const Material& material) {
  const Vec2 corners[4] = {{0, 0}, {100, 0}, {100, 200}, {0, 200}};
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  return mesh.Build(
      corners, uvs, Color::black(),
      material.cutoffMask({.pattern = CutoffPattern::Radial, .columns = 24, .rows = 40}));
}

TEST(CutoffMeshTest, AWhollyHiddenRectDrawsNothingAndAWhollyShownOneIsOneQuad) {
  CutoffMesh mesh;
  EXPECT_FALSE(buildWipe(mesh, *cutoff(2, 0.2f)));
  ASSERT_TRUE(buildWipe(mesh, *cutoff(-1, 0.2f)));
  EXPECT_EQ(mesh.vertices().size(), 4u);
  EXPECT_EQ(mesh.indices().size(), 6u);
  // Half way: a grid, with the cells wholly cut off left out.
  ASSERT_TRUE(buildWipe(mesh, *cutoff(0.5f, -0.1f)));
  EXPECT_EQ(mesh.vertices().size(), 25u * 41u);
  EXPECT_GT(mesh.indices().size(), 0u);
  EXPECT_LT(mesh.indices().size(), 24u * 40u * 6u);
}

class CutoffDrawTest : public ::testing::Test {
 protected:
  CutoffDrawTest() {
    auto* cam = w.world().createObject("Camera")->addComponent<Camera>();
    cam->backgroundColor = kBackground;
    cam->transform().setPosition({0, 0, -10});
  }
  OffscreenWorld w;
};

// Covering from the centre: the middle of the screen is covered, the corners still show the
// scene, in the software renderer as in any other.
TEST_F(CutoffDrawTest, AWipeHalfWayCoversTheMiddleOfTheScreen) {
  auto* canvas = w.world().createObject("Canvas")->addComponent<Canvas>();
  GameObject* go = w.world().createObject("Wipe", &canvas->transform());
  auto* rt = go->addComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* image = go->addComponent<CutoffImage>();
  image->color = Color::black();
  auto material = cutoff(0.5f, -0.1f);
  image->material = AssetRef<Material>(material, "wipe");
  w.frame();
  EXPECT_TRUE(near(w.pixel(270, 480), Color::black()));
  EXPECT_TRUE(near(w.pixel(5, 5), kBackground));
  EXPECT_TRUE(near(w.pixel(535, 955), kBackground));
  material->setFloat(CutoffMesh::kCutoff, 2);
  w.frame();
  EXPECT_TRUE(near(w.pixel(5, 5), Color::black())) << "wholly covered";
  material->setFloat(CutoffMesh::kSmoothing, 0.2f);
  w.frame();
  EXPECT_TRUE(near(w.pixel(270, 480), kBackground)) << "at rest";
}

// A floor that shows where its mask is below the threshold: more of it as the threshold grows.
TEST_F(CutoffDrawTest, AFloorShowsMoreOfItselfAsItsCutoffGrows) {
  auto* floor = w.world().createObject("Floor")->addComponent<CutoffSpriteRenderer>();
  floor->sprite = AssetRef<Sprite>(testing::squareSprite("#ff0000", 25), "floor");
  auto material = cutoff(0.3f, -0.05f);
  floor->material = AssetRef<Material>(material, "floor");
  w.frame();
  // 4 world units square around the centre, 96 pixels per unit.
  EXPECT_TRUE(near(w.pixel(270, 480), Color(1, 0, 0)));
  EXPECT_TRUE(near(w.pixel(270 + 170, 480), kBackground));
  material->setFloat(CutoffMesh::kCutoff, 1.1f);
  w.frame();
  EXPECT_TRUE(near(w.pixel(270 + 170, 480), Color(1, 0, 0)));
}

}  // namespace
}  // namespace engine
