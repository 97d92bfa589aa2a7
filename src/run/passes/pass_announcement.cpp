#include "run/passes/pass_announcement.h"

#include <algorithm>
#include <limits>

#include "run/step_trace.h"
#include "services/array_utils.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGNEWT";

// Step 1: which pass begins.
bool announce(const QgnewtArgs& a, StepTrace& t) {
  if (a.prelim)
    KLTO1(R"(\n --->  Beginning the preliminary %s)", "pass (aimed at sets and subsets).", 0, t.err);
  else if (!a.simulation)
    KLTO(R"(\n --->  Beginning the reads, formulas (etc).)", t.err);
  else
    KLTO2(R"(\n --->  Beginning pass number %i)", " of %i-pass calculation.", " ", " ", a.pass, a.npasses, t.err);
  return t.ok();
}

// The number of Newton corrections, at least 0 and small enough that the
// number of passes stays a 4-byte integer; a larger answer is asked for
// again in recovery mode.
bool read_corrections(const QgnewtArgs& a, StepTrace& t) {
  const i4 most = std::numeric_limits<i4>::max() - std::max<i4>(a.npasses, 0);
  for (;;) {
    KLINNT(a.ncorr, t.err);
    if (!t.ok()) return false;
    if (a.ncorr < 0) a.ncorr = 0;
    if (a.ncorr <= most) return true;
    KLTO1(R"(\n Your response must be less than or equal to %i.)", " ", most, t.err);
    if (!t.ok()) return false;
    bool recovery = false;
    KLREC(recovery, t.err);
    if (!t.ok()) return false;
    if (!recovery) return t.refuse("E-Unexpected input in non-recovery mode");
    KLTO(" Please enter your response again.", t.err);
    if (!t.ok()) return false;
  }
}

// Step 5: whether Newton corrections are added to the usual shocks, and how many.
bool newton_question(const QgnewtArgs& a, StepTrace& t) {
  if (!a.eqflag) {
    a.offer = false;
    a.ncorr = 0;
  }
  if (!a.offer) {
    a.answer.assign("n");
    return true;
  }
  KLTO2(R"(\n Do you want to)", R"(\n    give the usual shocks                        [u] or)", " ", " ", 0, 0, t.err);
  if (!t.ok()) return false;
  KLTO1("    add a Newton correction to the usual shocks  [c], or", " ", 0, t.err);
  if (!t.ok()) return false;
  ANSCK(a.answer, "uc", t.err);
  if (!t.ok()) return false;
  KLTO1(R"(\n How many (if any) %s)", "subsequent Newton corrections do you want?", 0, t.err);
  if (!t.ok() || !read_corrections(a, t)) return false;
  a.npasses += a.ncorr;
  return true;
}

// Step 6: marks the entry "$del_Newton" of the name list "y", every other
// entry in use "n"; no such entry leaves the marks alone.
bool mark_del_newton(const QgnewtArgs& a, StepTrace& t) {
  const i4 size = static_cast<i4>(std::min({static_cast<std::size_t>(std::max<i4>(a.nlist, 0)), a.names.count(),
                                            a.marks.count()}));
  bool found = false;
  i4 pos = 0;
  GICFD("$del_Newton", size, a.names, 1, a.count, found, pos, t.err);
  if (!t.ok()) return false;
  if (!found) return true;
  for (i4 i = 1; i <= a.count; ++i) a.marks(static_cast<std::size_t>(i)).assign(i == pos ? "y" : "n");
  return true;
}

}  // namespace

void QGNEWT(const QgnewtArgs& a, Chars err) {
  StepTrace t(kName, err);
  if (!announce(a, t)) return;
  a.offer = true;
  a.answer.assign(" ");
  if (a.simulation && a.NWT && !text_eq(a.method, "euler")) {
    KLTO1(R"(\n For Newton solution, you must select Euler's method.\n %t)", "  See KLD-3 section 7.5 for details.", 0,
          err);
    t.refuse("E - Newton solution needs Euler method");
    return;
  }
  if (!a.NWT || a.prelim || !a.simulation) {
    a.ncorr = 0;
    a.answer.assign("u");
  } else if (!newton_question(a, t)) {
    return;
  }
  if (!a.simulation && !a.eqfile_named) mark_del_newton(a, t);
}

}  // namespace kel
