#pragma once

#include <string>

namespace pondaro {

// An authored name-and-text pair of a popup.
struct TextDisplay {
  std::string name;
  std::string text;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("text", text);
  }
};

}  // namespace pondaro
