#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/Definition.h"
#include "engine/content/EnumNames.h"
#include "engine/content/TextAsset.h"
#include "engine/math/Color.h"

namespace engine::samples {

enum class SampleItemKind { Seed, Tool, Crop };

// A definition asset of the sample content ("Samples/Items/Acorn").
class SampleItem : public Definition<SampleItem> {
 public:
  SampleItemKind type = SampleItemKind::Seed;
  int id = 0;      // set at run time
  int amount = 0;  // changed at run time, shared by every reference
  int value = 0;
  bool unlock = false;
  Color tint;
  AssetRef<TextAsset> note;

  template <class V>
  void fields(V& v) {
    v("type", type);
    v("id", id);
    v("amount", amount);
    v("value", value);
    v("unlock", unlock);
    v("tint", tint);
    v("note", note);
  }
};

}  // namespace engine::samples

ENGINE_ENUM_NAMES(engine::samples::SampleItemKind, "seed", "tool", "crop");
