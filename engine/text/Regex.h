#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/RegexMatch.h"

namespace engine {

// A compiled regular expression over UTF-8 text (PCRE2 syntax). Character classes are Unicode
// aware: \w, \d, \s, \b and [[:alpha:]] follow Unicode properties, and \p{Lu}, \p{L} etc. work.
// Subjects with invalid UTF-8 never fail: invalid bytes simply match nothing.
class Regex {
 public:
  // nullopt when the pattern is invalid (syntax or UTF-8).
  static std::optional<Regex> compile(std::string_view pattern, bool ignoreCase = false);

  Regex(Regex&& other) noexcept;
  Regex& operator=(Regex&& other) noexcept;
  ~Regex();

  const std::string& pattern() const;

  bool isMatch(std::string_view subject) const;
  // First match that starts at or after the byte offset start.
  std::optional<RegexMatch> match(std::string_view subject, size_t start = 0) const;
  // Every non-overlapping match from left to right; an empty match advances by one character.
  std::vector<RegexMatch> matchAll(std::string_view subject) const;
  // Replaces every match. In the replacement, $1, ${1} and ${name} insert groups (empty when
  // unset or unknown) and $$ inserts "$". An invalid replacement leaves the subject unchanged.
  std::string replace(std::string_view subject, std::string_view replacement) const;

 private:
  struct Impl;
  explicit Regex(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
