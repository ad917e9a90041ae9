/*
 * Turns a template into finished text by copying the plain parts and replacing the tags with
 * variables, images or other components. Render loads the resource and hands it to RenderText,
 * which resets the shared state and starts Fill; tags go through Inner or Ternary, and a component
 * leads back into Fill. A failure travels up as false, and the partial output is then dropped.
 * Since stack_ and error_ belong to the object, a lookup or loader must not start another
 * rendering on the same object.
 */
#include "sdk/screens/TemplateRenderer.h"

#include <algorithm>

#include "engine/text/Regex.h"

namespace ludex {
namespace {

// The tag patterns, anchored where the scan stands.
const engine::Regex& anchored(const char* pattern) {
  static const engine::Regex value =
      *engine::Regex::compile(std::string("\\G") + TemplateRenderer::VALUE_PATTERN);
  static const engine::Regex ternary =
      *engine::Regex::compile(std::string("\\G") + TemplateRenderer::TERNARY_PATTERN);
  // Compares the pointers, not the characters, so callers have to pass the class's own constants.
  return pattern == TemplateRenderer::VALUE_PATTERN ? value : ternary;
}

std::string textOf(const TemplateValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return std::to_string(std::get<int>(value));
}

}  // namespace

TemplateRenderer::TemplateRenderer(Lookup lookup, Loader loader)
    : lookup_(std::move(lookup)), loader_(std::move(loader)) {}

std::optional<std::string> TemplateRenderer::Render(const std::string& path, std::string& error) {
  // An unset loader counts as a missing resource, because calling an empty std::function would
  // throw. The shared pointer keeps the text alive while RenderText works on a view of it.
  const auto text = loader_ ? loader_(path) : nullptr;
  if (!text) {
    error = "missing template " + path;
    return std::nullopt;
  }
  return RenderText(*text, error);
}

std::optional<std::string> TemplateRenderer::RenderText(std::string_view text, std::string& error) {
  // error_ has to be emptied for each run, since Fail keeps the first message and an old one would
  // hide the new reason.
  stack_.clear();
  error_.clear();
  std::string out;
  if (!Fill(text, out)) {
    error = error_;
    return std::nullopt;
  }
  return out;
}

bool TemplateRenderer::Fail(std::string message) {
  // The first reason wins. Returning false lets callers report and leave in one statement.
  if (error_.empty()) error_ = std::move(message);
  return false;
}

bool TemplateRenderer::Fill(std::string_view text, std::string& out) {
  const engine::Regex& ternary = anchored(TERNARY_PATTERN);
  const engine::Regex& value = anchored(VALUE_PATTERN);
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find("{{", at);
    if (open == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    // For "{{coins?A:B}}" the groups are "coins?", "A" and "B"; the question mark is part of the
    // first group, so it is cut off before the lookup.
    if (auto m = ternary.match(text, open); m && m->position() == open) {
      std::string name = m->group(1);
      if (!name.empty() && name.back() == '?') name.pop_back();
      if (!Ternary(name, m->group(2), m->group(3), m->text(), out)) return false;
      at = m->end();
    } else if (auto v = value.match(text, open); v && v->position() == open) {
      if (!Inner(v->group(1), out)) return false;
      at = v->end();
    } else {
      // Only one brace is passed over, so a tag that starts at the next one is still found: with
      // coins at 5, "{{{coins}}" becomes "{5".
      out.push_back('{');
      at = open + 1;
    }
  }
  if (at < text.size()) out.append(text.substr(at));
  return true;
}

bool TemplateRenderer::Ternary(std::string_view name, std::string_view whenSet,
                               std::string_view whenNot, std::string_view tag, std::string& out) {
  const auto variable = lookup_(name);
  if (!variable) return Fail("unknown template variable " + std::string(name));
  // A text counts as set when it isn't empty, so even the text "false" picks the first branch.
  bool set = false;
  if (const auto* s = std::get_if<std::string>(&*variable)) {
    set = !s->empty();
  } else if (const auto* b = std::get_if<bool>(&*variable)) {
    set = *b;
  } else {
    out.append(tag);  // a conditional on a number stays as it is
    return true;
  }
  const std::string_view branch = set ? whenSet : whenNot;
  return branch.empty() || Inner(branch, out);
}

// The first character picks the kind of insert. Images are appended as loaded, without Fill, so
// braces inside them stay untouched.
bool TemplateRenderer::Inner(std::string_view inner, std::string& out) {
  if (inner.empty()) return true;
  if (inner.front() == '@') return Component(std::string(inner.substr(1)), out);
  if (inner.front() == '%') {
    const auto image = loader_ ? loader_(IMAGES + std::string(inner.substr(1))) : nullptr;
    if (!image) return Fail("missing template image " + std::string(inner.substr(1)));
    out.append(*image);
    return true;
  }
  const auto variable = lookup_(inner);
  if (!variable) return Fail("unknown template variable " + std::string(inner));
  out.append(textOf(*variable));
  return true;
}

bool TemplateRenderer::Component(const std::string& name, std::string& out) {
  // stack_ holds only the components still open, so one component may appear twice side by side,
  // while a chain such as a, b, a fails.
  if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
    return Fail("template component " + name + " includes itself");
  }
  if (stack_.size() >= kMaxDepth) return Fail("template components nested too deep at " + name);
  const auto text = loader_ ? loader_(COMPONENTS + name) : nullptr;
  if (!text) return Fail("missing template component " + name);
  // The name must be on the stack before Fill runs, or a nested use of it would go unnoticed. It
  // is popped on failure too.
  stack_.push_back(name);
  const bool ok = Fill(*text, out);
  stack_.pop_back();
  return ok;
}

}  // namespace ludex
