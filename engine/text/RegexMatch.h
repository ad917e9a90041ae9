#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One match of a Regex: the whole matched text (group 0) and every capture group, by index and
// by name. Positions are byte offsets into the subject.
class RegexMatch {
 public:
  struct Group {
    std::string text;
    size_t position = 0;
  };

  // groups[0] is the whole match; a group that did not take part is nullopt.
  RegexMatch(std::vector<std::optional<Group>> groups,
             std::vector<std::pair<std::string, size_t>> names);

  const std::string& text() const;
  size_t position() const;
  size_t length() const { return text().size(); }
  size_t end() const { return position() + length(); }

  // Number of groups including the whole match.
  size_t size() const { return groups_.size(); }
  bool matched(size_t index) const;
  bool matched(std::string_view name) const;
  // Text of a group; empty when it did not take part or does not exist.
  const std::string& group(size_t index) const;
  const std::string& group(std::string_view name) const;
  std::optional<size_t> groupPosition(size_t index) const;

 private:
  std::optional<size_t> indexOf(std::string_view name) const;

  std::vector<std::optional<Group>> groups_;
  std::vector<std::pair<std::string, size_t>> names_;
};

}  // namespace engine
