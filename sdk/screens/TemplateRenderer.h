#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ludex {

// The value of a template variable: a text, a bool or a whole number.
using TemplateValue = std::variant<std::string, bool, int>;

// Fills the offline page's templates in one pass: text that a tag inserts is never scanned
// again, and a component that includes itself, directly or not, stops the rendering.
//   {{name}}, {{@component}}, {{%image}}, {{name?A:B}} with A and B each a name, "@" + a
//   component or "%" + an image.
class TemplateRenderer {
 public:
  // The value of a variable; nullopt for a name that no variable has.
  using Lookup = std::function<std::optional<TemplateValue>(std::string_view name)>;
  // The text of a resource; null when missing.
  using Loader = std::function<std::shared_ptr<const std::string>(const std::string& path)>;

  static constexpr const char* VALUE_PATTERN = R"(\{\{([@%]?[a-zA-Z_][a-zA-Z0-9_]*)\}\})";
  static constexpr const char* TERNARY_PATTERN =
      R"(\{\{([a-zA-Z_][a-zA-Z0-9_]*\??)([@%]?[^:}]*):([^}]*)\}\})";
  static constexpr const char* COMPONENTS = "Ludex/Web/Components/";
  static constexpr const char* IMAGES = "Ludex/Web/Images/";
  static constexpr size_t kMaxDepth = 16;

  TemplateRenderer(Lookup lookup, Loader loader);

  // The rendered resource, or nullopt with the reason in `error`.
  std::optional<std::string> Render(const std::string& path, std::string& error);
  // Renders a template text given in full.
  std::optional<std::string> RenderText(std::string_view text, std::string& error);

 private:
  bool Fill(std::string_view text, std::string& out);
  bool Component(const std::string& name, std::string& out);
  bool Inner(std::string_view inner, std::string& out);
  bool Ternary(std::string_view name, std::string_view whenSet, std::string_view whenNot,
               std::string_view tag, std::string& out);
  bool Fail(std::string message);

  Lookup lookup_;
  Loader loader_;
  std::vector<std::string> stack_;  // components being rendered
  std::string error_;
};

}  // namespace ludex
