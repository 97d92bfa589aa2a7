// Run-time format texts and number editing.
//
// The interpreter takes format texts such as "(1X,4(1PG15.8E2,A))" and a list
// of items. Descriptors: A, Aw, Iw, Iw.m, Fw.d, Ew.d, Ew.dEe, Gw.d, Gw.dEe,
// kP, nX, quoted literals (a doubled quote stands for one), "/", ":", repeat
// counts and groups (nested up to 8 deep), with the usual reversion to the
// last group when items remain at the end of the format. Writing stops at the
// first data descriptor left without an item; a format without data
// descriptors writes its text once and leaves any items unused. Gw.d takes
// integers (as Iw) and texts (as Aw) too; any other mismatch of item and
// descriptor is kFormatError. Output longer than an internal record is
// kInternalRecordTooLong and never cut; reading takes A, Aw, Fw.d (E and G
// fields read as F) and nX.
//
// Reals are 4-byte: the digits shown are the exact binary value rounded once
// to the digits shown, ties away from zero; more than 9 significant digits
// show the first 9 and zeros; "-" only before a non-zero printed digit; NaN,
// Inf and -Inf right-justified; a field too narrow is filled with '*'
// (number_edit.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/number_edit.h"  // edit_int, edit_fixed, edit_exp, edit_general

namespace kel::rt {

using i4 = std::int32_t;

// One value for a formatted write.
struct FmtItem {
  enum class Kind { Int, Real, Text };
  Kind kind;
  i4 i = 0;
  float r = 0.0f;
  std::string_view s;
  FmtItem(i4 v) : kind(Kind::Int), i(v) {}                // NOLINT
  FmtItem(float v) : kind(Kind::Real), r(v) {}            // NOLINT
  FmtItem(std::string_view v) : kind(Kind::Text), s(v) {}  // NOLINT
  FmtItem(const char* v) : kind(Kind::Text), s(v) {}       // NOLINT
  FmtItem(Chars v) : kind(Kind::Text), s(v.view()) {}      // NOLINT
  FmtItem(const std::string& v) : kind(Kind::Text), s(v) {}  // NOLINT
  template <std::size_t N>
  FmtItem(const Text<N>& v) : kind(Kind::Text), s(v.view()) {}  // NOLINT
};

// Writes records to a formatted unit.
i4 write_formatted(i4 unit, std::string_view format, std::span<const FmtItem> items);
inline i4 write_formatted(i4 unit, std::string_view format, std::initializer_list<FmtItem> items) {
  return write_formatted(unit, format, std::span<const FmtItem>(items.begin(), items.size()));
}

// Writes to an internal record (one text) or to consecutive records of a text
// array ("/" moves to the next). Records are blank-filled first, but a write
// that fails leaves no cut text: on kInternalRecordTooLong the records written
// before the failing one keep their new content, the failing one is restored.
i4 write_internal(Chars record, std::string_view format, std::span<const FmtItem> items);
inline i4 write_internal(Chars record, std::string_view format, std::initializer_list<FmtItem> items) {
  return write_internal(record, format, std::span<const FmtItem>(items.begin(), items.size()));
}
i4 write_internal(CharArrayRef records, std::string_view format, std::span<const FmtItem> items);
inline i4 write_internal(CharArrayRef records, std::string_view format, std::initializer_list<FmtItem> items) {
  return write_internal(records, format, std::span<const FmtItem>(items.begin(), items.size()));
}

// One target of a formatted read from an internal record.
struct FmtTarget {
  enum class Kind { Real, Text };
  Kind kind;
  float* r = nullptr;
  Chars s;
  FmtTarget(float& v) : kind(Kind::Real), r(&v) {}  // NOLINT
  FmtTarget(Chars v) : kind(Kind::Text), s(v) {}    // NOLINT
};
// Reads A and Fw.d fields from one internal record.
i4 read_internal(std::string_view record, std::string_view format, std::span<FmtTarget> targets);

// For tests: forgets the parsed format texts kept for reuse, as the process
// starts (what is written never depends on them).
void forget_cached_formats();

}  // namespace kel::rt
