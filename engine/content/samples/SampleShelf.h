#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/content/samples/SampleItem.h"
#include "engine/content/samples/SampleSpinner.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::samples {

enum class SampleShelfMode { Closed, Open, Sale };

// A plain record inside a component.
struct SampleStack {
  AssetRef<SampleItem> item;
  int count = 0;

  template <class V>
  void fields(V& v) {
    v("item", item);
    v("count", count);
  }
};

// A shelf of items: the sample of lists, arrays, records, enumerations and references.
class SampleShelf : public Component {
 public:
  std::string title;
  SampleShelfMode mode = SampleShelfMode::Closed;
  Vec2 size{1, 1};
  Color tint;
  std::vector<SampleStack> stacks;
  std::array<int, 3> slots{};
  std::vector<float> prices;
  std::vector<std::string> labels;
  std::shared_ptr<SampleItem> featured;
  Ref<GameObject> lid;
  Ref<SampleSpinner> spinner;

  template <class V>
  void fields(V& v) {
    v("title", title);
    v("mode", mode);
    v("size", size);
    v("tint", tint);
    v("stacks", stacks);
    v("slots", slots);
    v("prices", prices);
    v("labels", labels);
    v("featured", featured);
    v("lid", lid);
    v("spinner", spinner);
  }

  // Sum of value x count over the stacks.
  int worth() const;
  // Moves count units of the featured item into its shared definition's amount.
  void sell(int count);

 protected:
  void start() override;
};

}  // namespace engine::samples

ENGINE_ENUM_NAMES(engine::samples::SampleShelfMode, "Closed", "Open", "Sale");
