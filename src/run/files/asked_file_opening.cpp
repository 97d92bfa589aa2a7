/*
 * Asks at the terminal for a full file name, lets the caller's check look at it, then opens it,
 * repeating until a file opens, the user stops or something fails. Each failure writes the OPSFL
 * trace and then the trace of the opener the dialogue stands for.
 */
#include "run/files/asked_file_opening.h"

#include <string>

#include "services/answers.h"
#include "services/error_trace.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "services/named_file_open.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kOpener = "OPSFL";

// The dialogue's own trace, then the trace of the opener it stands for.
AskedOpening failed(const AskedFile& f, bool own, Chars err) {
  if (own)
    PERETM(kOpener, err);
  else
    PERET(kOpener);
  if (!f.opener.empty()) PERET(f.opener);
  return AskedOpening::Failed;
}

}  // namespace

AskedOpening ask_and_open(const AskedFile& f, const TypedNameCheck& check, Chars name, i4& acrec, bool& opened,
                          Chars err) {
  opened = false;
  Text<512> answer;
  for (;;) {
    // The name is blanked each round, so a refused or failed attempt leaves no earlier name
    // behind.
    name.fill(' ');
    KLTO(R"(\n Input the full name (INCLUDING suffix) of this file.)", err);
    if (!err.is_error()) KLINCS(answer, err);
    if (err.is_error()) return failed(f, false, err);
    if (answer[0] == ' ') {
      KLTO(" Filenames should not begin with a blank character.", err);
      if (err.is_error()) return failed(f, false, err);
    } else {
      name = trimmed(answer.view());
      // A copy of the status is passed because the check may change it for this opening.
      std::string status(f.status);
      if (!check(trimmed(name.view()), status, err)) return AskedOpening::Refused;
      OPSFPN(f.unit, trimmed(name.view()), status, f.type, f.recl, acrec, opened, err);
      if (err.is_error()) return failed(f, false, err);
      if (opened) return AskedOpening::Done;
    }
    if (f.essential) {
      err = "E-Unable to open an essential file";
      return failed(f, true, err);
    }
    bool recovery = true;
    KLREC(recovery, err);
    if (err.is_error()) return failed(f, false, err);
    if (!recovery) {
      err = "E-Unexpected input in non-recovery mode";
      return failed(f, true, err);
    }
    i4 again = 0;
    KLDFNM(again, err);
    if (err.is_error()) return failed(f, false, err);
    // Zero from KLDFNM means no other name is tried: Done is returned with opened still false.
    if (again == 0) return AskedOpening::Done;
  }
}

}  // namespace kel
