/*
 * Reads the program's command line into its keys and their file names. KLCML rebuilds the raw line
 * so that each run of words between keys becomes one word, quoted when it holds a blank. KLPCML
 * walks that rebuilt line as key and name pairs, refuses repeated or clashing keys, fills the
 * caller's flags and names, and notes the Stored-input or Command file as an input of the run.
 * "-los" counts as "-lon" for every check, then needs KLLOG to report mode 'b' before KLSLOG is
 * called. log_only_asked answers whether "-los" was given from the raw line alone, reporting
 * nothing.
 */
#include "services/command_line.h"

#include <algorithm>
#include <string>

#include "platform/input_files.h"
#include "platform/system.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/file_names.h"
#include "services/line_words.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

void KLCML(Chars cmdline, Chars err) {
  // The result stays one blank unless the rebuild succeeds, so an empty line or any error leaves
  // cmdline blank.
  cmdline = " ";
  const std::string line = rt::command_line();
  if (len_trim(line) == 0) return;
  std::string built;
  // Appends " " and the word, as far as the rebuilt line allows.
  auto append = [&](std::string_view word) {
    built += ' ';
    built += word;
  };
  i4 pos = 1;
  // Positions are 1-based into line; group_start 0 means no words are pending.
  i4 group_start = 0, group_end = 0;  // the pending run of words that are not keys
  auto flush_group = [&]() {
    if (group_start == 0) return;
    // The group runs from its first word's start to its last word's end in the raw line, so blanks
    // between its words are kept as typed: for "-sti my  file -log x" the group is "my  file".
    const std::string_view group(line.data() + group_start - 1, static_cast<std::size_t>(group_end - group_start + 1));
    // Quoted only when it holds a blank and neither starts nor ends with a quote: my file becomes
    // "my file", while a single word or an already quoted name passes unchanged.
    if (group.find(' ') != std::string_view::npos && group.front() != '"' && group.back() != '"')
      append("\"" + std::string(group) + "\"");
    else
      append(group);
    group_start = 0;
  };
  while (true) {
    i4 found = 0, start = 0, end = 0;
    KLGNW3(line, pos, false, " ", 1, found, start, end, err);
    if (err.is_error()) return void(PERET("KLCML "));
    if (found == 0) break;
    // A word starting with '-' is a key; the pending group is appended first so it stays before
    // this key.
    if (line[static_cast<std::size_t>(start - 1)] == '-') {
      flush_group();
      append(std::string_view(line).substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1)));
    } else {
      if (group_start == 0) group_start = start;
      group_end = end;
    }
    pos = end + 1;
  }
  // The words after the last key.
  flush_group();
  // A line cut short could cut a file name, and a shorter name may name
  // another file: such a line is refused.
  if (built.size() > cmdline.size()) {
    KLTO1(R"(\n \%\% The command line is longer than %i characters.)", " ", static_cast<i4>(cmdline.size()), err);
    if (err.is_error()) return void(PERET("KLCML "));
    err = "E-Command line too long";
    PERETM("KLCML ", err);
    return;
  }
  // built starts with the blank that the first append put before its word.
  cmdline = std::string_view(built);
}

namespace {

// What one key of the command line says.
enum class Key { Sti, Cmf, Log, Lon };

// Puts the message in err, passes it to PERETM under "KLPCML" and returns false, so a caller can
// fail in one return statement.
bool fail(std::string_view text, Chars err) {
  err = text;
  PERETM("KLPCML", err);
  return false;
}

bool fail_trace() {
  PERET("KLPCML");
  return false;
}

// The log file's name from a "%sti", "#sti", "%cmf" or "#cmf" form: the
// Stored-input or Command file's name with its suffix replaced.
bool log_name_from(std::string_view typed, std::string_view from, Chars logname, Chars err) {
  std::string suffix;
  if (typed[0] == '%') {
    suffix = ".log";
  } else {
    suffix = std::string(trimmed(typed.substr(4)));
    if (suffix.empty()) suffix = " ";
  }
  // The name's significant part, so that a name without a point gets the suffix after it.
  KLCFE(trimmed(from), suffix, logname, err);
  if (err.is_error()) return fail_trace();
  return true;
}

}  // namespace

void KLPCML(std::string_view pname, i4& logg, i4& lon, Chars logname, i4& stig, Chars stiname, i4& cmfg,
            Chars cmfname, Chars err) {
  // Every output is reset first, so a refused line leaves no flag set by an earlier call.
  logg = 0;
  lon = 0;
  stig = 0;
  cmfg = 0;
  logname = " ";
  stiname = " ";
  cmfname = " ";
  bool los = false;
  Text<1024> cmdline;
  KLCML(cmdline, err);
  if (err.is_error()) return void(fail_trace());

  // Each pass takes a key and then its name word; pos ends just past the name.
  for (i4 pos = 1; len_trim(cmdline.view()) > 0;) {
    i4 found = 0, start = 0, end = 0;
    KLGNWL(cmdline.view(), pos, found, start, end, err);
    if (err.is_error()) return void(fail_trace());
    if (found == 0) break;
    Text<1024> word(cmdline.view().substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1)));
    Chars key_word = word.sub(1, static_cast<std::size_t>(end - start + 1));
    // Only the key's copy is lowercased: the name keeps its case.
    QBTRCS(key_word, "LOWER", err);
    if (err.is_error()) return void(fail_trace());
    Key key;
    if (key_word.view() == "-sti") {
      key = Key::Sti;
    } else if (key_word.view() == "-cmf") {
      key = Key::Cmf;
    } else if (key_word.view() == "-log") {
      key = Key::Log;
    } else if (key_word.view() == "-lon" || key_word.view() == "-los") {
      // "-los" goes through every check as "-lon"; los keeps the difference for the end.
      if (key_word.view() == "-los") los = true;
      key = Key::Lon;
    } else {
      KLTO2(R"(\n \%\% Unexpected word '%t' on the command line;)", R"(\n  expecting -log, -lon, -sti or -cmf.)",
            key_word.view(), " ", 0, 0, err);
      if (err.is_error()) return void(fail_trace());
      return void(fail("E-Unexpected word on command line", err));
    }
    // The key's letters for the "appears twice" message, so a repeated "-los" is reported as
    // "-lon".
    const std::string_view letters = key == Key::Lon ? "lon" : key_word.view().substr(1, 3);

    KLGNW3(cmdline.view(), end + 1, false, " ", 1, found, start, end, err);
    if (err.is_error()) return void(fail_trace());
    if (found == 0) {
      KLTO2(R"(\n \%\% Expected a file name to follow '%t' %s.)", R"(\x)", key_word.view(), "on the command line", 0, 0,
            err);
      if (err.is_error()) return void(fail_trace());
      return void(fail("E-File name missing on command line", err));
    }
    pos = end + 1;
    Text<1024> word_name(
        cmdline.view().substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1)));
    KLOMQ(word_name, err);
    if (err.is_error()) return void(fail_trace());
    // A name longer than its 512 characters is refused, never cut.
    if (len_trim(word_name.view()) > 512) {
      KLTO2(R"(\n \%\% The file name following '%t' %s is too long.)", R"(\x)", key_word.view(), "on the command line",
            0, 0, err);
      if (err.is_error()) return void(fail_trace());
      return void(fail("E-File name too long on command line", err));
    }
    const Text<512> name(word_name.view());

    auto repeated = [&]() {
      KLTO1(R"(\n \%\% "-%t" appears twice on the command line.)", letters, 0, err);
      if (err.is_error()) return fail_trace();
      return fail("E-Repeated key on command line", err);
    };
    auto clash = [&](std::string_view tmpl, std::string_view text) {
      KLTO(tmpl, err);
      if (err.is_error()) return fail_trace();
      return fail(text, err);
    };
    constexpr std::string_view kStiCmf = R"(\n \%\% Both "-sti" and "-cmf" appear on the command line.)";
    constexpr std::string_view kLogLon = R"(\n \%\% Both "-log" and "-lon" appear on the command line.)";

    if (key == Key::Sti) {
      // A repeated key is reported before a clash with the other key of its pair.
      if (stig != 0) return void(repeated());
      if (cmfg != 0) return void(clash(kStiCmf, "E-sti and cmf both on command line"));
      stig = 1;
      stiname = name.view();
      // The run reads this file: no file the run creates may replace it.
      rt::note_input_file(trimmed(name.view()));
      continue;
    }
    if (key == Key::Cmf) {
      if (cmfg != 0) return void(repeated());
      if (stig != 0) return void(clash(kStiCmf, "E-sti and cmf both on command line"));
      // "-cmf" is accepted only when pname is one of these three programs.
      if (!text_eq(pname, "DRALEX") && !text_eq(pname, "NURIX") && !text_eq(pname, "QGPROG")) {
        KLTO1(R"(\n \%\% "-cmf" cannot appear on the command line %s.)", "with this program", 0, err);
        if (err.is_error()) return void(fail_trace());
        return void(fail(R"(E-"-cmf" not allowed here on command line)", err));
      }
      cmfg = 1;
      cmfname = name.view();
      rt::note_input_file(trimmed(name.view()));
      continue;
    }
    if (key == Key::Log) {
      if (logg != 0) return void(repeated());
      if (lon != 0) return void(clash(kLogLon, "E-log and lon both on command line"));
      logg = 1;
    } else {
      if (logg != 0) return void(clash(kLogLon, "E-log and lon both on command line"));
      if (lon != 0) return void(repeated());
      lon = 1;
    }
    logname = name.view();
    // The first four characters, lowercased, select a derived log name such as "%sti".
    Text<4> form(name.view().substr(0, 4));
    QBTRCS(form, "LOWER", err);
    if (err.is_error()) return void(fail_trace());
    const bool sti_form = form == "%sti" || form == "#sti";
    const bool cmf_form = form == "%cmf" || form == "#cmf";
    if (sti_form || cmf_form) {
      // stig and cmfg are set only as their keys are read, so "-log %sti" must follow "-sti":
      // "-log %sti -sti a.sti" is refused.
      if ((sti_form && stig == 0) || (cmf_form && cmfg == 0)) {
        KLTO2(sti_form ? R"(\n \%\% "-log %t" can only appear after "-sti" part of )"
                       : R"(\n \%\% "-log %t" can only appear after "-cmf" part of )",
              "the command line.", name.view(), " ", 0, 0, err);
        if (err.is_error()) return void(fail_trace());
        return void(fail(sti_form ? R"(E-Need "-sti" first)" : R"(E-Need "-cmf" first)", err));
      }
      // For '%' the suffix is ".log"; for '#' it is the text after the four characters, or one
      // blank when there is none.
      if (!log_name_from(name.view(), sti_form ? stiname.view() : cmfname.view(), logname, err)) return;
    }
  }

  // Checked after the whole line, because "-sti" or "-cmf" may come after "-log".
  if ((logg != 0 || lon != 0) && stig == 0 && cmfg == 0) {
    KLTO1(R"(\n \%\% Cannot have "-log" or "-lon" on the command\n%s.)",
          R"(   line without having "-sti" or "-cmf" also)", 0, err);
    if (err.is_error()) return void(fail_trace());
    return void(fail("E-log/lon without sti/cmf", err));
  }
  if (los) {
    Text<1> mode;
    i4 unit = 0;
    KLLOG(mode, unit, err);
    if (err.is_error()) return void(fail_trace());
    // The log must be in mode 'b' here; any other mode ends the parse with this error.
    if (mode[0] != 'b') {
      KLPGER(0, err);
      return void(fail("E-Unexpected TLOGCH", err));
    }
    KLSLOG(true, unit, "l", err);
    if (err.is_error()) return void(fail_trace());
  }
  // Called after every successful parse, with false when "-los" was not given.
  KLSSIL(los);
}

// Example: "-sti a b -los x" reads -sti as a key, a as its name, b as more name, then -los as a
// key, giving true; "foo -los" gives false at foo.
bool log_only_asked() {
  // The words as KLPCML reads them: a key, then its file name (the next
  // word, with the words after it up to the next key), and so on.
  const std::string line = rt::command_line();
  enum class Next { Key, Name, MoreName } next = Next::Key;
  for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos; at = line.find_first_not_of(' ', at)) {
    // A word starting with a quote runs through the closing quote; without one it ends at the next
    // blank like any word.
    const std::size_t close = line[at] == '"' ? line.find('"', at + 1) : std::string::npos;
    const std::size_t end = close != std::string::npos ? close + 1 : std::min(line.find(' ', at), line.size());
    const std::string_view word = std::string_view(line).substr(at, end - at);
    at = end;
    const bool key = word[0] == '-';
    // After a name, a word starting with '-' is read as the next key.
    if (next == Next::Key || (next == Next::MoreName && key)) {
      if (!key) return false;
      std::string lower(word);
      for (char& c : lower) c = to_lower(c);
      if (lower == "-los") return true;
      next = Next::Name;
    } else {
      // The word after a key is its name even when it starts with '-'; then a key is expected
      // next, otherwise more name words may follow.
      next = key ? Next::Key : Next::MoreName;
    }
  }
  return false;
}

}  // namespace kel
