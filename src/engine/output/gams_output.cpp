/*
 * Writes sets and coefficients as SET, PARAMETER and SCALAR statements. QGWSEG checks one set
 * against the set tables and writes its SET statement. QGWRIG checks the coefficient's type, sets
 * and extents, and can first write the SET statements of sets still marked "n" in SETDN, marking
 * them "w". It then writes the statement line, one entry line per nonzero value in
 * first-index-fastest order, the closing "/;" and an optional size report. Any failure leaves err
 * set with a trace line and stops further output.
 */
#include "engine/output/gams_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/output/set_table_checks.h"
#include "header_array/size_reports.h"
#include "platform/format.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kSeg = "QGWSEG";
constexpr std::string_view kRig = "QGWRIG";
constexpr std::size_t kBuffer = 200;  // the statement and entry lines are built in 200 characters
constexpr std::size_t kField = 20;    // the value's exponent field, E20.12

// One line through the formatter; a failure adds the routine's trace line.
bool put_line(i4 unit, std::string_view tmpl, std::string_view text, std::string_view routine, Chars err) {
  // The template's %t takes the text; on failure the routine's trace line is added and false
  // returned.
  KLTOG("u", unit, tmpl, R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (!err.is_error()) return true;
  PERET(routine);
  return false;
}

// The SET statement of a set whose tables have been checked.
bool set_statement(i4 unit, const SetTablesView& t, i4 set, Chars err) {
  // For set S with elements a and b this writes "SET S /", then one line per element, then "/;".
  std::string head = "SET ";
  head.append(trimmed(t.name(set)));
  head.append(" /");
  if (!put_line(unit, R"(\n%t\n)", head, kSeg, err)) return false;
  for (i4 k = 1; k <= t.size(set); ++k)
    if (!put_line(unit, "%t", t.element(set, k), kSeg, err)) return false;
  return put_line(unit, R"(\n%t)", "/;", kSeg, err);
}

// Checks of QGWSEG's set; false after the internal error.
bool set_fit_to_write(const SetTablesView& t, i4 set, Chars err) {
  // Checks run in order: set number in the table, element letter known, element names within STEL;
  // the first failure is the one reported.
  if (!t.has_set(set)) {
    output_internal_error(kSeg, "E-SETNO problem", err);
    return false;
  }
  if (!t.known(set)) {
    std::string text = "E-Unexpected STELST ";
    text.append(t.letter(set));
    output_internal_error(kSeg, text, err);
    return false;
  }
  if (!t.names_in_bounds(set)) {
    output_internal_error(kSeg, "E-Unexpected ELAD", err);
    return false;
  }
  return true;
}

// A line built left to right in a buffer of fixed size; text beyond it is cut.
class LineBuffer {
 public:
  // Text beyond 200 characters is cut, so used_ never exceeds kBuffer.
  void put(std::string_view s) {
    const std::size_t n = std::min(s.size(), kBuffer - used_);
    std::memcpy(chars_ + used_, s.data(), n);
    used_ += n;
  }
  void clear() { used_ = 0; }
  std::size_t used() const { return used_; }
  char* at(std::size_t pos0) { return chars_ + pos0; }
  std::string_view text() const { return {chars_, used_}; }
  // Claims n characters already written directly through at(), capped at the buffer size.
  void extend(std::size_t n) { used_ = std::min(kBuffer, used_ + n); }

 private:
  char chars_[kBuffer];
  std::size_t used_ = 0;
};

// Everything QGWRIG tests before it writes: false after the error.
bool coefficient_fit_to_write(const QgwrigArgs& a, const SetTablesView& t, i4 n, Chars err) {
  auto refuse = [&](std::string_view text) {
    output_internal_error(kRig, text, err);
    return false;
  };
  if (!text_eq(a.DATTP, "r") && !text_eq(a.DATTP, "i")) return refuse("E-Unexpected DATTP");
  // With sets_first the set statements come first, which needs the two set counts to agree.
  if (a.sets_first && a.MMNST2 != a.MMNST) return refuse("E-MMNST2 problem");
  for (i4 k = 1; k <= n; ++k) {
    const i4 set = a.sets[static_cast<std::size_t>(k - 1)];
    if (!t.has_set(set)) return refuse("E-SETNO problem");
    const bool listed = a.sets_first && static_cast<std::size_t>(set) <= a.SETDN.count();
    const std::string_view done = listed ? a.SETDN.get(static_cast<std::size_t>(set)) : "?";
    // Each set's mark must be "n" (not yet written) or "w" (written); an index beyond SETDN reads
    // as "?" and is refused.
    if (a.sets_first && done != "n" && done != "w") return refuse("E-SETDN problem");
    if (!t.known(set)) {
      // The SET statement that would come first refuses the set itself.
      if (a.sets_first && done == "n") {
        // set_fit_to_write reports the same error QGWSEG would, under QGWSEG's name, and QGWRIG's
        // trace line follows.
        set_fit_to_write(t, set, err);
        PERET(kRig);
        return false;
      }
      return refuse("E-The elements of one of the sets have not been specified");
    }
    if (!t.names_in_bounds(set)) return refuse("E-Unexpected ELAD");
    // A set larger than its declared extent would index past the stored values.
    if (t.size(set) > a.dims[static_cast<std::size_t>(k - 1)]) return refuse("E-Unexpected SSZ");
  }
  // The product of the declared dimensions, held at a bound beyond any array.
  constexpr std::int64_t kBeyond = INT64_C(1) << 40;
  // For extents {3, 4, 1, 1, 1, 1, 1} the product is 12, so at least 12 values must be held; the
  // cap at 2^40 keeps the product from overflowing.
  std::int64_t product = 1;
  for (std::size_t k = 0; k < 7; ++k) {
    // Extents beyond the arguments must be at least 1, or they would zero the product.
    if (static_cast<i4>(k) >= n && a.dims[k] < 1) return refuse("E-Unexpected SSZ");
    const std::int64_t d = std::max(a.dims[k], 0);
    product = d != 0 && product > kBeyond / d ? kBeyond : product * d;
  }
  const std::size_t held = text_eq(a.DATTP, "r") ? a.RVAL.size() : a.IVAL.size();
  if (product > static_cast<std::int64_t>(held)) return refuse("E-Unexpected SSZ");
  return true;
}

// The statement line: "PARAMETER NAME( SET1, SET2) label /" or "SCALAR NAME label /".
void statement_line(const QgwrigArgs& a, const SetTablesView& t, i4 n, LineBuffer& b) {
  // For name PRICE over REG and COM with label "prices": "PARAMETER PRICE( REG, COM) prices /";
  // names are cut to 10 characters.
  b.put(n > 0 ? "PARAMETER" : "SCALAR");
  b.put(" ");
  b.put(trimmed(a.name).substr(0, 10));
  if (n > 0 && a.index_list) {
    b.put("(");
    for (i4 k = 1; k <= n; ++k) {
      b.put(" ");
      b.put(trimmed(t.name(a.sets[static_cast<std::size_t>(k - 1)])));
      if (k < n) b.put(",");
    }
    b.put(")");
  }
  b.put(" ");
  b.put(trimmed(a.label));
  b.put(" /");
}

// The entries, first index fastest; false after a failure.
bool entries(const QgwrigArgs& a, const SetTablesView& t, i4 n, Chars err) {
  const bool real = text_eq(a.DATTP, "r");
  // The loop runs over set sizes, with 1 beyond the arguments; an empty set leaves the statement
  // with no entries between its lines.
  std::array<i4, 7> loop{1, 1, 1, 1, 1, 1, 1};
  std::array<std::int64_t, 7> stride{};
  std::int64_t step = 1;
  for (std::size_t k = 0; k < 7; ++k) {
    if (static_cast<i4>(k) < n) loop[k] = t.size(a.sets[k]);
    if (loop[k] < 1) return true;  // a set of no elements: no entries
    // Strides come from the declared extents, not the set sizes: extents {5, 3} give strides 1 and
    // 5.
    stride[k] = step;
    step *= a.dims[k];
  }
  std::array<i4, 7> idx{1, 1, 1, 1, 1, 1, 1};
  std::int64_t offset = 0;
  bool written = false;
  LineBuffer b;
  for (;;) {
    const float v = real ? a.RVAL[static_cast<std::size_t>(offset)]
                         : static_cast<float>(a.IVAL[static_cast<std::size_t>(offset)]);
    bool last = true;
    for (std::size_t k = 0; k < 7 && last; ++k) last = idx[k] == loop[k];
    // Zero values are skipped, but the last entry is written when none were, so the list is never
    // empty.
    if (v != 0.0f || (last && !written)) {
      b.clear();
      if (n == 0) {
        b.put(" ");
      } else {
        // Element names are quoted and joined with dots, e.g. "a"."x", then two spaces before the
        // value.
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
          if (k > 0) b.put(".");
          b.put("\"");
          b.put(trimmed(t.element(a.sets[k], idx[k])));
          b.put("\"");
        }
        b.put("  ");
      }
      const std::size_t field = b.used();
      // The value goes in E20.12 form just after the names.
      const i4 status = rt::write_internal(Chars(b.at(field), kBuffer - field), "(E20.12)", {v});
      if (status != 0) {
        KLTO2(R"(\n  ** ERROR during internal write.)", R"(\n     (IOSTAT value is %i.))", " ", " ", status, 0,
              err);
        // If the IOSTAT message itself failed, its error is kept; otherwise err becomes the
        // internal-write error.
        if (err.is_error()) {
          PERET(kRig);
          return false;
        }
        err = "E-INTERNAL WRITE ERROR";
        PERETM(kRig, err);
        return false;
      }
      b.extend(kField);
      if (!put_line(a.unit, "%t", b.text(), kRig, err)) return false;
      written = true;
    }
    if (last) return true;
    // The next entry: the first index that is not at its end advances.
    std::size_t k = 0;
    while (idx[k] == loop[k]) idx[k++] = 1;
    ++idx[k];
    // Only the first index moving steps by one stride 1; a carry recomputes the offset: with
    // extents {5, 3} and sizes {2, 3}, (2,1) at offset 1 is followed by (1,2) at offset 5.
    if (k == 0) {
      ++offset;
    } else {
      offset = 0;
      for (std::size_t j = 0; j < 7; ++j) offset += (idx[j] - 1) * stride[j];
    }
  }
}

}  // namespace

void QGWSEG(i4 unit, i4 setno, i4 mmnst, CharArrayRef stnm, std::span<const i4> ssz, CharArrayRef stelst,
            std::span<const i4> elad, i4 mmel, CharArrayRef stel, Chars err) {
  const SetTablesView t{mmnst, stnm, ssz, stelst, elad, mmel, stel};
  // Nothing is written when the set fails a check.
  if (set_fit_to_write(t, setno, err)) set_statement(unit, t, setno, err);
}

void QGWRIG(const QgwrigArgs& a, Chars err) {
  const SetTablesView t{a.MMNST, a.STNM, a.SSZ, a.STELST, a.ELAD, a.MMEL, a.STEL};
  // N outside 0 to 7 is clamped.
  const i4 n = std::clamp(a.N, 0, 7);
  if (!coefficient_fit_to_write(a, t, n, err)) return;
  if (a.sets_first) {
    for (i4 k = 1; k <= n; ++k) {
      const i4 set = a.sets[static_cast<std::size_t>(k - 1)];
      Chars done = a.SETDN(static_cast<std::size_t>(set));
      if (done.view() != "n") continue;
      if (!set_statement(a.unit, t, set, err)) return PERET(kRig);
      // The mark changes in SETDN itself, so a later coefficient over the same set does not repeat
      // its statement.
      done = "w";
    }
  }
  LineBuffer line;
  statement_line(a, t, n, line);
  if (!put_line(a.unit, R"(\n%t\n)", line.text(), kRig, err)) return;
  if (!entries(a, t, n, err)) return;
  if (!put_line(a.unit, R"(\n%t)", "/;", kRig, err)) return;
  if (!a.report) return;
  std::array<i4, 7> sizes{1, 1, 1, 1, 1, 1, 1};
  // Sizes for the report are the set sizes, 1 beyond the arguments.
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) sizes[k] = t.size(a.sets[k]);
  RPRWHS("w", "r", n, sizes, false, "    ", 78, err);
  if (err.is_error()) PERET(kRig);
}

}  // namespace kel
