/*
 * Obtains a file name, completes it with a suffix and opens the file, looping until it opens or
 * the dialogue ends. OPSFL takes the name from namexs when given, otherwise prompts and reads a
 * line, using the trimmed default on a blank answer. build_name then sets name and lusnam, and
 * OPSFPN opens the file. On a failed open, an essential file ends with an error; otherwise KLREC
 * must report recovery mode and KLDFNM decides whether to ask again. The OP* wrappers fix OPSFL's
 * arguments, or call OPSFPN directly, and add their own trace line when err is set.
 */
#include "services/file_name_dialogue.h"

#include <algorithm>
#include <string>

#include "services/answers.h"
#include "services/error_trace.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "services/named_file_open.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kName = "OPSFL";
constexpr std::size_t kAnswerWidth = 512;

// Sets err, gives the internal-error notice and OPSFL's trace line; it always returns false so
// callers can return its result directly.
bool internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
  return false;
}

// True, after writing name's trace line, when a callee left an error in err; false leaves err
// untouched.
bool passed_up(std::string_view name, Chars err) {
  if (!err.is_error()) return false;
  PERET(name);
  return true;
}

// The prompt for a typed name, with the default when one is offered.
bool prompt_for_name(bool addsuf, std::string_view suffix, bool offer, std::string_view defnm, std::size_t name_len,
                     Chars err) {
  if (addsuf) {
    KLTO(R"(\n Input the full name (excluding suffix) of this file.)", err);
    if (!err.is_error())
      KLTO2("  (The suffix '%s' will be ", "appended automatically to your input.)", suffix, " ", 0, 0, err);
  } else {
    KLTO(R"(\n Input the full name (INCLUDING suffix) of this file.)", err);
  }
  if (passed_up(kName, err)) return false;
  if (!offer) return true;
  if (defnm.empty()) return internal_error("E-Unexpected DEFNM", err);
  // The default is offered without its suffix, so default plus suffix must fit the name field
  // before it is shown.
  if (addsuf && suffix.size() + defnm.size() > name_len) return internal_error("E-DEFNM plus SUFFIX too long", err);
  KLTO1(R"(   Enter a CARRIAGE-RETURN to use the name \b   '%t'.)", defnm, 0, err);
  return !passed_up(kName, err);
}

// NAME := the answer (its first la characters) and the suffix.
bool build_name(std::string_view answer, bool given, std::string_view suffix, bool addsuf, Chars name, i4& lusnam,
                Chars err) {
  const std::size_t cap = name.size();
  std::size_t la = len_trim(answer);
  std::string full;
  if (!addsuf) {
    // At least one character is kept, so an all-blank answer still gives a one-character name and
    // lusnam is never 0.
    la = std::max<std::size_t>(la, 1);
    if (given && la > cap) return internal_error("E-NAME too long", err);
    la = std::min(la, cap);
    full = answer.substr(0, la);
  } else if (given) {
    if (la + suffix.size() > cap) return internal_error("E-NAME plus SUFFIX too long", err);
    full = std::string(answer.substr(0, la)) + std::string(suffix);
  } else {
    // An answer that is not a given name is cut so the suffix always fits: with a 10-character
    // field and suffix '.log', at most 6 characters of the answer are kept.
    const std::size_t lt = std::min(la, cap > suffix.size() ? cap - suffix.size() : 0);
    full = std::string(answer.substr(0, lt)) + std::string(suffix);
  }
  name = std::string_view(full);
  lusnam = static_cast<i4>(full.size());
  const std::size_t used = len_trim(name.view());
  // lusnam must equal the length up to the last non-blank; the one exception is the single blank
  // that an all-blank answer leaves.
  if (!(static_cast<std::size_t>(lusnam) == used || (lusnam == 1 && used == 0)))
    return internal_error("E-Unexpected NLFNAM value", err);
  if (lusnam < 1) return internal_error("E-Invalid LUSNAM", err);
  return true;
}

}  // namespace

void OPSFL(i4 lunit, i4 given, std::string_view namexs, std::string_view status, std::string_view type, i4 addsuf,
           std::string_view suffix, i4 hasdef, std::string_view defnm, i4 recl, i4& acrec, Chars name, i4& lusnam,
           i4 essential, bool& opened, Chars err) {
  // Outputs are reset first, so every return before build_name leaves a blank name, lusnam 1 and
  // opened false.
  name.fill(' ');
  lusnam = 1;
  opened = false;
  bool offer = hasdef != 0;
  std::string_view suf;
  if (addsuf != 0) {
    suf = suffix.substr(0, len_trim(suffix));
    if (suf.empty()) {
      internal_error("E-Invalid SUFFIX", err);
      return;
    }
  }
  const std::string_view def = defnm.substr(0, len_trim(defnm));
  Text<kAnswerWidth> answer;
  for (;;) {
    bool default_used = false;
    bool typed_ok = true;
    if (given != 0) {
      const std::string_view g = trimmed(namexs);
      if (g.size() > kAnswerWidth) {
        internal_error("E-NAMEXS too short", err);
        return;
      }
      // An all-blank namexs becomes a single blank, which build_name keeps as a one-character
      // name.
      answer = g.empty() ? std::string_view(" ") : g;
    } else {
      if (!prompt_for_name(addsuf != 0, suf, offer, def, name.size(), err)) return;
      KLINCS(answer, err);
      if (passed_up(kName, err)) return;
      // A blank answer takes the default. Without a default, a leading blank is refused, and the
      // pass goes to the failure handling without trying to open.
      if (offer && answer.blank()) {
        answer = def;
        default_used = true;
      } else if (!offer && answer[0] == ' ') {
        KLTO(" Filenames should not begin with a blank character.", err);
        if (passed_up(kName, err)) return;
        typed_ok = false;
      }
    }
    if (typed_ok) {
      if (!build_name(answer.view(), given != 0, suf, addsuf != 0, name, lusnam, err)) return;
      OPSFPN(lunit, name.view().substr(0, static_cast<std::size_t>(lusnam)), status, type, recl, acrec, opened, err);
      if (passed_up(kName, err)) return;
      // Only a successful open leaves the loop here; every other pass falls to the failure
      // handling below.
      if (opened) return;
    }
    if (essential != 0) {
      err = "E-Unable to open an essential file";
      PERETM(kName, err);
      return;
    }
    bool recovery = true;
    KLREC(recovery, err);
    if (passed_up(kName, err)) return;
    if (!recovery) {
      err = "E-Unexpected input in non-recovery mode";
      PERETM(kName, err);
      return;
    }
    // A given name is never asked for again: the call ends with opened false and err unchanged.
    if (given != 0) return;
    i4 again = 0;
    KLDFNM(again, err);
    if (passed_up(kName, err)) return;
    if (again == 0) return;
    // Once the default has failed it is no longer offered, so a later blank answer is refused
    // rather than retrying the same name.
    if (default_used) offer = false;
  }
}

void OPAPPS(i4 lunit, std::string_view status, std::string_view type, std::string_view suffix, Chars name, bool& opened,
            Chars err) {
  i4 acrec = 0;
  i4 lusnam = 0;
  // Prompts without a default and adds the suffix. The file is not essential, and the acrec and
  // lusnam results are dropped.
  OPSFL(lunit, 0, " ", status, type, 1, suffix, 0, " ", 0, acrec, name, lusnam, 0, opened, err);
  passed_up("OPAPPS", err);
}

void OPFILE(i4 lunit, std::string_view status, std::string_view type, Chars name, bool& opened, Chars err) {
  i4 acrec = 0;
  i4 lusnam = 0;
  OPSFL(lunit, 0, " ", status, type, 0, " ", 0, " ", 0, acrec, name, lusnam, 0, opened, err);
  passed_up("OPFILE", err);
}

void OPFLPS(i4 lunit, std::string_view status, std::string_view type, std::string_view namexs, std::string_view suffix,
            Chars name, bool& opened, Chars err) {
  i4 acrec = 0;
  i4 lusnam = 0;
  // namexs is used with the suffix added; since given is set, a failed open is not asked for
  // again.
  OPSFL(lunit, 1, namexs, status, type, 1, suffix, 0, " ", 0, acrec, name, lusnam, 0, opened, err);
  passed_up("OPFLPS", err);
}

void OPSFOD(i4 lunit, std::string_view defnm, std::string_view status, std::string_view type, i4 addsuf,
            std::string_view suffix, Chars name, bool& opened, Chars err) {
  i4 acrec = 0;
  i4 lusnam = 0;
  OPSFL(lunit, 0, " ", status, type, addsuf, suffix, 1, defnm, 0, acrec, name, lusnam, 0, opened, err);
  passed_up("OPSFOD", err);
}

void OPFLPN(i4 lunit, std::string_view name, std::string_view status, std::string_view type, bool& opened, Chars err) {
  i4 acrec = 0;
  // There is no dialogue: the name as it stands goes straight to OPSFPN with recl 0.
  OPSFPN(lunit, name, status, type, 0, acrec, opened, err);
  passed_up("OPFLPN", err);
}

}  // namespace kel
