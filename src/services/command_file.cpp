/*
 * Reads a Command file into a compact store of statements checked against prototype commands.
 * CMRDF builds a CommandFileReader that rewinds the unit and reads line by line. It rejects
 * control characters and over-long lines, cuts off the comment with KLISEX, and splits the rest
 * into words with KLGNW3. The first word of a statement chooses a prototype, and each later word
 * is matched against the next prototype word through CMSUBW and CMMAT. Accepted words are stored
 * in their full prototype form in CMCH with single blanks between them, and CMST and CMEN hold
 * each statement's first and last character. A count-only pass stores nothing and returns NUMCM
 * and, in CMST(1), the number of characters the storing pass will need.
 */
#include "services/command_file.h"

#include <algorithm>
#include <string>

#include "platform/records.h"
#include "platform/status.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_positioning.h"
#include "services/install_params.h"
#include "services/line_cleaning.h"
#include "services/line_words.h"
#include "services/message_formatter.h"

namespace kel {

KlcmModule KLCM;

// Empties the store, zeroes its limits and count, and marks it not allocated.
void KlcmModule::reset() {
  MMCMCH = 0;
  MMCM = 0;
  NUMCM = 0;
  CMST.clear();
  CMEN.clear();
  CMCH.clear();
  allocated = false;
}

// "*" or "..." matches any word as typed. Otherwise the prototype word is a list of alternatives
// separated by '|', and the typed word matches an alternative when ICCHEQ finds it equal to that
// alternative's first characters. For example, "verb" against "verbal|version" matches only
// "verbal" and gives matchlen 6, while "ver" matches both and fails. An empty typed word matches
// nothing.
void CMMAT(std::string_view typed, std::string_view proto, bool& matched, Chars match, i4& matchlen, Chars err) {
  matched = false;
  match = " ";
  matchlen = 1;
  std::string_view found;
  if (proto == "*" || proto == "...") {
    matched = true;
    found = typed;
  } else {
    int hits = 0;
    std::size_t from = 0;
    // The test uses <=, so the alternative after the last '|' is also examined; from then passes
    // the end and the loop stops.
    while (from <= proto.size()) {
      std::size_t bar = proto.find('|', from);
      if (bar == std::string_view::npos) bar = proto.size();
      const std::string_view alt = proto.substr(from, bar - from);
      if (!typed.empty() && typed.size() <= alt.size()) {
        bool equal = false;
        ICCHEQ(typed, alt.substr(0, typed.size()), equal, err);
        if (err.is_error()) {
          PERET("CMMAT ");
          return;
        }
        if (equal && ++hits == 1) found = alt;
      }
      from = bar + 1;
    }
    if (hits != 1) return;
    matched = true;
  }
  // A MATCH too small for the full word is an internal error, and matched is turned back off.
  if (found.size() > match.size()) {
    matched = false;
    KLPGER(0, err);
    err = "E-MATCH too short";
    PERETM("CMMAT ", err);
    return;
  }
  match = found;
  matchlen = static_cast<i4>(found.size());
}

// Positions are 1-based and inclusive. For example, "a bb c" with n=2 gives 3 and 4. With fewer
// than n words, found stays false and start and end are not changed.
void CMSUBW(std::string_view text, i4 n, bool& found, i4& start, i4& end, Chars err) {
  TSTLEI(1, n, "E 1 110", err);
  if (err.is_error()) {
    PERETM("CMSUBW", err);
    return;
  }
  found = false;
  i4 count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    const std::size_t first = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (++count == n) {
      found = true;
      start = static_cast<i4>(first + 1);
      end = static_cast<i4>(i);
      return;
    }
  }
}

namespace {

// Lines are read 512 columns wide; at most 500 may stand before the comment.
constexpr std::size_t kReadWidth = 512;
constexpr i4 kLineMax = 500;
// Pieces in which the rest of a longer line is read.
constexpr std::size_t kPart = std::size_t{1} << 16;

// The working state of one CMRDF call.
class CommandFileReader {
 public:
  // nproto and the two limits are cut to the sizes of the given arrays, so every index used later
  // stays inside them.
  CommandFileReader(i4 unit, i4 nproto, CharArrayRef protos, bool count_only, i4 mmcmch,
                    std::string_view mmcmch_name, std::span<char> cmch, i4 mmcm, std::string_view mmcm_name,
                    std::span<i4> cmst, std::span<i4> cmen, i4& numcm, bool& allok, Chars err)
      : unit_(unit),
        nproto_(std::clamp<i4>(nproto, 0, static_cast<i4>(protos.count()))),
        protos_(protos),
        count_only_(count_only),
        mmcmch_(std::min<i4>(mmcmch, static_cast<i4>(cmch.size()))),
        mmcmch_name_(mmcmch_name),
        cmch_(cmch),
        mmcm_(std::min<i4>(mmcm, static_cast<i4>(std::min(cmst.size(), cmen.size())))),
        mmcm_name_(mmcm_name),
        cmst_(cmst),
        cmen_(cmen),
        numcm_(numcm),
        allok_(allok),
        err_(err) {}

  void read();

 private:
  bool fail_trace() {
    PERET("CMRDF ");
    return false;
  }
  bool fail_here(std::string_view text, bool internal) {
    if (internal) KLPGER(0, err_);
    err_ = text;
    PERETM("CMRDF ", err_);
    return false;
  }
  bool report_control(char c);
  bool take_word(std::string_view word);
  bool start_statement(std::string_view word);
  bool continue_statement(std::string_view word);
  bool store(std::string_view text, bool blank_before);
  bool end_statement();
  bool bad_statement(std::string_view message, std::string_view word);
  bool take_free_text(Chars before);
  i4 past_read(const std::string& raw, bool more);

  i4 unit_;
  i4 nproto_;
  CharArrayRef protos_;
  bool count_only_;
  i4 mmcmch_;
  std::string_view mmcmch_name_;
  std::span<char> cmch_;
  i4 mmcm_;
  std::string_view mmcm_name_;
  std::span<i4> cmst_;
  std::span<i4> cmen_;
  i4& numcm_;
  bool& allok_;
  Chars err_;

  // These are defaults. read replaces tab and Control-Z with the codes from KLBNF1, and each
  // "verbal" statement replaces npch from KLBNFC.
  char tab_ = '\t';
  char ctrlz_ = '\x1a';
  char npch_ = '\x01';
  i4 lineno_ = 0;
  // The next free 1-based position in CMCH. It also advances in the count-only pass, so its final
  // value gives the size.
  i4 store_pos_ = 1;
  // at_start_ means the next word begins a statement. skip_ is set after a bad statement and holds
  // until its ';'.
  bool at_start_ = true;
  bool skip_ = false;
  bool free_text_ = false;
  i4 proto_no_ = 0;   // the remembered prototype
  i4 word_no_ = 0;    // its word being matched
  std::string last_word_;
  std::string beyond_;  // a line past the read width: the end of its part before the comment, when too long
  // Where a Control-Z was accepted at the end of a line.
  bool ctrlz_seen_ = false;
  i4 ctrl_line_ = 0;
  i4 ctrl_pos_ = 0;
};

bool CommandFileReader::report_control(char c) {
  Text<70> e2;
  // Every control character ends the read with an error after its place is written out.
  if (c == ctrlz_) {
    KLTOG("t", 0, R"(\n \%\% Found a Control-Z character in the Command file)",
          R"(\n   at character position %i of line number %i.)", R"(\n   Please remove this character and try again.\n)",
          " ", " ", " ", ctrl_pos_, ctrl_line_, 0.0f, 0.0f, err_);
    if (err_.is_error()) return fail_trace();
    KLTO2("[Having such a character before the end of the file will", R"(  confuse some compilers and editors.]\n)",
          " ", " ", 0, 0, err_);
  } else {
    KLTOG("t", 0, R"(\n \%\% Found a Control Character in the Command file)",
          R"(\n   at character position %i of line number %i.)", R"(\n   Please remove this character and try again.\n)",
          " ", " ", " ", ctrl_pos_, ctrl_line_, 0.0f, 0.0f, err_);
    if (err_.is_error()) return fail_trace();
    KLTO1(R"(   [The offending character has ICHAR value %i.]\n)", " ", static_cast<unsigned char>(c), err_);
  }
  if (err_.is_error()) return fail_trace();
  return fail_here("E-Control character in Command file", false);
}

// The rest of a line longer than the read width. The storing read judges
// the line whole: the part before its comment, up to its last non-blank
// character, when that reaches beyond column 500 (its last characters are
// kept for the message); otherwise empty. Tabs and other control characters
// count as blanks here. A line found too long is read no further: the read
// ends there. Returns the status of the reads.
i4 CommandFileReader::past_read(const std::string& raw, bool more) {
  beyond_.clear();
  LineScan scan(tab_);
  scan.add(raw);
  std::string part;
  // In the count-only pass every remaining part is read but not scanned, because nothing will be
  // stored.
  while (more) {
    if (!count_only_ && scan.used() > kLineMax) break;
    if (const i4 status = rt::read_line_part(unit_, part, kPart, true, more); status != 0) return status;
    if (!count_only_) scan.add(part);
  }
  scan.end();
  if (scan.used() > kLineMax) beyond_ = scan.tail();
  return 0;
}

bool CommandFileReader::store(std::string_view text, bool blank_before) {
  // The separating blank is counted even in the count-only pass, so the sizes of both passes
  // agree.
  if (blank_before) {
    if (!count_only_) {
      INCPAR(store_pos_, mmcmch_, mmcmch_name_, err_);
      if (err_.is_error()) return fail_trace();
      cmch_[static_cast<std::size_t>(store_pos_ - 1)] = ' ';
    }
    ++store_pos_;
  }
  if (!count_only_ && !text.empty()) {
    KLCSCA(text, mmcmch_, mmcmch_name_, CharArrayRef(cmch_.data(), 1, static_cast<std::size_t>(mmcmch_)),
           store_pos_ - 1, err_);
    if (err_.is_error()) return fail_trace();
  }
  store_pos_ += static_cast<i4>(text.size());
  return true;
}

bool CommandFileReader::end_statement() {
  // The statement ends at the last stored character.
  if (!count_only_) cmen_[static_cast<std::size_t>(numcm_ - 1)] = store_pos_ - 1;
  free_text_ = false;
  at_start_ = true;
  return true;
}

bool CommandFileReader::bad_statement(std::string_view message, std::string_view word) {
  // allok goes false in both passes, but the message is written only when storing. Returning true
  // lets reading go on, so later statements are still checked.
  allok_ = false;
  if (!count_only_) {
    KLTO2(R"( \%\% %t '%t')", R"(\x)", message, word, 0, 0, err_);
    if (err_.is_error()) return fail_trace();
  }
  skip_ = true;
  return true;
}

bool CommandFileReader::start_statement(std::string_view word) {
  i4 chosen = 0;
  Text<512> match;
  Text<512> first_match;
  i4 first_len = 0;
  // Every prototype is tried, and a second match stops the search as ambiguous.
  for (i4 k = 1; k <= nproto_; ++k) {
    const std::string_view proto = protos_.get(static_cast<std::size_t>(k));
    bool found = false;
    i4 s = 0, e = 0;
    CMSUBW(proto, 1, found, s, e, err_);
    if (err_.is_error()) return fail_trace();
    if (!found) return fail_here("E-first word of a prototype command not found", true);
    bool matched = false;
    i4 mlen = 0;
    CMMAT(word, proto.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1)), matched, match,
          mlen, err_);
    if (err_.is_error()) return fail_trace();
    if (!matched) continue;
    if (chosen != 0) return bad_statement("Ambiguous keyword", word);
    chosen = k;
    first_match = match.view();
    first_len = mlen;
  }
  if (chosen == 0) return bad_statement("Unknown keyword", word);
  proto_no_ = chosen;
  at_start_ = false;
  word_no_ = 1;
  const std::string_view stored = first_match.view().substr(0, static_cast<std::size_t>(first_len));
  // A statement whose first word is "verbal" takes its lines from the fourth word on as free text.
  if (stored == "verbal") {
    free_text_ = true;
    Text<1> npch;
    i4 n = 0;
    KLBNFC("npch", npch, n, err_);
    if (err_.is_error()) return fail_trace();
    npch_ = npch[0];
  }
  // The count goes up before INCPAR checks it against the limit, and only then is the start
  // recorded.
  ++numcm_;
  if (!count_only_) {
    INCPAR(numcm_, mmcm_, mmcm_name_, err_);
    if (err_.is_error()) return fail_trace();
    cmst_[static_cast<std::size_t>(numcm_ - 1)] = store_pos_;
  }
  if (!store(stored, false)) return false;
  // A statement whose first word is ';' ends at once.
  if (word == ";") return end_statement();
  ++word_no_;
  return true;
}

bool CommandFileReader::continue_statement(std::string_view word) {
  const std::string_view proto = protos_.get(static_cast<std::size_t>(proto_no_));
  bool found = false;
  i4 s = 0, e = 0;
  CMSUBW(proto, word_no_, found, s, e, err_);
  if (err_.is_error()) return fail_trace();
  if (!found) return fail_here("E-Word not found in prototype command", true);
  const std::string_view proto_word = proto.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
  bool matched = false;
  i4 mlen = 0;
  Text<512> match;
  CMMAT(word, proto_word, matched, match, mlen, err_);
  if (err_.is_error()) return fail_trace();
  if (!matched) return bad_statement("Unexpected input", word);
  if (!store(match.view().substr(0, static_cast<std::size_t>(mlen)), true)) return false;
  if (word == ";") return end_statement();
  // A "..." word stays current and takes any number of words, until ';' ends the statement.
  if (proto_word != "...") ++word_no_;
  return true;
}

bool CommandFileReader::take_word(std::string_view word) {
  last_word_.assign(word);
  if (skip_) {
    // While skipping, only ';' ends the bad statement and makes the next word start a new one.
    if (word == ";") {
      skip_ = false;
      at_start_ = true;
      free_text_ = false;
    }
    return true;
  }
  return at_start_ ? start_statement(word) : continue_statement(word);
}

// A line of a free-text statement after its first line: stored whole, with
// long lines marked for breaking by the non-printing character.
bool CommandFileReader::take_free_text(Chars before) {
  std::string piece(trimmed(before.view()));
  const std::size_t n = piece.size();
  if (n > 79) {
    std::size_t s = 0;
    do {
      std::size_t mark = 0;
      // The search looks back from column 79 to column 50 for a blank and turns it into npch. With
      // no blank it breaks at column 49. A 120-character line with blanks at 70 and 110 gets marks
      // at 70 and 110 (110-70 is 40, not more than 79, so no further break).
      for (std::size_t p = std::min(s + 79, n); p >= s + 50; --p) {
        if (piece[p - 1] == ' ') {
          mark = p;
          break;
        }
      }
      if (mark == 0) mark = s + 49;
      piece[mark - 1] = npch_;
      s = mark;
    } while (n - s > 79);
  }
  if (!store(piece, false)) return false;
  // A line ending in ';' closes the free text. Any other line is followed by npch as a line
  // separator.
  if (!piece.empty() && piece.back() == ';') return end_statement();
  return store(std::string_view(&npch_, 1), false);
}

void CommandFileReader::read() {
  i4 code = 0;
  KLBNF1("tab", code, err_);
  if (err_.is_error()) return void(fail_trace());
  tab_ = static_cast<char>(code);
  KLBNF1("ctrlz", code, err_);
  if (err_.is_error()) return void(fail_trace());
  ctrlz_ = static_cast<char>(code);
  if (!count_only_) {
    KLTO(R"(\n --> Reading the Command file.\n)", err_);
    if (err_.is_error()) return void(fail_trace());
  }
  KLREW(unit_, err_);
  if (err_.is_error()) return void(fail_trace());
  numcm_ = 0;
  allok_ = true;

  std::string raw;
  Text<512> line;
  Text<512> clean;
  // The tab is passed to KLRMCC as a blank, so it is not reported as a control character.
  const char blankset[1] = {tab_};
  while (true) {
    bool more = false;
    // One character more than the width is asked for, so a line longer than 512 shows up and its
    // rest is read by past_read.
    i4 status = rt::read_line_part(unit_, raw, kReadWidth + 1, false, more);
    if (status == rt::kEndOfFile) break;
    if (status == 0 && raw.size() > kReadWidth) status = past_read(raw, more);
    if (status != 0) {
      KLTO2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", " ", " ",
            unit_, status, err_);
      if (err_.is_error()) return void(fail_trace());
      return void(fail_here("E--READ ERROR", false));
    }
    ++lineno_;
    line = raw;
    const std::size_t len = len_trim(line.view());
    // A Control-Z is allowed only as the last character of a line, and any later line that is not
    // empty is an error.
    if (ctrlz_seen_ && len > 0) return void(report_control(ctrlz_));

    i4 found = 0, first = 0;
    KLRMCC(line.view(), std::string_view(blankset, 1), " ", clean, found, first, err_);
    if (err_.is_error()) return void(fail_trace());
    if (found != 0) {
      ctrl_line_ = lineno_;
      ctrl_pos_ = first;
      const char c = line[static_cast<std::size_t>(first - 1)];
      if (c != ctrlz_ || static_cast<std::size_t>(first) != len) return void(report_control(c));
      ctrlz_seen_ = true;
    }
    if (!count_only_) {
      KLTO1("%t", clean.view(), 0, err_);
      if (err_.is_error()) return void(fail_trace());
    }
    // The length is at least 1, so an empty line is handed on as a single blank.
    const std::size_t clean_len = std::max<std::size_t>(1, len_trim(clean.view()));
    Chars text = clean.sub(1, clean_len);
    i4 noncom = 0;
    KLISEX(text, noncom, err_);
    if (err_.is_error()) return void(fail_trace());
    // Blank and comment-only lines hold no words and are skipped.
    if (noncom <= 0) continue;
    Chars before = clean.sub(1, static_cast<std::size_t>(noncom));
    if (!count_only_) {
      std::string_view too_long;
      if (noncom > kLineMax) too_long = before.view();
      // Text beyond the 512 columns read is never dropped silently: a line
      // with anything but a comment past column 500 is too long.
      if (too_long.empty() && raw.size() > kReadWidth) too_long = beyond_;
      if (!too_long.empty()) {
        // The message shows at most the last 41 characters of the line.
        const std::size_t from = too_long.size() > 41 ? too_long.size() - 41 : 0;
        KLTOG("t", 0, R"(\n \%\% This line of the Command file is too long.)",
              R"(\n  At most %i characters are allowed in each line.)", R"(\n The line in question ends with \n  '%t'.)",
              too_long.substr(from), " ", " ", kLineMax, 0, 0.0f, 0.0f, err_);
        if (err_.is_error()) return void(fail_trace());
        return void(fail_here("E-Line too long", false));
      }
    }
    // Lines after the first of a free-text statement bypass word matching, once the statement has
    // reached its fourth word.
    if (free_text_ && !skip_ && !at_start_ && word_no_ >= 4) {
      if (!take_free_text(before)) return;
      continue;
    }
    i4 pos = 1;
    while (true) {
      i4 got = 0, start = 0, end = 0;
      KLGNW3(before.view(), pos, true, "=;", 1, got, start, end, err_);
      if (err_.is_error()) return void(fail_trace());
      if (got == 0) break;
      if (!take_word(before.view().substr(static_cast<std::size_t>(start - 1),
                                          static_cast<std::size_t>(end - start + 1))))
        return;
      pos = end + 1;
    }
  }

  // A file that ends inside a statement counts as a bad statement, named by its last word.
  if (!at_start_ && !skip_) {
    if (!bad_statement("Last command not complete", last_word_)) return;
  }
  if (count_only_) {
    // The count-only pass returns the characters needed in the first CMST entry and leaves the
    // unit open.
    if (!cmst_.empty()) cmst_[0] = store_pos_ - 1;
    return;
  }
  KLTO(R"(\n (Finished reading the command file.))", err_);
  if (err_.is_error()) return void(fail_trace());
  // Only the storing pass closes the file, keeping it.
  CLSEQ(unit_, "keep", err_);
  if (err_.is_error()) return void(fail_trace());
}

}  // namespace

void CMRDF(i4 unit, i4 nproto, CharArrayRef protos, bool count_only, i4 mmcmch, std::string_view mmcmch_name,
           std::span<char> cmch, i4 mmcm, std::string_view mmcm_name, std::span<i4> cmst, std::span<i4> cmen,
           i4& numcm, bool& allok, Chars err) {
  CommandFileReader(unit, nproto, protos, count_only, mmcmch, mmcmch_name, cmch, mmcm, mmcm_name, cmst, cmen, numcm,
                    allok, err)
      .read();
}

}  // namespace kel
