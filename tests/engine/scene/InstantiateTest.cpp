/*
 * Checks how object trees are copied and how transforms place, reparent and order their objects.
 * The copy tests build a prototype, instantiate it and compare the result with the source, above
 * all where references point. The transform tests set local or world values on a small tree and
 * read back the other kind, with numbers simple enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

using engine::GameObject;
using scene_test::Recorder;

TEST(InstantiateTest, CopiesFieldsAndRetargetsReferencesInsideTheCopy) {
  testing_support::TestWorld tw;
  engine::World& world = tw.world();
  GameObject* outside = world.createObject("Outside");
  GameObject* proto = world.createObject("Crop");
  proto->setTag("Plot");
  proto->setLayer(3);
  proto->transform().setLocalPosition({1, 2, 0});
  GameObject* pile = world.createObject("Pile", &proto->transform());
  auto* r = proto->addComponent<Recorder>();
  // This link points inside the tree being copied, while the one on the pile points outside it;
  // the two must be treated differently by the copy.
  r->link = pile;
  r->value = 7;
  auto* r2 = pile->addComponent<Recorder>();
  r2->link = outside;
  r2->setEnabled(false);

  GameObject* copy = world.instantiate(*proto);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Crop(Clone)");
  EXPECT_EQ(copy->tag(), "Plot");
  EXPECT_EQ(copy->layer(), 3);
  EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(1, 2, 0));
  GameObject* copyPile = &copy->transform().find("Pile")->gameObject();
  // The child must be a new object, or the link checks below would prove nothing.
  ASSERT_NE(copyPile, pile);
  auto* cr = copy->getComponent<Recorder>();
  EXPECT_EQ(cr->value, 7);
  EXPECT_EQ(cr->link.get(), copyPile) << "inside reference follows the copy";
  auto* cr2 = copyPile->getComponent<Recorder>();
  EXPECT_EQ(cr2->link.get(), outside) << "outside reference stays";
  EXPECT_FALSE(cr2->enabled()) << "enabled flag is copied";
}

TEST(InstantiateTest, PlacesTheCopyUnderAParentAtAWorldPosition) {
  testing_support::TestWorld tw;
  engine::World& world = tw.world();
  GameObject* parent = world.createObject("Parent");
  parent->transform().setPosition({10, 0, 0});
  GameObject* proto = world.createObject("Drop");
  proto->transform().setPosition({1, 1, 0});
  // With only a parent given, the prototype's local (1, 1, 0) is kept, and the parent at x = 10
  // moves it to (11, 1, 0).
  GameObject* local = world.instantiate(*proto, &parent->transform());
  EXPECT_EQ(local->transform().position(), engine::Vec3(11, 1, 0)) << "keeps local placement";
  // A given position counts in world space even under a parent, so the local x becomes 3 - 10 =
  // -7.
  GameObject* placed = world.instantiate(*proto, engine::Vec3(3, 4, 0), 0, &parent->transform());
  EXPECT_EQ(placed->transform().position(), engine::Vec3(3, 4, 0));
  EXPECT_EQ(placed->transform().localPosition(), engine::Vec3(-7, 4, 0));
}

TEST(TransformTest, WorldPlacementThroughRotatedAndScaledParents) {
  testing_support::TestWorld tw;
  engine::World& world = tw.world();
  GameObject* p = world.createObject("P");
  p->transform().setPosition({5, 0, 0});
  p->transform().setLocalAngle(90);
  p->transform().setLocalScale({2, 2, 1});
  GameObject* c = world.createObject("C", &p->transform());
  c->transform().setLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns by 90
  // degrees to (0, 2, 0), and with the parent's (5, 0, 0) lands on (5, 2, 0).
  const engine::Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 5, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(c->transform().angle(), 90, 1e-4);
  const engine::Vec3 back = p->transform().inverseTransformPoint(w);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
  // The way back: (5, 4, 0) less the parent's position is (0, 4, 0), turned back (4, 0, 0), and
  // halved by the scale (2, 0, 0).
  c->transform().setPosition({5, 4, 0});
  EXPECT_NEAR(c->transform().localPosition().x, 2, 1e-5);
}

TEST(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
  testing_support::TestWorld tw;
  engine::World& world = tw.world();
  GameObject* a = world.createObject("A");
  a->transform().setPosition({10, 10, 0});
  GameObject* b = world.createObject("B");
  b->transform().setPosition({1, 2, 0});
  // True keeps the world placement, so the local one becomes (1 - 10, 2 - 10, 0).
  b->transform().setParent(&a->transform(), true);
  EXPECT_EQ(b->transform().position(), engine::Vec3(1, 2, 0));
  EXPECT_EQ(b->transform().localPosition(), engine::Vec3(-9, -8, 0));
  // False keeps the local placement, which without a parent is also the world placement.
  b->transform().setParent(nullptr, false);
  EXPECT_EQ(b->transform().position(), engine::Vec3(-9, -8, 0));
  // A cycle is refused.
  b->transform().setParent(&a->transform());
  // b already hangs below a, so this would close a loop; a stays a root.
  a->transform().setParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  testing_support::TestWorld tw;
  engine::World& world = tw.world();
  scene_test::Recorder::journal().clear();
  GameObject* off = world.createObject("Off", nullptr, false);
  GameObject* b = world.createObject("B");
  b->addComponent<Recorder>();
  // b was active until now, so the move itself must run the disable hook, as switching it off
  // would.
  b->transform().setParent(&off->transform());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(scene_test::Recorder::journal().back(), "B.disable");
}

TEST(TransformTest, SiblingOrder) {
  testing_support::TestWorld tw;
  engine::World& world = tw.world();
  GameObject* p = world.createObject("P");
  for (const char* n : {"a", "b", "c"}) world.createObject(n, &p->transform());
  // Moving the third child to the front turns "abc" into "cab", which leaves b at index 2.
  p->transform().child(2)->setAsFirstSibling();
  std::string order;
  for (auto* t : p->transform().children()) order += t->gameObject().name();
  EXPECT_EQ(order, "cab");
  EXPECT_EQ(p->transform().find("b")->siblingIndex(), 2);
}
