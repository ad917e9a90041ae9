/*
 * Compiles patterns with PCRE2 and turns match results into RegexMatch objects that own copies of
 * the matched text. compile() fills an Impl with the compiled code, the capture count and the
 * group names; match() and matchAll() send the subject through Impl::run() and hand the offsets to
 * Impl::build(), while replace() leaves the work to pcre2_substitute. Match state lives in a
 * MatchData made inside each call, so a search changes nothing in the Regex. A moved-from Regex
 * has no Impl: it matches nothing, and replace() returns the subject as it came.
 */
#include "engine/text/Regex.h"

// Must come before the include, because pcre2.h uses it to map its generic names to the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace engine {
namespace {

// An empty view may hold a null pointer, so PCRE2 is given the address of a static NUL byte
// instead; the length passed beside it is still 0.
PCRE2_SPTR bytesOf(std::string_view s) {
  static const char kEmpty = '\0';
  return reinterpret_cast<PCRE2_SPTR>(s.empty() ? &kEmpty : s.data());
}

struct MatchData {
  // Sized from the pattern, so the offset vector has a pair for each group. The allocation can
  // fail and leave data null, which run() and replace() test for.
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

std::vector<std::pair<std::string, size_t>> readNames(const pcre2_code* code) {
  uint32_t count = 0;
  uint32_t entrySize = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  std::vector<std::pair<std::string, size_t>> names;
  for (uint32_t i = 0; i < count; ++i) {
    // Each entry: the group number in two big-endian bytes, then the name, NUL-terminated.
    PCRE2_SPTR entry = table + static_cast<size_t>(i) * entrySize;
    // The bytes 0, 2, 'y', 0 give group 2 with the name "y".
    const size_t group = (static_cast<size_t>(entry[0]) << 8) | entry[1];
    names.emplace_back(reinterpret_cast<const char*>(entry + 2), group);
  }
  return names;
}

// Offset of the next character after the one at offset (UTF-8 continuation bytes skipped).
size_t nextCharacter(std::string_view subject, size_t offset) {
  // For the two bytes C3 A9 the offset goes from 0 to 1 and then past A9 to 2. At the end of the
  // subject it becomes size() + 1, which ends the loop in matchAll().
  ++offset;
  while (offset < subject.size() && (static_cast<unsigned char>(subject[offset]) & 0xC0) == 0x80) {
    ++offset;
  }
  return offset;
}

}  // namespace

struct Regex::Impl {
  std::string pattern;
  pcre2_code* code = nullptr;
  uint32_t captureCount = 0;
  std::vector<std::pair<std::string, size_t>> names;

  ~Impl() { pcre2_code_free(code); }

  int run(std::string_view subject, size_t start, uint32_t options, MatchData& md) const {
    if (md.data == nullptr) return PCRE2_ERROR_NOMEMORY;
    // The whole subject goes in with a start offset, not just its tail, so \b and lookbehind still
    // see the bytes before start.
    return pcre2_match(code, bytesOf(subject), subject.size(), start, options, md.data, nullptr);
  }

  RegexMatch build(std::string_view subject, const MatchData& md, int rc) const {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(md.data);
    std::vector<std::optional<RegexMatch::Group>> groups(captureCount + 1);
    // A positive rc is one more than the highest group that was set. For (a)|(b) on "a" it is 2,
    // so group 2 stays nullopt; on "b" it is 3, and the PCRE2_UNSET test below skips group 1.
    const size_t set = rc > 0 ? static_cast<size_t>(rc) : groups.size();
    for (size_t i = 0; i < groups.size() && i < set; ++i) {
      const PCRE2_SIZE begin = ovector[2 * i];
      const PCRE2_SIZE end = ovector[2 * i + 1];
      if (begin == PCRE2_UNSET || end == PCRE2_UNSET) continue;
      // \K inside a lookahead can put the end before the start.
      const size_t length = end > begin ? end - begin : 0;
      groups[i] = RegexMatch::Group{std::string(subject.substr(begin, length)), begin};
    }
    return RegexMatch(std::move(groups), names);
  }
};

Regex::Regex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Regex::Regex(Regex&& other) noexcept = default;
Regex& Regex::operator=(Regex&& other) noexcept = default;
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Regex::~Regex() = default;

std::optional<Regex> Regex::compile(std::string_view pattern, bool ignoreCase) {
  uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (ignoreCase) options |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code =
      pcre2_compile(bytesOf(pattern), pattern.size(), options, &errorCode, &errorOffset, nullptr);
  if (code == nullptr) return std::nullopt;
  auto impl = std::make_unique<Impl>();
  impl->pattern = std::string(pattern);
  impl->code = code;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &impl->captureCount);
  impl->names = readNames(code);
  return Regex(std::move(impl));
}

const std::string& Regex::pattern() const {
  static const std::string kNone;
  return impl_ ? impl_->pattern : kNone;
}

bool Regex::isMatch(std::string_view subject) const { return match(subject).has_value(); }

std::optional<RegexMatch> Regex::match(std::string_view subject, size_t start) const {
  if (!impl_ || start > subject.size()) return std::nullopt;
  MatchData md(impl_->code);
  const int rc = impl_->run(subject, start, 0, md);
  // Negative covers both "no match" and matching errors, so the caller cannot tell them apart.
  if (rc < 0) return std::nullopt;
  return impl_->build(subject, md, rc);
}

std::vector<RegexMatch> Regex::matchAll(std::string_view subject) const {
  std::vector<RegexMatch> matches;
  if (!impl_) return matches;
  MatchData md(impl_->code);
  size_t offset = 0;
  uint32_t options = 0;
  // The bound is inclusive so that an empty match at the very end is found: a* on "ba" gives "" at
  // 0, "a" at 1 and "" at 2.
  while (offset <= subject.size()) {
    const int rc = impl_->run(subject, offset, options, md);
    if (rc == PCRE2_ERROR_NOMATCH && options != 0) {
      // The empty match at offset was the only one there: move one character on.
      offset = nextCharacter(subject, offset);
      options = 0;
      continue;
    }
    if (rc < 0) break;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(md.data);
    if (ovector[1] < ovector[0]) break;
    matches.push_back(impl_->build(subject, md, rc));
    // After an empty match, look for a non-empty one at the same place first.
    options = ovector[0] == ovector[1] ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    offset = ovector[1];
  }
  return matches;
}

std::string Regex::replace(std::string_view subject, std::string_view replacement) const {
  if (!impl_) return std::string(subject);
  MatchData md(impl_->code);
  if (md.data == nullptr) return std::string(subject);
  const uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH |
                           PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_UNKNOWN_UNSET;
  std::string out(subject.size() + replacement.size() + 64, '\0');
  // The first try uses a guessed size. When it is too small, PCRE2 still works out the size
  // needed, so one more try is enough.
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = out.size();
    const int rc = pcre2_substitute(impl_->code, bytesOf(subject), subject.size(), 0, options,
                                    md.data, nullptr, bytesOf(replacement), replacement.size(),
                                    reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (rc >= 0) {
      // On success length leaves out the terminating NUL, though the buffer had to have room for
      // it.
      out.resize(length);
      return out;
    }
    if (rc != PCRE2_ERROR_NOMEMORY) break;
    out.assign(length, '\0');  // length now holds the size needed
  }
  return std::string(subject);
}

}  // namespace engine
