/*
 * Opens the model's Auxiliary Statement file and Auxiliary Table file on two new units. The shared
 * root is taken from the program's own path when start-up found it, else from an "Auxiliary files
 * =" statement when a Command file is used, else kept as passed in. Each file is then opened as
 * that root plus its own suffix. Every error raised by a called routine goes through passed_up,
 * which adds the QGOAXF trace.
 */
#include "run/files/auxiliary_files.h"

#include "services/command_statements.h"
#include "services/error_trace.h"
#include "services/file_names.h"
#include "services/file_suffix.h"
#include "services/file_name_dialogue.h"
#include "services/log_files.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/startup_block.h"
#include "services/unit_table.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGOAXF";

// True when err holds an error, after adding this routine's name to the trace, so callers can
// simply return.
bool passed_up(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// Case-insensitive suffix test: "RUN.CMF" ends in ".cmf", and a text shorter than the tail never
// does.
bool ends_in(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  for (std::size_t k = 0; k < tail.size(); ++k)
    if (to_lower(end[k]) != to_lower(tail[k])) return false;
  return true;
}

// The root after the program's own path: the path less a last ".exe" (case
// ignored), else the whole path. A blank path has no root.
bool root_from_path(Chars axsroot, Chars axtroot, Chars err) {
  std::string_view path = trimmed(KLBAS1.exe_path.view());
  // A blank path is reported as a problem with the program name and returned as an error.
  if (path.empty()) {
    KLTO(R"(Name of this program does not end in ".exe".)", err);
    if (passed_up(err)) return false;
    err = "E-Problem with program name";
    KLPGER(0, err);
    PERETM(kName, err);
    return false;
  }
  path = auxiliary_root(path);
  axsroot = path;
  axtroot = path;
  return true;
}

// The root named by "Auxiliary files = ... ;", "<cmf>" standing for the
// Command file's name less ".cmf"; without the statement the roots stay.
bool root_from_statement(Chars axsroot, Chars axtroot, i4 mmcmch, std::span<char> cmch, i4 mmcm,
                         std::span<i4> cmst, std::span<i4> cmen, i4 numcm, Chars err) {
  bool found = false;
  Text<512> answer;
  i4 ians = 0;
  float rans = 0.0f;
  CMPSC("Auxiliary files =", "c", 4, found, answer, ians, rans, mmcmch, cmch, mmcm, cmst, cmen, numcm, err);
  if (passed_up(err)) return false;
  if (!found) return true;
  const std::string_view cmf = trimmed(KLBAS1.cmf_name.view());
  // A name needs at least one character before ".cmf" to give a root: "m.cmf" gives "m", while
  // ".cmf" alone or "model.txt" gives a blank root and KLREPS is told there is none.
  const bool rooted = cmf.size() >= 5 && ends_in(cmf, ".cmf");
  const std::string_view cmroot = rooted ? cmf.substr(0, cmf.size() - 4) : std::string_view(" ");
  KLREPS("cmf", rooted ? 1 : 0, cmroot, answer, err);
  if (passed_up(err)) return false;
  axsroot = answer.view();
  axtroot = answer.view();
  return true;
}

// Opens root + suffix, old and unformatted, as an essential file.
bool open_auxiliary(i4 unit, std::string_view root, std::string_view suffix, bool& opened,
                    std::string_view message, std::string_view failure, Chars err) {
  Text<512> full;
  i4 acrec = 0, used = 0;
  OPSFL(unit, 1, root, "old", "unformatted", 1, suffix, 0, " ", 0, acrec, full, used, 1, opened, err);
  if (passed_up(err)) return false;
  if (opened) return true;
  KLTO(message, err);
  if (passed_up(err)) return false;
  err = failure;
  PERETM(kName, err);
  return false;
}

}  // namespace

void QGOAXF(std::string_view /*caller*/, Chars axsroot, Chars axtroot, i4& axsun, i4& axtun, bool& axsopen,
            bool& axtopen, bool usecmf, i4 /*cmfun*/, i4 mmcmch, std::span<char> cmch, i4 mmcm,
            std::span<i4> cmst, std::span<i4> cmen, i4 numcm, Chars err) {
  KLUNIT("new", axsun, err);
  if (passed_up(err)) return;
  KLUNIT("new", axtun, err);
  if (passed_up(err)) return;
  Text<20> zizsuf, vuvsuf;
  i4 zizlen = 0, vuvlen = 0;
  KLSUF("ziz", zizsuf, zizlen, err);
  if (passed_up(err)) return;
  KLSUF("vuv", vuvsuf, vuvlen, err);
  if (passed_up(err)) return;
  // KLSECI is switched off while the files are named and opened, and on again only after both
  // open; an early return leaves it off.
  KLSECI(false);

  // The found program path takes precedence: the Command file's statement is not read when the
  // path was found.
  if (KLBAS1.exe_path_found != 0) {
    if (!root_from_path(axsroot, axtroot, err)) return;
  } else if (usecmf) {
    if (!root_from_statement(axsroot, axtroot, mmcmch, cmch, mmcm, cmst, cmen, numcm, err)) return;
  }

  if (!open_auxiliary(axsun, trimmed(axsroot.view()), zizsuf.view().substr(0, static_cast<std::size_t>(zizlen)),
                      axsopen, R"(\n Unable to open Auxiliary Statement file.)",
                      "E-Unable to open Auxiliary Statement file", err))
    return;
  if (!open_auxiliary(axtun, trimmed(axtroot.view()), vuvsuf.view().substr(0, static_cast<std::size_t>(vuvlen)),
                      axtopen, R"(\n Unable to open Auxiliary Table file.)", "E-Unable to open Auxiliary Table file",
                      err))
    return;
  KLSECI(true);
}

}  // namespace kel
