/*
 * Runs the start-up dialogue for the basic options. KLCBOP keeps one Dialogue of option variables
 * and shows the menu through KLDBOP. It takes answers typed at the terminal or, when the command
 * line named a Stored-input or command file, feeds itself "log" and then "sti". Each answer goes
 * to KLPBOP, which opens or closes files and changes the variables. When the dialogue ends, KLSBOP
 * applies the batch and brief choices and fills the Report file, and KLTLG receives the pending
 * and keep flags of the temporary log. KLBOP tells whether a word is one of the ten option codes.
 */
#include "services/basic_options.h"

#include <algorithm>
#include <array>
#include <string>

#include "services/answers.h"
#include "services/conversions.h"
#include "services/creation_info.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/log_files.h"
#include "services/message_formatter.h"
#include "services/options_help.h"
#include "services/run_state.h"
#include "services/startup_block.h"

namespace kel {

void KLDBOP(std::string_view title, std::string_view part, i4 batch, i4 brief, std::string_view stikind, i4 sif,
            i4 log, Chars err) {
  if (text_eq(part, "top")) {
    // "-->" marks an option in effect and three blanks mark one that is not, so both columns of
    // the menu stay aligned.
    auto marker = [](bool on) { return on ? std::string_view("-->") : std::string_view("   "); };
    // An empty stikind counts as no Stored-input kind, so neither STI nor ASI is marked.
    const char kind = stikind.empty() ? ' ' : stikind[0];
    KLTO2(R"(\n\n %s%s)", R"(\x)", std::string(49, '+'), std::string(11, '+'), 0, 0, err);
    if (!err.is_error()) KLTO2(R"(\n\n%s%s OPTIONS)", R"(\x)", std::string(19, ' '), title, 0, 0, err);
    if (!err.is_error()) KLTO1("%s ( --> indicates those in effect )", std::string(13, ' '), 0, err);
    if (!err.is_error())
      KLTO2(R"(\n  %s BAT Run in batch         )", " %s STI Take inputs from a Stored-input file", marker(batch != 0),
            marker(kind == 'u'), 0, 0, err);
    if (!err.is_error())
      KLTO2("  %s BPR Brief prompts        ", " %s SIF Store inputs on a file", marker(brief != 0), marker(sif != 0),
            0, 0, err);
    if (!err.is_error())
      KLTO2("  %s LOG Output to log file   ", " %s ASI Add to incomplete Stored-input file", marker(log != 0),
            marker(kind == 'a'), 0, 0, err);
  } else if (text_eq(part, "bot")) {
    KLTO1(R"(\n Select an option   :  <opt>%s)", "      Deselect an option      : -<opt>", 0, err);
    if (!err.is_error()) KLTO1(" Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, err);
    if (!err.is_error())
      KLTO1(R"( Redisplay options  : /%s\n)", "           Finish option selection : Carriage return", 0, err);
  } else {
    err = "E-Unexpected PART";
    KLPGER(0, err);
    PERETM("KLDBOP", err);
    return;
  }
  if (err.is_error()) PERET("KLDBOP");
}

void KLBOP(std::string_view word, i4& isopt, Chars err) {
  (void)err;
  static constexpr std::array<std::string_view, 10> kCodes = {"bat", "bpr", "log", "sti", "sif",
                                                              "asi", "rpt", "klg", "dro", "dre"};
  isopt = std::any_of(kCodes.begin(), kCodes.end(), [&](std::string_view c) { return text_eq(word, c); }) ? 1 : 0;
}

void KLSBOP(i4 batch, i4 brief, Chars err) {
  // Batch turns recovery mode off and brief prompts turn KLSFPR off. A zero leaves each setting as
  // it was.
  if (batch != 0) KLSREC(false);
  if (brief != 0) KLSFPR(false);
  bool report = false;
  i4 runit = 0;
  KLRPT(report, runit, err);
  if (err.is_error()) return void(PERET("KLSBOP"));
  if (report) {
    Text<70> release;
    RELINF(release, err);
    if (err.is_error()) return void(PERET("KLSBOP"));
    const Text<100> line("Release = " + std::string(release.view().substr(18)));
    KLTOWE("f", runit, "a", line.view());
  }
  Text<1> kind;
  i4 sunit = 0;
  KLSTI(kind, sunit, err);
  if (err.is_error()) return void(PERET("KLSBOP"));
  // A Stored-input file is named in the Report only while one is in use: kind 'u' is reported as
  // the STI file and kind 'a' as the ASI file.
  if (kind[0] == 'u' || kind[0] == 'a') {
    KLFNRP(kind[0] == 'u' ? "STI file" : "ASI file", sunit, err);
    if (err.is_error()) PERET("KLSBOP");
  }
}

namespace {

// The variables of one basic-options dialogue, set afresh by every call.
struct Dialogue {
  i4 batch = 0;
  i4 brief = 0;
  Text<1> stikind{"n"};
  i4 sif = 0;
  i4 log = 0;
  // The dialogue starts with the temporary log pending. Opening a real log through KLPBOP clears
  // the flag.
  i4 pending = 1;
  i4 report = 0;
  i4 keep = 0;
  bool menu = true;
  int step = 0;  // command-line mode: 0 "log" next, 1 "sti" next, 2 done
};

}  // namespace

void KLCBOP(std::string_view idtext, bool clonly, Chars err) {
  Dialogue d;
  // When options come from the command line, the menu is not shown and batch is on from the start.
  if (KLBAS1.sti_given != 0 || KLBAS1.cmf_given != 0) {
    KLTO(R"(\n (Processing command line options.)\n)", err);
    if (err.is_error()) return void(PERET("KLCBOP"));
    d.menu = false;
    d.batch = 1;
  }
  bool show_menu = d.menu;
  Text<70> answer;
  Text<70> message;
  while (true) {
    if (show_menu) {
      KLDBOP("KALIDOR", "top", d.batch, d.brief, d.stikind.view(), d.sif, d.log, err);
      if (!err.is_error()) KLDBOP(" ", "bot", d.batch, d.brief, d.stikind.view(), d.sif, d.log, err);
      if (err.is_error()) return void(PERET("KLCBOP"));
      show_menu = false;
    }
    if (d.menu) {
      KLTO("Your selection >", err);
      if (!err.is_error()) KLINCS(answer, err);
      if (err.is_error()) return void(PERET("KLCBOP"));
    } else if (d.step == 0) {
      d.step = 1;
      if (KLBAS1.log_given == 0 && KLBAS1.lon_given == 0) continue;
      answer = "log";
    } else {
      // Step 2 ends the loop when no Stored-input file was named.
      d.step = 2;
      if (KLBAS1.sti_given == 0) break;
      answer = "sti";
    }
    QBTRCS(answer, "LOWER", err);
    if (err.is_error()) return void(PERET("KLCBOP"));
    // A blank answer, including a bare carriage return, finishes the selection.
    if (answer.blank()) break;

    const char first = answer[0];
    if (first == '/') {
      show_menu = true;
      continue;
    }
    if (first == '?') {
      Text<3> code;
      KLHOP(answer.sub(2, 70), 3, code, err);
      if (err.is_error()) return void(PERET("KLCBOP"));
      continue;
    }
    const std::string_view sign = first == '-' ? "-" : "+";
    // The code is at most three characters after an optional '-'. For example, "-logx" gives sign
    // "-" and code "log", and "sif" gives sign "+" and code "sif".
    const Text<3> code(answer.view().substr(first == '-' ? 1 : 0, 3));
    KLPBOP(sign, code.view(), d.batch, d.brief, d.stikind, d.sif, d.log, message, idtext, d.pending, d.report, d.keep,
           err);
    if (!err.is_error()) KLTO1(R"(%t\n)", message.view(), 0, err);
    if (err.is_error()) return void(PERET("KLCBOP"));

    // After both command-line steps, clonly ends the dialogue; otherwise the menu takes over and
    // is shown once.
    if (!d.menu && d.step == 2) {
      if (clonly) break;
      d.menu = true;
      show_menu = true;
    }
  }

  KLSBOP(d.batch, d.brief, err);
  if (err.is_error()) return void(PERET("KLCBOP"));
  // With clonly and no log named on the command line, KLTLG is not called.
  if (clonly && KLBAS1.log_given == 0 && KLBAS1.lon_given == 0) return;
  KLTLG(d.pending, d.keep, err);
  if (err.is_error()) PERET("KLCBOP");
}

}  // namespace kel
