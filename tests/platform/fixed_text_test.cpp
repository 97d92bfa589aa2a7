/*
 * Checks blank-padded fixed-length texts: assigning pads or cuts to the declared length,
 * comparisons treat the shorter text as blank-extended, and a CharArray resize pads or cuts each
 * element.
 */
#include "platform/fixed_text.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(FixedText, AssignPadsAndCuts) {
  Text<6> t("abc");
  EXPECT_EQ(t.view(), "abc   ");
  t = "abcdefgh";
  EXPECT_EQ(t.view(), "abcdef");
  // sub(2, 3) covers characters 2 through 3 ("bc"), so assigning "X" writes "X " into t itself.
  Chars c = t.sub(2, 3);
  c = "X";
  EXPECT_EQ(t.view(), "aX def");
}

TEST(FixedText, CompareExtendsWithBlanks) {
  EXPECT_TRUE(text_eq("abc", "abc   "));
  EXPECT_FALSE(text_eq("abc", "abcd"));
  EXPECT_LT(text_compare("ab", "abc"), 0);
  EXPECT_EQ(len_trim("   "), 0u);
  EXPECT_EQ(len_trim("a b  "), 3u);
  EXPECT_EQ(text_index("hello", "ll"), 3u);
}

TEST(FixedText, CharArrayKeepsContentOnResize) {
  CharArray a(4, 2);
  a(1) = "ab";
  a(2) = "cdefg";
  a.resize(6, 3);
  EXPECT_EQ(a.get(1), "ab    ");
  EXPECT_EQ(a.get(2), "cdef  ");
  EXPECT_EQ(a.get(3), "      ");
}

}  // namespace
}  // namespace kel
