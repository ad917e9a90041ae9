/*
 * Checks the Regex wrapper on UTF-8 text: Unicode classes, case folding, groups, repeated
 * matching, replacement, and bad patterns or subjects. Positions are byte offsets, so letters such
 * as "ñ" count as two. Most tests compile through compiled(), which reports a pattern that should
 * have been accepted; the test of bad patterns calls Regex::compile itself.
 */
#include <gtest/gtest.h>

#include "engine/text/Regex.h"

namespace engine {
namespace {

Regex compiled(std::string_view pattern, bool ignoreCase = false) {
  auto regex = Regex::compile(pattern, ignoreCase);
  EXPECT_TRUE(regex.has_value()) << pattern;
  return std::move(*regex);
}

struct ClassCase {
  std::string pattern;
  std::string subject;
  std::string expected;  // text of the first match; "<none>" when there is none
};

TEST(RegexTest, ClassesFollowUnicodeProperties) {
  const std::vector<ClassCase> cases = {
      {"^\\w+$", "Mañana", "Mañana"},
      {"^\\w+$", "Straße_Жук", "Straße_Жук"},
      {"\\w+", "¡¿日本語?!", "日本語"},
      {"\\d+", "no ٣٤ here", "٣٤"},  // Arabic-Indic digits
      {"\\p{Lu}+", "abcÉЖZdef", "ÉЖZ"},
      {"^\\p{Lu}+$", "éa", "<none>"},
      {"\\p{L}+", "12 ñandú 34", "ñandú"},
      {"country(\\p{Lu}*)", "#setupcomplete?countryÑU&languagees", "countryÑU"},
      {"\\bgrün\\b", "das grüne grün", "grün"},
      {"[[:alpha:]]+", "42çava", "çava"},
  };
  for (const auto& c : cases) {
    // The Regex is a temporary that is gone after this statement, so the match must remain usable
    // without it.
    const auto match = compiled(c.pattern).match(c.subject);
    EXPECT_EQ(match ? match->text() : "<none>", c.expected) << c.pattern << " on " << c.subject;
  }
}

TEST(RegexTest, IgnoreCaseFoldsNonAsciiLetters) {
  EXPECT_TRUE(compiled("^école ÑANDÚ$", true).isMatch("ÉCOLE ñandú"));
  EXPECT_FALSE(compiled("^école$").isMatch("ÉCOLE"));
}

TEST(RegexTest, GroupsByIndexAndNameWithBytePositions) {
  // In "größe=;" no digits follow the equals sign, so the second group stays unset while the third
  // still matches.
  const auto regex = compiled("(?<key>\\w+)=(?<value>\\d+)?(;)?");
  const auto match = regex.match("ñ: größe=;x=42");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->text(), "größe=;");
  EXPECT_EQ(match->position(), 4u);  // "ñ: " is four bytes
  // This counts groups, not bytes: the whole match plus three groups.
  EXPECT_EQ(match->size(), 4u);
  EXPECT_EQ(match->group("key"), "größe");
  EXPECT_EQ(match->group(1), "größe");
  EXPECT_EQ(match->groupPosition(1), 4u);
  // group() gives the same empty text for an unset group as for an empty one; matched() tells them
  // apart.
  EXPECT_FALSE(match->matched("value"));
  EXPECT_EQ(match->group("value"), "");
  EXPECT_EQ(match->groupPosition(2), std::nullopt);
  EXPECT_TRUE(match->matched(3));
  EXPECT_EQ(match->group(3), ";");
  EXPECT_EQ(match->group(9), "");
  EXPECT_EQ(match->group("nosuch"), "");

  const auto next = regex.match("ñ: größe=;x=42", match->end());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->group("key"), "x");
  EXPECT_EQ(next->group("value"), "42");
  // The first match starts at 4 and is nine bytes long, as "ö" and "ß" take two each, so the
  // search resumes at 13.
  EXPECT_EQ(next->position(), 13u);
  // Starting beyond the end of a three-byte subject gives no match rather than an error.
  EXPECT_FALSE(regex.match("x=1", 4));
}

TEST(RegexTest, GreedyPrefixRunsToTheLastSeparator) {
  // The ".+" first takes the whole text, then backs up to the last "://", so the earlier one ends
  // up inside the match.
  const auto match = compiled(".+://").match("app://lx-magiclogin/http://x#");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->text(), "app://lx-magiclogin/http://");
}

TEST(RegexTest, MatchAllFindsNonOverlappingMatchesAndStepsOverEmptyOnes) {
  std::vector<std::string> texts;
  std::vector<size_t> positions;
  for (const auto& m : compiled("\\d+").matchAll("a1b22ç333")) {
    texts.push_back(m.text());
    positions.push_back(m.position());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "22", "333"}));
  // "ç" fills bytes 5 and 6, which puts "333" at 7.
  EXPECT_EQ(positions, (std::vector<size_t>{1, 3, 7}));

  // Empty matches advance by whole characters, never splitting "é".
  positions.clear();
  for (const auto& m : compiled("x*").matchAll("éxa")) positions.push_back(m.position());
  // An empty match at 0, then "x" at 2, then empty matches before "a" at 3 and at the end at 4.
  // Position 1 would lie inside "é".
  EXPECT_EQ(positions, (std::vector<size_t>{0, 2, 3, 4}));
  EXPECT_TRUE(compiled("z").matchAll("abc").empty());
}

TEST(RegexTest, ReplaceInsertsGroupsByNumberAndName) {
  struct Case {
    std::string pattern, subject, replacement, expected;
  };
  // "$$" stands for a literal dollar sign, so "$$${1}.00" turns 5 into "$5.00". The empty pattern
  // matches before "a", before "b" and at the end, hence three dashes in "-a-b-".
  const std::vector<Case> cases = {
      {"(\\w+)@(\\w+)", "ana@host, bo@net", "$2:$1", "host:ana, net:bo"},
      {"(?<n>\\p{Lu})", "aÉbZ", "[${n}]", "a[É]b[Z]"},
      {"(\\d+)", "cost 5", "$$${1}.00", "cost $5.00"},
      {"a(b)?", "ac ab", "<$1>", "<>c <b>"},  // unset group is empty
      {"a", "banana", "${7}", "bnn"},         // unknown group is empty
      {"\\{\\{(\\w+)\\}\\}", "{{x}} and {{y}}", "<$1>", "<x> and <y>"},
      {"q", "none here", "Q", "none here"},
      {"", "ab", "-", "-a-b-"},
      {"(x)", "x", "${", "x"},  // invalid replacement: unchanged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compiled(c.pattern).replace(c.subject, c.replacement), c.expected) << c.pattern;
  }
  // Output longer than any first guess at its size.
  EXPECT_EQ(compiled("a").replace(std::string(100, 'a'), std::string(50, 'b')),
            std::string(5000, 'b'));
}

TEST(RegexTest, BadPatternsAreRefused) {
  // Refusal covers more than broken syntax: reversed bounds, an unknown property, a group name
  // used twice and a pattern that is not UTF-8.
  for (const std::string pattern :
       {"(", "[a-", "a{2,1}", "\\p{NoSuchClass}", "(?<dup>a)(?<dup>b)", "*a", "\xff"}) {
    EXPECT_FALSE(Regex::compile(pattern)) << pattern;
  }
}

TEST(RegexTest, InvalidUtf8InSubjectIsSkippedNotFatal) {
  const auto regex = compiled("\\w+");
  // Six bytes: two invalid ones, "abc", and the first half of a two-byte character. The literal is
  // split because "\xfe" followed directly by "abc" would be read as one longer hex escape.
  const auto match =
      regex.match(std::string("\xff\xfe"
                              "abc\xc3",
                              6));
  ASSERT_TRUE(match);
  EXPECT_EQ(match->text(), "abc");
  EXPECT_EQ(match->position(), 2u);
  // The dot stands for a whole character, and a lone 0xFF byte is not one.
  EXPECT_FALSE(compiled("^.$").isMatch("\xff"));
}

TEST(RegexTest, MovedRegexKeepsWorkingAndPatternIsKept) {
  auto first = compiled("b+");
  Regex second = std::move(first);
  EXPECT_EQ(second.pattern(), "b+");
  EXPECT_EQ(second.match("abbbc")->text(), "bbb");
  auto third = compiled("z");
  // Assignment must also replace the pattern that third already held, so it now matches "b"
  // instead of "z".
  third = std::move(second);
  EXPECT_TRUE(third.isMatch("b"));
}

}  // namespace
}  // namespace engine
