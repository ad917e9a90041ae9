/*
 * Lays out, draws and hit-tests an interface tree by recursive walks over the Transform hierarchy
 * that skip inactive children with all below them. Drawing and hit-testing read the rectangles
 * that layout() last computed, so it has to run first after a change of screen size. Opacity, clip
 * and pointer blocking travel down the recursion by value and so never leak between siblings.
 * Enabled canvases register with their world, and canvases() sorts that list into drawing order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/WorldList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, "Canvas") {}

namespace {

// Each enabling takes a higher number, so a canvas that is disabled and enabled again draws after
// the others of equal sortingOrder.
uint64_t nextEnableSequence() {
  static uint64_t next = 1;
  return next++;
}

// Works top-down because a child is placed against its parent's finished rectangle. An object
// without a RectTransform passes parentRect on unchanged.
void layoutTree(GameObject& go, const Rect& parentRect) {
  if (!go.activeSelf()) return;
  Rect own = parentRect;
  if (auto* rt = go.getComponent<RectTransform>()) {
    if (const auto* safe = go.getComponent<SafeArea>(); safe != nullptr && safe->enabled())
      safe->apply(*rt);
    rt->layout(parentRect);
    if (auto* group = go.getComponent<LayoutGroup>(); group != nullptr && group->enabled()) {
      group->arrange(*rt);
      rt->layout(parentRect);  // its own size may follow its content
    }
    own = rt->rect();
  }
  for (Transform* child : go.transform().children()) layoutTree(child->gameObject(), own);
}

struct DrawState {
  float alpha = 1;
  bool clipped = false;
  Rect clip;
};

void collectTree(GameObject& go, RenderQueue& queue, DrawState state, float scale) {
  if (!go.activeSelf()) return;
  if (const auto* g = go.getComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
    // Groups of 0.5 inside 0.5 draw at 0.25; if the inner one ignores its parents, it draws at
    // 0.5.
    state.alpha = g->ignoreParentGroups ? g->alpha : state.alpha * g->alpha;
  }
  if (const auto* mask = go.getComponent<RectMask>(); mask != nullptr && mask->enabled()) {
    if (const auto* rt = go.getComponent<RectTransform>()) {
      const Rect r = rt->screenRect();
      // Nested masks can only narrow the clip, never widen it.
      state.clip = state.clipped ? state.clip.intersection(r) : r;
      state.clipped = true;
    }
  }
  // The queue keeps its clip from one object to the next, so it is set or cleared for each;
  // otherwise a masked sibling's clip would still apply here.
  if (state.clipped) {
    queue.setClip(state.clip);
  } else {
    queue.clearClip();
  }
  for (Graphic* g : go.getComponents<Graphic>()) {
    // Zero opacity skips only this object's drawing. The children are still walked, as a group
    // among them may ignore its parents.
    if (!g->enabled() || state.alpha <= 0) continue;
    UiDrawContext context{queue, state.alpha, scale};
    g->draw(context);
  }
  for (Transform* child : go.transform().children())
    collectTree(child->gameObject(), queue, state, scale);
}

// Topmost first: children in reverse order before the element itself.
bool raycastTree(const GameObject& go, Vec2 point, bool blocks, std::vector<Graphic*>& hits,
                 bool all) {
  if (!go.activeSelf()) return false;
  if (const auto* g = go.getComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
    blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
  }
  // A group below may ignore this one, so a subtree that lets the pointer through is still walked.
  if (const auto* mask = go.getComponent<RectMask>(); mask != nullptr && mask->enabled()) {
    const auto* rt = go.getComponent<RectTransform>();
    // A miss rules out the whole subtree, including children that reach outside the mask.
    if (rt != nullptr && !rt->containsScreenPoint(point)) return false;
  }
  const auto& children = go.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // With all, the walk goes on after a hit and the results are found in hits alone; the returned
    // value matters only for stopping early.
    if (raycastTree((*it)->gameObject(), point, blocks, hits, all) && !all) return true;
  }
  if (!blocks) return false;
  bool hit = false;
  for (Graphic* g : go.getComponents<Graphic>()) {
    if (!g->enabled() || !g->raycastTarget) continue;
    const RectTransform* rt = g->rectTransform();
    if (rt != nullptr && rt->containsScreenPoint(point)) {
      hits.push_back(g);
      hit = true;
      if (!all) return true;
    }
  }
  return hit;
}

}  // namespace

// Blending logarithms lets doubling and halving cancel out. For a 1080 by 1920 reference, a 2160
// by 960 screen has ratios 2 and 0.5, so the logarithms 1 and -1 blend at 0.5 to 0 and the scale
// is 1; a plain average would give 1.25. A reference side of zero or less turns scaling off.
float Canvas::scaleFactor() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(w / referenceResolution.x),
              logH = std::log2(h / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::layout() {
  // The canvas maps its units to screen pixels; every element's world position is then in pixels.
  Transform& t = transform();
  const float s = scaleFactor();
  if (t.position() != Vec3::zero()) t.setPosition(Vec3::zero());
  if (t.angle() != 0) t.setAngle(0);
  if (t.localScale() != Vec3(s, s, 1)) t.setLocalScale({s, s, 1});
  const Vec2 sz = size();
  const Rect root(0, 0, sz.x, sz.y);
  // Overwrites any authored anchors, pivot, size and position on every layout, keeping the root at
  // the origin and as large as the screen.
  if (auto* rt = gameObject().getComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = sz;
    rt->anchoredPosition = {0, 0};
    rt->layout(root);
  }
  for (Transform* child : t.children()) layoutTree(child->gameObject(), root);
}

void Canvas::collect(RenderQueue& queue) {
  collectTree(gameObject(), queue, DrawState{}, scaleFactor());
  // The last object visited may have left its clip set, which would otherwise carry over to
  // whatever is submitted next.
  queue.clearClip();
}

void Canvas::raycast(Vec2 screen, std::vector<Graphic*>& hits, bool all) const {
  raycastTree(gameObject(), screen, true, hits, all);
}

// Works from the pointer alone, without asking for world(), so that no list is left with a
// dangling entry.
Canvas::~Canvas() { WorldList<Canvas>::removeEverywhere(this); }

void Canvas::onEnable() {
  enableSequence_ = nextEnableSequence();
  WorldList<Canvas>::add(world(), this);
}

void Canvas::onDisable() { WorldList<Canvas>::remove(world(), this); }

// Sorts a copy, leaving the registered list in its own order. The caller does not own the
// canvases.
std::vector<Canvas*> Canvas::canvases(const World& world) {
  std::vector<Canvas*> out = WorldList<Canvas>::of(world);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSequence_ < b->enableSequence_;
  });
  return out;
}

}  // namespace engine
