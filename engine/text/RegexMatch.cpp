/*
 * Answers lookups on one finished match by group number or by name. A name is first turned into a
 * number by indexOf() and then passes the same checks, so unknown names, numbers past the end and
 * groups that took no part all read as unmatched, with empty text.
 */
#include "engine/text/RegexMatch.h"

namespace engine {
namespace {
// group() returns a reference, so the empty result has to be an object that outlives the call.
const std::string kEmpty;
}

RegexMatch::RegexMatch(std::vector<std::optional<Group>> groups,
                       std::vector<std::pair<std::string, size_t>> names)
    : groups_(std::move(groups)), names_(std::move(names)) {
  // Keeps size() at 1 or more, with group 0 present.
  if (groups_.empty()) groups_.emplace_back(Group{});
}

const std::string& RegexMatch::text() const { return group(0); }

size_t RegexMatch::position() const { return groupPosition(0).value_or(0); }

bool RegexMatch::matched(size_t index) const {
  return index < groups_.size() && groups_[index].has_value();
}

bool RegexMatch::matched(std::string_view name) const {
  const auto index = indexOf(name);
  return index && matched(*index);
}

const std::string& RegexMatch::group(size_t index) const {
  return matched(index) ? groups_[index]->text : kEmpty;
}

const std::string& RegexMatch::group(std::string_view name) const {
  const auto index = indexOf(name);
  return index ? group(*index) : kEmpty;
}

std::optional<size_t> RegexMatch::groupPosition(size_t index) const {
  if (!matched(index)) return std::nullopt;
  return groups_[index]->position;
}

std::optional<size_t> RegexMatch::indexOf(std::string_view name) const {
  // Duplicate names (allowed with (?J)) resolve to the first group of that name that took part.
  std::optional<size_t> first;
  for (const auto& [groupName, index] : names_) {
    if (groupName != name) continue;
    if (matched(index)) return index;
    // Kept in case no group of that name took part.
    if (!first) first = index;
  }
  return first;
}

}  // namespace engine
